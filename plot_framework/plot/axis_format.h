#pragma once
// The grid labels are printed with user-chosen printf formats: a format is
// used only when it holds exactly one floating-point conversion.

#include <string>

namespace kor {

// Widest field and most digits a grid label can use: a larger width or
// precision makes labels of up to millions of characters that stall the
// window at every draw.
inline constexpr int kLargestLabelField = 30;

// format when it is shorter than 65 characters and holds exactly one
// conversion '%' [-+ #0]* digits* ('.' digits*)? 'l'? [eEfFgG] ("%%" is
// text) whose width and precision are at most kLargestLabelField;
// otherwise "%4.3lg".
std::string ValidateAxisFormat(const std::string& format);

// False when a conversion of format asks for a width or precision above
// kLargestLabelField.
bool AxisFormatFieldsFit(const std::string& format);

}  // namespace kor
