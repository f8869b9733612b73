#pragma once
// The font of reports whose columns are lined up with blanks: the system's
// fixed font when its characters are all as wide (the advances of "i" and
// "W" are equal), else the first family that the font database calls fixed
// pitch and that keeps that promise. Some monospace families are not marked
// fixed pitch, and "monospace" may resolve to a proportional family.

#include <QFont>

namespace kor::app {

// Whether "i" and "W" take the same room in font.
bool HasEqualAdvances(const QFont& font);

QFont ColumnReportFont();

}  // namespace kor::app
