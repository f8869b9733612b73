#pragma once
// The task-file preprocessor: turns a task file with "#include" and
// "#define" directives into the plain text that the task model reads.
//
//   "!" starts a comment to the end of the line (it becomes a blank and the
//       line ends);
//   "\\" (two backslashes) starts a comment that also joins the next line
//       to this one, so a "#define" line or a macro call may go on below;
//   "#include name" splices the file name (relative to the task folder,
//       '\' read as '/', no ".." and no ':') in place of the directive;
//   "#define NAME@body" and "#define NAME p1; p2;@body" define macros that
//       are expanded in the text below their own line.
//
// Each call owns all of its state, so documents on several threads may
// preprocess at once. CR LF and LF both end input lines; the output's lines
// end with LF. Every error is reported in the program's words through the
// caller's holder; a successful call leaves the holder untouched.

#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"

namespace kor {

// The longest task file path, in characters.
inline constexpr size_t kMaxPreprocPathLength = 511;

// Preprocesses the task file at taskPath into text. taskFolder is the
// folder of the task file (absolute, without a final '/'; "" for the root)
// against which included names are resolved. True on success; otherwise
// text is empty and error holds the message. On success *filesRead (when
// not null) lists every file the text came from.
bool PreprocessTaskText(const std::string& taskPath, const std::string& taskFolder,
                        std::string& text, CKorLibError& error,
                        std::vector<std::string>* filesRead = nullptr);

}  // namespace kor
