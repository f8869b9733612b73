/*
 * Maps each ExternalProgram to its start-failure message, its choice-dialog entry and the
 * ProgramNames member holding its name, through one table indexed by the enum's value. It also
 * resolves a stored name to a program file, creates an absent result file without opening an
 * existing one, and ends the viewer process recorded in the services.
 */
#include "solver/app/external_programs.h"

#include <fcntl.h>
#include <unistd.h>

#include "foundation/services/solver_services.h"
#include "platform/process_start.h"

namespace kor::app {

namespace {

// name is a pointer to member, so one row serves any ProgramNames object passed to NameOf.
struct ProgramEntry {
  ExternalProgramTexts texts;
  std::string ProgramNames::*name;
};

// Indexed by ExternalProgram.
const ProgramEntry kPrograms[] = {
    {{"Please enter a name of the external editor", nullptr}, &ProgramNames::editor},
    {{"Please enter a name of the external output signal viewer", "Output Signal Viewer (KORSIG)"},
     &ProgramNames::signalViewer},
    {{"Please enter a name of the external field viewer", "Field Viewer (Ornavux)"},
     &ProgramNames::fieldViewer},
    {{"Please enter a name of the external S-matrix viewer", "S-matrix Viewer (KORPLOT)"},
     &ProgramNames::smatrixViewer},
    {{"Please enter a name of the external directional pattern viewer",
      "Directional Pattern Viewer (KORLOBE)"},
     &ProgramNames::patternViewer},
};

// program must be one of the five enumerators; the rows of kPrograms follow their declared order,
// so reordering either breaks the mapping.
const ProgramEntry& EntryOf(ExternalProgram program) {
  return kPrograms[static_cast<int>(program)];
}

}  // namespace

const ExternalProgramTexts& TextsOf(ExternalProgram program) {
  return EntryOf(program).texts;
}

std::string& NameOf(ProgramNames& names, ExternalProgram program) {
  return names.*EntryOf(program).name;
}

// The stored name is translated first, so a Windows built-in name such as "KORSIG.EXE" is searched
// for as "KORSIG".
std::string ResolveProgramPath(const std::string& name) {
  return platform::FindProgram(LinuxProgramName(name));
}

void CreateResultFileIfAbsent(const std::string& path) {
  if (path.empty()) return;
  // O_EXCL: an existing file, readable or not, is left as it is.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // A negative fd means the file already existed or could not be made; in both cases nothing
  // further is done.
  if (fd >= 0) close(fd);
}

void EndKeptViewerProcess() {
  const ViewerProcessInfo info = GetViewerProcess();
  // The record is cleared before the process is ended, so the services no longer report a kept
  // viewer afterwards.
  StoreViewerProcess({});
  platform::KeptProcess kept{info.processId, info.processHandle};
  platform::EndKeptProcess(kept);
}

}  // namespace kor::app
