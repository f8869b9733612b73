#include "foundation/preprocessor/include_expander.h"

#include <array>
#include <string>

#include "foundation/preprocessor/preproc_piece_reader.h"
#include "platform/c_locale.h"

namespace kor {

void RemoveDoubleBackslashComments(PreprocText& text, int32_t from, int32_t stop) {
  std::string line;
  int32_t cell = from;
  while (cell != stop && text.Next(cell) != -1) {
    text.set_cursor(cell);
    if (text.PreprocMatch(2, "\\\\") != 0) {
      cell = text.Next(cell);
      continue;
    }
    if (text.PreprocReadLine(line, kPreprocLineMax) != 0) return;
    text.set_cursor(cell);
    text.PreprocDelete(line.size() + 1);
    // Cannot run full: the deletion freed at least three cells.
    text.PreprocInsert(" \n");
    cell = text.cursor();
  }
}

bool IsForbiddenIncludePath(std::string_view name) {
  if (name.find(':') != std::string_view::npos) return true;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    size_t dots = 0;
    bool onlyDots = true;
    for (size_t i = start; i < end; ++i) {
      char c = name[i];
      if (c == ' ' || c == '\t') continue;
      if (c == '.') {
        ++dots;
      } else {
        onlyDots = false;
        break;
      }
    }
    if (onlyDots && dots >= 2) return true;
    start = end + 1;
  }
  return false;
}

namespace {

// The name of an "#include" line as read (without its final line feed).
std::string IncludeName(const std::string& line) {
  size_t start = 9;
  while (start < line.size() && line[start] == ' ') ++start;
  std::string name = line.substr(start);
  // A zero byte ends a name, as it ends any file name.
  name = name.substr(0, name.find('\0'));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Splices the pieces of the file at path after `after`. 0, or a negative
// code with the run's message set.
int SpliceIncludedFile(PreprocRun& run, const std::string& path, int32_t after) {
  PreprocPieceReader reader;
  if (!reader.Open(path)) {
    run.SetPreprocMessage(platform::FormatC("can't open include file %s: %s", path.c_str(),
                                            reader.openFailure().c_str()));
    return -7;
  }
  run.filesRead.push_back(path);
  PreprocText& text = run.text;
  text.set_cursor(after);
  std::string piece;
  while (reader.ReadPiece(piece)) {
    if (text.IsFull()) {
      run.SetPreprocMessage("Buffer is small");
      return -8;
    }
    CutCommentLine(piece);
    if (text.PreprocInsertLine(piece) != 0) {
      run.SetPreprocMessage("Small buffer");
      return -1;
    }
  }
  if (reader.failed()) {
    run.SetPreprocMessage(platform::FormatC("can't open include file %s", path.c_str()));
    return -7;
  }
  return 0;
}

}  // namespace

int ExpandIncludes(PreprocRun& run) {
  PreprocText& text = run.text;
  RemoveDoubleBackslashComments(text, 0, -1);

  // endMarks[d]: the line-end cell after the text included at depth d.
  std::array<int32_t, kMaxIncludeDepth + 1> endMarks{};
  int depth = 0;
  int32_t cell = 0;
  int32_t previous = -1;
  std::string line;
  for (;;) {
    while (depth > 0 && cell == endMarks[depth]) --depth;
    if (text.Next(cell) == -1) return 0;
    text.set_cursor(cell);
    if (text.PreprocMatchEither(9, "#include ", "#include\t") != 0) {
      previous = cell;
      cell = text.Next(cell);
      continue;
    }
    if (text.PreprocReadLine(line, kPreprocLineMax) != 0) {
      run.SetPreprocMessage(
          "#include: the line is longer than 500000 characters or the text ends inside it");
      return -1;
    }
    const int32_t lineEnd = text.cursor();
    text.set_cursor(cell);
    text.PreprocDelete(line.size());
    if (!line.empty() && line.back() == '\n') line.pop_back();

    const std::string name = IncludeName(line);
    const size_t pathLength = run.folder.size() + 1 + name.size();
    if (pathLength > kMaxIncludePath) {
      run.SetPreprocMessage(
          platform::FormatC("#include: the file name with the task folder is too long (%u "
                            "characters, at most %d): %.200s%s",
                            static_cast<unsigned>(pathLength), static_cast<int>(kMaxIncludePath),
                            name.c_str(), name.size() > 200 ? "..." : ""));
      return -1;
    }
    if (IsForbiddenIncludePath(name)) {
      run.SetPreprocMessage(
          platform::FormatC("#include: the file must be in the task folder or in its subfolder "
                            "('..' and drive names are not "
                            "allowed): %s",
                            name.c_str()));
      return -7;
    }
    if (depth == kMaxIncludeDepth) {
      run.SetPreprocMessage(platform::FormatC(
          "#include: more than %d nested files (does the file include itself?): %s",
          kMaxIncludeDepth, name.c_str()));
      return -7;
    }
    std::string relative = name;
    for (char& c : relative) {
      if (c == '\\') c = '/';
    }
    const std::string path = run.folder + "/" + relative;
    if (int code = SpliceIncludedFile(run, path, cell); code != 0) return code;

    endMarks[depth + 1] = lineEnd;
    // Only the included text and its junction with the line before it can
    // hold new comments: the rest of the text was cleaned already.
    RemoveDoubleBackslashComments(text, previous == -1 ? 0 : previous, lineEnd);
    ++depth;
    // Included text is searched again, from its first character.
  }
}

}  // namespace kor
