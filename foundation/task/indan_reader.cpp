// CKorVXH_Indan: reading the preprocessed text — lines, steps, sections and
// block texts.

#include <cstring>

#include "foundation/sections/section_fields.h"
#include "foundation/task/indan.h"
#include "platform/c_locale.h"
#include "platform/system_reason.h"
#include "platform/text_lines.h"

namespace kor {

using platform::FormatC;

namespace {

// Tags are tested as line prefixes after SqueezeBlanks, so leading blanks never matter and
// "#STEP_ONE" counts as a step start.
constexpr const char* kEofTag = "#EOF";
constexpr const char* kStepTag = "#STEP";
constexpr const char* kEndStepTag = "#END_STEP";
constexpr const char* kBlockTag = "BLOCK ";
constexpr const char* kEndBlockTag = "END_B";
// Characters of an over-long line that its message quotes.
constexpr size_t kQuotedLineStart = 60;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Only over-long lines are tested, before squeezing: one whose first non-blank character is '!' is
// skipped.
bool IsCommentLine(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line[first] == '!';
}

}  // namespace

// Drops leading blanks; the first later run of blanks becomes one space and each further run keeps
// only its first character, so "a  b\t\tc \td" becomes "a b\tc d".
void SqueezeBlanks(std::string& line) {
  std::string out;
  out.reserve(line.size());
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  bool firstRun = true;
  while (i < line.size()) {
    if (!IsBlank(line[i])) {
      out.push_back(line[i++]);
      continue;
    }
    out.push_back(firstRun ? ' ' : line[i]);
    firstRun = false;
    while (i < line.size() && IsBlank(line[i])) ++i;
  }
  line.swap(out);
}

void CKorVXH_Indan::OpenPreprFile() {
  if (error_.IsError() || stream_ != nullptr) return;
  ShowPane0("Load prepr.");
  if (tempFileName_.empty()) {
    Fail("You foget set tpl file name");
    return;
  }
  stream_ = std::fopen(tempFileName_.c_str(), "rb");
  if (stream_ == nullptr) {
    // errno is kept before the formatting can change it.
    const int reason = errno;
    Fail(platform::WithSystemReason(FormatC("Can't open prepr file %s", tempFileName_.c_str()),
                                    reason));
  }
}

void CKorVXH_Indan::ClosePreprFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  ShowPane0("UnLoad prepr.");
}

// Returns 0 with the next line that is not blank or a '!' comment. It returns -1 on a "#EOF" line
// without an error, or with error_ set at the end of the file or on a line over the limit. Skipped
// lines count in linesRead_ too.
int CKorVXH_Indan::ReadLine(std::string& line) {
  OpenPreprFile();
  if (error_.IsError()) return -1;
  for (;;) {
    if (!platform::ReadLine(stream_, line)) {
      Fail(FormatC("Missing %s", kEofTag));
      ClosePreprFile();
      return -1;
    }
    ++linesRead_;
    // The raw length is tested, before squeezing.
    if (line.size() > kMaxTaskLineLength) {
      if (IsCommentLine(line)) continue;
      const std::string start = line.substr(0, kQuotedLineStart);
      Fail(FormatC("A line of the task is longer than %d characters: {%s...}",
                   static_cast<int>(kMaxTaskLineLength), start.c_str()));
      ClosePreprFile();
      return -1;
    }
    SqueezeBlanks(line);
    if (line.empty() || line[0] == '!') continue;
    return StartsWith(line, kEofTag) ? -1 : 0;
  }
}

// Leaves the stream after the step's "#STEP" line. It uses the recorded offset when there is one
// and fseek succeeds, and otherwise counts "#STEP" prefixes from the start.
void CKorVXH_Indan::SeekStep(int step) {
  if (error_.IsError()) return;
  ClosePreprFile();
  if (step >= 1 && static_cast<size_t>(step) <= stepOffsets_.size()) {
    OpenPreprFile();
    if (error_.IsError()) return;
    if (std::fseek(stream_, stepOffsets_[static_cast<size_t>(step) - 1], SEEK_SET) == 0) return;
    ClosePreprFile();
  }
  std::string line;
  int seen = 0;
  while (seen < step) {
    if (ReadLine(line) != 0) {
      Fail(FormatC("very big step number %d", step));
      ClosePreprFile();
      return;
    }
    if (StartsWith(line, kStepTag)) ++seen;
  }
}

int CKorVXH_Indan::FindSection(const char* startTag, const char* endTag) {
  startTag_ = startTag;
  endTag_ = endTag;
  return SeekSectionStart();
}

// At "#END_STEP" or the end of the text this returns -1 and closes the file without an error; the
// caller reports the missing section.
int CKorVXH_Indan::SeekSectionStart() {
  std::string line;
  while (!error_.IsError() && ReadLine(line) == 0) {
    if (StartsWith(line, startTag_)) return 0;
    if (StartsWith(line, kEndStepTag)) break;
  }
  ClosePreprFile();
  return -1;
}

// -1 at the end tag is normal; reaching "#EOF" or "#END_STEP" first sets "Missing" with the end
// tag.
int CKorVXH_Indan::ReadSectionLine(std::string& line) {
  if (error_.IsError()) return -1;
  const int result = ReadLine(line);
  if (error_.IsError()) return -1;
  if (result == 0 && StartsWith(line, endTag_)) return -1;
  if (result != 0 || StartsWith(line, kEndStepTag)) {
    Fail(FormatC("Missing  %s", endTag_.c_str()));
    ClosePreprFile();
    return -1;
  }
  return 0;
}

// A block is a "BLOCK " line and the lines before "END_B", each ending in '\n', with the "END_B"
// line left out. A new "BLOCK " line, or the section's end coming first, fails.
int CKorVXH_Indan::ReadBlockText(std::string& text) {
  text.clear();
  std::string line;
  if (ReadSectionLine(line) != 0) return -1;
  if (!StartsWith(line, kBlockTag)) {
    Fail(FormatC("{%s} must {%s} in %s section", line.c_str(), kBlockTag, "#TOPOLOGY"));
    return -1;
  }
  text = line + "\n";
  while (ReadSectionLine(line) == 0) {
    if (StartsWith(line, kEndBlockTag)) return 0;
    if (StartsWith(line, kBlockTag)) break;
    text += line;
    text += '\n';
  }
  // The open block is what the user must mend first: its message replaces
  // that of a section that ends without its end tag as well.
  error_.SetErrorString(FormatC("Missing  %s", kEndBlockTag));
  return -1;
}

}  // namespace kor
