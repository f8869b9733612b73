/*
 * Picks a font for column-aligned report text by checking measured widths instead of trusting
 * fixed-pitch flags.
 */
#include "solver/app/dialogs/report_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace kor::app {

bool HasEqualAdvances(const QFont& font) {
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W'));
}

QFont ColumnReportFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  if (HasEqualAdvances(font)) return font;
  for (const QString& family : QFontDatabase::families()) {
    if (!QFontDatabase::isFixedPitch(family)) continue;
    // The candidate keeps the system font's size and style hint and changes only the family.
    QFont candidate = font;
    candidate.setFamilies({family});
    if (HasEqualAdvances(candidate)) return candidate;
  }
  // When no family passes the check, the system fixed font is returned anyway.
  return font;
}

}  // namespace kor::app
