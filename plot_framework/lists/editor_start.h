#pragma once
// Starting the user's editor on a list file. The editor text is split into
// program and arguments by fixed rules (no shell, nothing expanded) and the
// list's path is one more argument; the list's folder is the working
// folder. An editor text can come from a list file made elsewhere, so a
// command that the user has not confirmed on this machine starts only after
// a Yes to a question showing it; the Yes is remembered in the profile.

#include <functional>
#include <string>
#include <vector>

#include "plot_framework/lists/profile_store.h"

namespace kor {

// Asked with the question text; true for Yes.
using EditorQuestion = std::function<bool(const std::string& question)>;

struct EditorStartResult {
  bool started = false;
  std::string statusText;  // why the editor did not start; empty when it did
};

// The built-in editor command, trusted without a question.
inline constexpr const char* kDefaultEditor = "xdg-open";

// Words of an editor text: blanks and tabs separate words; a double quote
// starts a stretch (up to the next double quote or the end) whose blanks
// belong to the word, the quotes themselves dropped. Nothing else is special.
std::vector<std::string> SplitEditorCommand(const std::string& command);

// The argument vector for editing documentPath: the whole (trimmed) text as
// the program when it names an existing file and does not begin with a
// quote, else its words; then documentPath.
std::vector<std::string> EditorArguments(const std::string& command,
                                         const std::string& documentPath);

// Confirmed editor commands, kept in the profile.
bool IsEditorConfirmed(const ProfileStore& profile, const std::string& command);
void ConfirmEditor(ProfileStore& profile, const std::string& command);

EditorStartResult StartEditor(const std::string& editorText, const std::string& documentPath,
                              ProfileStore& profile, const EditorQuestion& ask);

}  // namespace kor
