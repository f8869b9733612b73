/*
 * Finds a code's name by a linear scan of the table; the first match wins.
 */
#include "plot_framework/plot/axis_types.h"

namespace kor {

const std::string& AxisTypeName(const AxisTypeTable& table, int code) {
  // Static, so the reference returned for an empty table outlives the call.
  static const std::string none;
  for (const AxisTypeEntry& entry : table)
    if (entry.code == code) return entry.name;
  return table.empty() ? none : table.front().name;
}

}  // namespace kor
