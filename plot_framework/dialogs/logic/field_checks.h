#pragma once
// The dialogs' checks of what the user typed: each gives the message to
// show, or an empty text when the value is taken. The dialog stays open on
// a message.

#include <string>

namespace kor {

// Longest text of a dialog field.
inline constexpr size_t kMaxDialogText = 300;

std::string CheckTextLength(const std::string& text, size_t most);
// A whole integer from lowest to highest.
std::string ReadIntField(const std::string& text, int lowest, int highest, int& value);
// A whole number in the C locale.
std::string ReadDoubleField(const std::string& text, double& value);
std::string ReadDoubleFieldInRange(const std::string& text, double lowest, double highest,
                                   double& value);

}  // namespace kor
