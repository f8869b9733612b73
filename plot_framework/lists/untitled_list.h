#pragma once
// The list of an untitled document: made under a name that holds no file,
// so that a list an earlier session left is never written over.

#include <string>

#include "platform/program_files.h"

namespace kor {

// The names an untitled document may take, from firstPath on: a name that
// ends in a number counts up from it ("KORGRO1", "KORGRO2", ...), any
// other gets a number from 2 appended.
std::string UntitledListCandidate(const std::string& firstPath, int index);

// Creates through file's row the first candidate that holds nothing (a file, a link, a FIFO,
// a folder: anything there counts) with text, created exclusively so that
// two sessions never take the same name. path gets the name taken. False
// when none could be made (path then holds the first candidate), with
// writeFailed telling a failed write (its file removed again) from a file
// that could not be made; reason, when given, gets the system's reason.
bool CreateUntitledList(const std::string& firstPath, const platform::ProgramFile& file,
                        const std::string& text, std::string& path, bool& writeFailed,
                        std::string* reason = nullptr);

}  // namespace kor
