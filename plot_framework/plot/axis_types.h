#pragma once
// The names of the axis type codes. A table lists code and name; the name of
// a code is that of its entry, or of the first entry when none has it.

#include <string>
#include <vector>

namespace kor {

struct AxisTypeEntry {
  int code = 0;
  std::string name;
};

using AxisTypeTable = std::vector<AxisTypeEntry>;

const std::string& AxisTypeName(const AxisTypeTable& table, int code);

}  // namespace kor
