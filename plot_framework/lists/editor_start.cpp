/*
 * Builds and starts the user's editor on a list file. The editor text is trimmed and becomes the
 * argument vector: either the whole text as one program path, or its words. The document path is
 * appended, the program is resolved with FindProgram and started detached in the document's
 * folder. Any command other than kDefaultEditor must first be confirmed: confirmed commands live
 * in one profile entry, each ended by 0x01. StartEditor asks through the callback and records a
 * Yes with ConfirmEditor before starting. The result carries either started or the reason as
 * status text.
 */
#include "plot_framework/lists/editor_start.h"

#include <sys/stat.h>

#include "platform/process_start.h"

namespace kor {

namespace {
const char* const kConfirmSection = "#KORGROTS";
const char* const kConfirmEntry = "ConfirmedEditors";

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  // E.g. "  vi -n\t" becomes "vi -n"; a text of only blanks and tabs becomes empty.
  return text.substr(first, last - first + 1);
}

bool IsExistingFile(const std::string& path) {
  struct stat info {};
  // Only a regular file counts; a directory with that name makes the text split into words.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The confirmed commands, each followed by 0x01.
std::vector<std::string> ConfirmedCommands(const ProfileStore& profile) {
  const std::optional<std::string> value = profile.ReadString(kConfirmSection, kConfirmEntry);
  // An absent entry means no command is confirmed yet.
  return value ? ProfileLines(*value) : std::vector<std::string>{};
}
}  // namespace

std::vector<std::string> SplitEditorCommand(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  // E.g. "my editor" -x gives [my editor, -x]; a"b c"d gives one word "ab cd"; "" alone gives one
  // empty word, because a quote marks a word as started.
  for (char c : command) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      // inWord is false after the first blank, so a run of blanks adds no empty words.
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::vector<std::string> EditorArguments(const std::string& command,
                                         const std::string& documentPath) {
  const std::string text = Trimmed(command);
  std::vector<std::string> argv;
  // This lets an unquoted program path containing blanks run as it is, provided that exact trimmed
  // text is an existing regular file.
  if (!text.empty() && text.front() != '"' && IsExistingFile(text)) {
    argv.push_back(text);
  } else {
    argv = SplitEditorCommand(text);
  }
  argv.push_back(documentPath);
  return argv;
}

bool IsEditorConfirmed(const ProfileStore& profile, const std::string& command) {
  const std::string text = Trimmed(command);
  // The comparison is exact after trimming, so "xdg-open" followed by any argument still needs
  // confirming.
  if (text == kDefaultEditor) return true;
  for (const std::string& confirmed : ConfirmedCommands(profile)) {
    if (confirmed == text) return true;
  }
  return false;
}

void ConfirmEditor(ProfileStore& profile, const std::string& command) {
  if (IsEditorConfirmed(profile, command)) return;
  std::string value;
  // The entry is rewritten in full: each existing command ended by 0x01 again, then the new one
  // appended.
  for (const std::string& confirmed : ConfirmedCommands(profile)) value += confirmed + '\x01';
  std::string text = Trimmed(command);
  // A 0x01 inside the command would split it into two entries, so it is removed first.
  std::erase(text, '\x01');
  profile.WriteString(kConfirmSection, kConfirmEntry, value + text + '\x01');
}

EditorStartResult StartEditor(const std::string& editorText, const std::string& documentPath,
                              ProfileStore& profile, const EditorQuestion& ask) {
  EditorStartResult result;
  const std::string command = Trimmed(editorText);
  if (!IsEditorConfirmed(profile, command)) {
    const std::string question = "The list " + documentPath +
                                 " names an editor that was not started here before:\n" + command +
                                 "\nStart it?";
    // With no callback the answer counts as No.
    if (!ask || !ask(question)) {
      result.statusText = "Editor not started: " + command;
      return result;
    }
    ConfirmEditor(profile, command);
  }
  std::vector<std::string> argv = EditorArguments(command, documentPath);
  // An empty or blank-only editor text splits into no words, leaving only the document path, and
  // so ends as "program not found".
  const std::string program = argv.size() > 1 ? platform::FindProgram(argv[0]) : std::string();
  if (program.empty()) {
    result.statusText = "Error when start editor " + command + ": program not found";
    return result;
  }
  argv[0] = program;
  // The list's folder is the editor's working folder.
  const size_t slash = documentPath.rfind('/');
  std::string folder;
  // E.g. "/a.dop" gives "/" and "dir/x.dop" gives "dir"; a bare file name leaves the folder empty.
  if (slash != std::string::npos) folder = slash == 0 ? "/" : documentPath.substr(0, slash);
  std::string reason;
  if (!platform::StartDetachedProcess(argv, folder, reason)) {
    result.statusText = "Error when start editor " + command + ": " + reason;
    return result;
  }
  result.started = true;
  return result;
}

}  // namespace kor
