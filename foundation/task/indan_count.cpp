// CKorVXH_Indan: counting the steps and the task-wide checks — steps paired,
// and at most 99 different frequencies for any one S-matrix file.

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "foundation/sections/section_fields.h"
#include "foundation/task/indan.h"
#include "platform/c_locale.h"
#include "platform/paths.h"

namespace kor {

using platform::FormatC;

namespace {

constexpr const char* kSMatrixKeyword = "SMATRIX";

// The first two fields of an SMATRIX line (after the keyword), split at
// ';' outside any brackets, without blanks, TABs, CR and LF. False when the
// line has fewer than two separators.
bool SMatrixNameAndFrequency(const std::string& line, std::string& name, std::string& frequency) {
  std::string fields[2];
  int field = 0;
  int depth = 0;
  for (size_t i = std::string_view(kSMatrixKeyword).size(); i < line.size() && field < 2; ++i) {
    const char c = line[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
    if (c == ';' && depth == 0) {
      ++field;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    fields[field].push_back(c);
  }
  if (field < 2) return false;
  name = platform::ForwardSlashes(fields[0]);
  if (name.find('.') == std::string::npos) name += ".s";
  // Numbers that print alike are one frequency; an expression counts by its
  // text.
  frequency = fields[1];
  if (!frequency.empty()) {
    char* end = nullptr;
    const double value = platform::StrtodC(frequency.c_str(), &end);
    if (end == frequency.c_str() + frequency.size()) frequency = FormatC("%.12g", value);
  }
  return true;
}

}  // namespace

int CKorVXH_Indan::CountSteps() {
  if (error_.IsError()) return 0;
  // A text reused for the next step was counted and checked already.
  if (countedSteps_ >= 0 && !tempFileName_.empty()) return countedSteps_;
  ClosePreprFile();
  OpenPreprFile();
  const int steps = CountStepsAndCheck();
  ClosePreprFile();
  DropTextAfterError();
  if (error_.IsError()) return 0;
  countedSteps_ = steps;
  return steps;
}

int CKorVXH_Indan::CountStepsInFile(const std::string& taskFile) {
  SetTaskFile(taskFile);
  return CountSteps();
}

int CKorVXH_Indan::CountStepsAndCheck() {
  bool inStep = false;
  bool inOutput = false;
  int steps = 0;
  std::map<std::string, std::set<std::string>> frequenciesOfFile;
  std::string line;
  stepOffsets_.clear();
  while (!error_.IsError() && ReadLine(line) == 0) {
    if (StartsWith(line, "#END_OUTPUT")) {
      inOutput = false;
    } else if (StartsWith(line, "#OUTPUT")) {
      inOutput = true;
    } else if (inOutput && StartsWith(line, kSMatrixKeyword)) {
      std::string name;
      std::string frequency;
      if (SMatrixNameAndFrequency(line, name, frequency)) frequenciesOfFile[name].insert(frequency);
    }
    if (StartsWith(line, "#STEP")) {
      if (inStep) Fail(FormatC("Missing %s", "#END_STEP"));
      inStep = true;
      stepOffsets_.push_back(std::ftell(stream_));
    } else if (StartsWith(line, "#END_STEP")) {
      if (!inStep) Fail(FormatC("Missing %s", "#STEP"));
      inStep = false;
      ++steps;
    }
  }
  if (error_.IsError()) return 0;
  if (inStep) {
    Fail(FormatC("Missing %s", "#END_STEP"));
    return 0;
  }
  for (const auto& [name, frequencies] : frequenciesOfFile) {
    if (frequencies.size() > static_cast<size_t>(kMaxSMatrixFrequencies)) {
      Fail(FormatC(
          "%s %s: %d different frequencies in the task, at most 99 fit in one S-matrix file - "
          "split the "
          "sweep into several %s files",
          kSMatrixKeyword, name.c_str(), static_cast<int>(frequencies.size()), kSMatrixKeyword));
      return 0;
    }
  }
  return steps;
}

}  // namespace kor
