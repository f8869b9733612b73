#include "plot_framework/lists/list_keys_taken.h"

#include "plot_framework/lists/list_line.h"

namespace kor {

namespace {
std::string FirstWord(const std::string& line) {
  return line.substr(0, line.find(' '));
}
}  // namespace

TakenListKeys TakeListKeys(const ParameterBlock& current, const std::vector<std::string>& base,
                           const std::vector<std::string>& fileLines,
                           const std::vector<ExtraParameterKey>& extraKeys) {
  const std::vector<std::string> mine = FormatParameterBlock(current, extraKeys);
  const std::vector<std::string>& before = base.size() == mine.size() ? base : mine;
  // The file's value of every key: a key it lacks keeps the one it had.
  ParameterBlock file = current;
  for (const std::string& line : before) ParseParameterLine(file, line, extraKeys);
  for (const std::string& line : fileLines) ParseParameterLine(file, line, extraKeys);
  TakenListKeys result{current, false, FormatParameterBlock(file, extraKeys)};
  if (result.fileKeys.size() != mine.size()) return result;
  // Each key line is one key; a file line applies to the key it begins
  // with, as the reader matches them.
  for (const std::string& raw : fileLines) {
    std::string line = raw;
    CleanListLine(line);
    if (line.empty() || line[0] != '#') continue;
    bool changedHere = false;
    bool changedThere = false;
    bool known = false;
    for (size_t k = 0; k < mine.size(); ++k) {
      const std::string key = FirstWord(mine[k]);
      if (line.compare(0, key.size(), key) != 0) continue;
      known = true;
      changedHere = changedHere || mine[k] != before[k];
      changedThere = changedThere || result.fileKeys[k] != before[k];
    }
    if (!known || changedHere || !changedThere) continue;
    ParseParameterLine(result.parameters, line, extraKeys);
    result.taken = true;
  }
  return result;
}

}  // namespace kor
