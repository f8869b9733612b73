#pragma once
// CommandLine: the solver's command line, parsed once at start-up.
//
// The arguments arrive already split by the shell, so a switch is a whole
// argument: a prefix character and a switch word (any case) with nothing
// else. Hence "x/Ar" and "/Arx" are files, and so is one argument "/Ar x"
// that holds a blank, or one that still holds quotes. The first argument
// that is no switch is the task file, so an absolute path such as
// "/home/user/a.tpl" is a file. The window toolkit's options
// (platform/toolkit_options.h: "-display :1", "--platform=xcb", ...) are
// taken out first, wherever they stand. "--" ends the switches and the
// toolkit's options: every argument after it is a file, so a task whose
// name begins with '-' or '/' is given as "-- -t.tpl".
//   "Ar", "Arb", "D":         prefix '-', '/' or '\';
//   "Time":                   prefix '-' or '/';
//   "CPU", "GPU" (card 0),
//   "GPU:n", "GPU=n" (card n, 0 when no number can be read):
//                             prefix '-' or '/'.

#include <optional>
#include <string>
#include <vector>

namespace kor::app {

struct CommandLine {
  std::string programPath;     // argv[0]
  std::string taskFile;        // empty when none is given
  bool autoRun = false;        // "Ar", "Arb" or "D"
  bool closeAlways = false;    // "Arb" or "D"
  bool viewerSync = false;     // "D"
  bool timeReport = false;     // "Time"
  bool cpuSwitch = false;      // "CPU"
  std::optional<int> gpuCard;  // the card of the first "GPU" switch
  // The window toolkit's options among the arguments, in the form the
  // toolkit reads them: all it is given after the program's name.
  std::vector<std::string> toolkitArguments;

  // A "GPU" or "CPU" switch is given: it wins over the stored "ComputeGPU".
  bool HasCardSwitch() const { return cpuSwitch || gpuCard.has_value(); }
};

// args are the arguments without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace kor::app
