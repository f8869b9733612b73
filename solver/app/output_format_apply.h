#pragma once
// The output-format command without its widgets: the six texts of the
// dialog, their passage through the validating setters, the one message
// about replaced formats, saving, and "Set default" (also Esc), which resets
// the formats and opens the dialog again.

#include <array>
#include <functional>
#include <string>

namespace kor::app {

// In the dialog's order: time-step number, current time, block number,
// incident value, scattered value, field value.
using OutputFormatTexts = std::array<std::string, 6>;

inline constexpr const char* kInvalidFormatMessage =
    "A format is not valid and is replaced by the default.\nA format must have one conversion: d "
    "(i, u) for a number, g (e, f) for a value, width and precision of at most 2 digits.";

// The six formats the services hold now.
OutputFormatTexts CurrentOutputFormats();
// Passes each text to its setter; true when a stored format now differs
// from the text entered for it (the message is due).
bool ApplyOutputFormats(const OutputFormatTexts& texts);

// kInvalidFormatMessage, then for each format that is valid in form but
// whose numbers cannot be read back, why.
std::string InvalidFormatMessage(const OutputFormatTexts& texts);

// What the dialog shows and answers.
class OutputFormatDialogUi {
 public:
  // Cancelled: closed by the program (the end of a run), not by the user.
  enum class Closed { Ok, SetDefault, Cancelled };
  virtual ~OutputFormatDialogUi() = default;
  // Shows the texts, lets the user edit them, and tells how it was closed.
  virtual Closed Show(OutputFormatTexts& texts) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
};

// The whole command: until the dialog closes with OK, apply what it holds,
// show the message when a format was replaced, save; after "Set default"
// reset the formats and show the dialog again. A cancel changes nothing.
void RunOutputFormatCommand(OutputFormatDialogUi& ui, const std::function<void()>& saveSettings);

}  // namespace kor::app
