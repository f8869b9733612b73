#pragma once
// The texts of the environment switches that the start-up reads into the
// run settings (null: the variable is unset). The calculation reads the
// settings record only.

namespace kor::core {

// KOR_EPS_FAST: the fast eps fill stays on unless the text begins with '0'.
bool EpsFastFromText(const char* text);
// KOR_EPS_THREADS: the leading decimal integer, kept within 1 to 64; 0
// (automatic) when unset, unreadable or not above 0.
int EpsThreadsFromText(const char* text);
// KOR_EPS_SMALL: the leading number (C locale, 0 when unreadable); 1000 when
// unset.
double EpsSmallThresholdFromText(const char* text);
// KOR_AUTO_DN: the directional-pattern files are exported after each step
// when the text begins with '1'.
bool IsAutoPatternExportRequested(const char* text);
// KOR_FORCE_BORDER: in-memory field integration keeps only the frame around
// the pattern contour when the text begins with '1'.
bool ForceBorderFromText(const char* text);

}  // namespace kor::core
