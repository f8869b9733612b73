#pragma once
// Making a file of the programs' table at a name that holds nothing: the
// file is created exclusively and no link is followed, so whatever is at
// the name (a file, a link, a FIFO, a folder) stays as it is.

#include <string>

#include "platform/program_files.h"

namespace platform {

// The descriptor of the file made at path, or -1 with errno: EEXIST when
// the name holds anything, EPERM when the row's name is not one the program
// picks (FileRule::kWriteReplace).
int CreateNewProgramFile(const std::string& path, const ProgramFile& file);

}  // namespace platform
