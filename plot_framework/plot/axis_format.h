#pragma once
// The grid labels are printed with user-chosen printf formats: a format is
// used only when it holds exactly one floating-point conversion.

#include <string>

namespace kor {

// format when it is shorter than 65 characters and holds exactly one
// conversion '%' [-+ #0]* digits* ('.' digits*)? 'l'? [eEfgG] ("%%" is
// text); otherwise "%4.3lg".
std::string ValidateAxisFormat(const std::string& format);

}  // namespace kor
