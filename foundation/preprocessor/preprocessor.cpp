/*
 * Runs the preprocessor for one task file and turns the outcome into either the text or one
 * message. PreprocessTaskText calls RunPreprocessor, which checks the lengths of the path and
 * folder and creates a fresh PreprocRun. PreprocessFile loads the file into the run's store piece
 * by piece. It then runs the include, define-check, macro-table and expansion passes in that
 * order, each only while the one before returned 0. A pass's numeric code becomes a message only
 * when the pass set none itself.
 */
#include "foundation/preprocessor/preprocessor.h"

#include <unistd.h>

#include <cstdio>
#include <new>

#include "foundation/preprocessor/include_expander.h"
#include "foundation/preprocessor/macro_expander.h"
#include "foundation/preprocessor/macro_table.h"
#include "foundation/preprocessor/preproc_piece_reader.h"
#include "foundation/preprocessor/preproc_run.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

constexpr size_t kMaxFolderLength = 499999;

// These are the texts of the numeric codes 0 to -11 in the program's words; any other code gets
// none.
const char* PreprocCodeText(int code) {
  switch (code) {
    case 0:
      return "all right";
    case -1:
      return "very small memory";
    case -2:
      return "error in buffer";
    case -3:
      return "error in bracket";
    case -4:
      return "error in macro define";
    case -5:
      return "error in fact parameters";
    case -6:
      return "not separator or error in formal param";
    case -7:
      return "error when open include file ";
    case -8:
      return "not memory";
    case -9:
      return "error in formal parameters";
    case -10:
      return "redefine macros";
    case -11:
      return "error not enought memory";
    default:
      return nullptr;
  }
}

std::string PreprocessorErrorText(int code, const std::string& message) {
  // A message set by a pass wins over the code's text. Example: code -10 with no message gives
  // "preprocessor error -10 (redefine macros)", and code -12 gives "preprocessor error -12".
  if (code == 0 || !message.empty()) return message;
  if (const char* text = PreprocCodeText(code))
    return platform::FormatC("preprocessor error %d (%s)", code, text);
  return platform::FormatC("preprocessor error %d", code);
}

// The name "$$vr$$s<process id>.prc" that the folder-length check allows for.
size_t PreprocTempFileNameLength() {
  // The length depends on the number of digits in the process id: id 4321 gives a 15-character
  // name.
  return platform::FormatC("$$vr$$s%lu.prc", static_cast<unsigned long>(getpid())).size();
}

// Reads the task file into the store, runs the passes and collects the
// text. False with run.message set on failure.
bool PreprocessFile(PreprocRun& run, const std::string& taskPath, std::string& output) {
  PreprocPieceReader reader;
  if (!reader.Open(taskPath)) {
    run.SetPreprocMessage(platform::FormatC("file %s isn't open: %s", taskPath.c_str(),
                                            reader.openFailure().c_str()));
    return false;
  }
  run.filesRead.push_back(taskPath);
  PreprocText& text = run.text;
  std::string piece;
  while (reader.ReadPiece(piece)) {
    // The comment is cut before insertion, so a '!' inside a directive line also ends that
    // directive.
    CutCommentLine(piece);
    // Each piece becomes one logical line closed by a line-end cell; a physical line longer than a
    // piece is split over several.
    if (text.PreprocInsertLine(piece) != 0) {
      run.SetPreprocMessage("Small buffer");
      return false;
    }
  }
  if (reader.failed()) {
    run.SetPreprocMessage(platform::FormatC("file %s isn't open", taskPath.c_str()));
    return false;
  }

  // Includes come first, so definitions in included files are checked and expanded too. Every
  // check ends before ExpandMacros changes any call.
  int code = ExpandIncludes(run);
  if (code == 0) code = CheckDefineLines(run, PreprocTempFileNameLength());
  if (code == 0) code = BuildMacroTable(run);
  if (code == 0) code = ExpandMacros(run);
  if (code != 0) {
    run.SetPreprocMessage(PreprocessorErrorText(code, run.message));
    return false;
  }

  // Line-end cells write nothing, so the output's line feeds are exactly those read from the
  // files.
  output = text.Text();
  return true;
}

// The entry's own checks and the run; false with message set.
bool RunPreprocessor(const std::string& taskPath, const std::string& taskFolder, std::string& text,
                     std::string& message, std::vector<std::string>* filesRead) {
  // The message names the task path whichever of the two limits was passed.
  if (taskPath.size() > kMaxPreprocPathLength || taskFolder.size() > kMaxFolderLength) {
    message =
        platform::FormatC("the task file name is too long (more than %d characters): %.200s...",
                          static_cast<int>(kMaxPreprocPathLength), taskPath.c_str());
    return false;
  }
  // Any std::bad_alloc thrown during the run ends here. The store's growth catches its own inside
  // Grow and reports a full store instead.
  try {
    PreprocRun run;
    run.folder = taskFolder;
    if (PreprocessFile(run, taskPath, text)) {
      // filesRead is filled only on success; the list is taken from the run, which ends with this
      // scope.
      if (filesRead) *filesRead = std::move(run.filesRead);
      return true;
    }
    message = run.message;
  } catch (const std::bad_alloc&) {
    message = "Memory allocation";
  }
  text.clear();
  return false;
}

}  // namespace

bool PreprocessTaskText(const std::string& taskPath, const std::string& taskFolder,
                        std::string& text, CKorLibError& error,
                        std::vector<std::string>* filesRead) {
  std::string message;
  if (RunPreprocessor(taskPath, taskFolder, text, message, filesRead)) return true;
  // Only a failure writes to error, so a holder passed in clear stays clear on success.
  error.SetErrorString(message);
  return false;
}

}  // namespace kor
