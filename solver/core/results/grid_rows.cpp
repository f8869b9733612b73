/*
 * Writes nY rows to a stream, each a CR LF and then the nX values the row source fills in. The
 * values go out as raw doubles when format is empty, and as C-locale text columns otherwise. The
 * first failed write ends the loop.
 */
#include "solver/core/results/grid_rows.h"

#include <bit>
#include <vector>

#include "platform/c_locale.h"
#include "solver/core/results/number_text.h"

namespace kor::core {

// Raw rows are copied byte for byte from memory, so only a little-endian host produces the stored
// byte order.
static_assert(std::endian::native == std::endian::little,
              "raw field values are stored in little-endian order");

bool WriteGridRows(std::FILE* file, int nX, int nY, const std::string& format,
                   const GridRowSource& fillRow) {
  if (nX < 0 || nY < 0) return false;
  std::vector<double> row(static_cast<size_t>(nX));
  std::string text;
  platform::ScopedCLocale cLocale;
  bool ok = true;
  for (int iy = 0; iy < nY && ok; ++iy) {
    fillRow(iy, row.data());
    ok = std::fwrite("\r\n", 1, 2, file) == 2;
    if (format.empty()) {
      // One write per row: the values are already the stored bytes.
      ok = ok && std::fwrite(row.data(), sizeof(double), row.size(), file) == row.size();
    } else {
      text.clear();
      for (double value : row) AppendColumnDouble(text, format.c_str(), value);
      ok = ok && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    }
  }
  return ok;
}

}  // namespace kor::core
