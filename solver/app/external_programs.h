#pragma once
// The editor and the four viewers that the solver hands its files to: their
// messages and choice-dialog entries, the search for a program file, and the
// field viewer that "D" mode keeps until the main window goes. The starts
// themselves are operations of the document (CSolvix_HDoc).

#include <string>

#include "solver/app/solver_settings.h"

namespace kor::app {

enum class ExternalProgram { kEditor, kSignalViewer, kFieldViewer, kSmatrixViewer, kPatternViewer };

struct ExternalProgramTexts {
  const char* startFailed;  // the command's message when the program cannot be started
  const char* fileType;     // the choice dialog's file-type entry; null: none
};
const ExternalProgramTexts& TextsOf(ExternalProgram program);
// The document's name of program.
std::string& NameOf(ProgramNames& names, ExternalProgram program);

// The program file that name stands for, or empty: a name holding '/' as it
// is, otherwise the program's own folder, then PATH. A Windows built-in name
// ("ORNAVU.EXE" in any case) stands for its Linux program ("Ornavux"); no
// ".exe" is appended.
std::string ResolveProgramPath(const std::string& name);

// A viewer always receives an existing file: an absent one is created
// empty. An existing file is never opened for writing, so a file that
// cannot be read keeps its bytes.
void CreateResultFileIfAbsent(const std::string& path);

// Ends the program that "D" mode keeps (the main window is going): SIGTERM,
// then reaped. Nothing when none is kept.
void EndKeptViewerProcess();

}  // namespace kor::app
