// Console lines of a batch run: "[program] text" and LF on standard output.

#include <cstdarg>
#include <mutex>

#include "foundation/services/services_internal.h"
#include "foundation/services/solver_services.h"
#include "platform/c_locale.h"
#include "platform/console.h"

namespace kor {

namespace {

// Bytes of prefix and text before the line end.
constexpr size_t kLineRoom = 4093;

std::mutex g_ConsoleMutex;
bool g_ConsoleTried = false;        // guarded by g_ConsoleMutex
bool g_ConsoleAvailable = false;    // guarded by g_ConsoleMutex
std::string* g_TestSink = nullptr;  // guarded by g_ConsoleMutex

// The RESULT line: held across its print, so that the end of a stopped
// process and the end of a run never both print one, nor the runs of two
// documents of one window.
std::mutex g_ResultMutex;
bool g_ResultOwed = false;    // guarded by g_ResultMutex
bool g_ResultSealed = false;  // guarded by g_ResultMutex
int g_PrintedCode = -1;       // guarded by g_ResultMutex; -1 before a line

// Requires: g_ConsoleMutex held.
void AttachLocked() {
  if (g_ConsoleTried) return;
  g_ConsoleTried = true;
  g_ConsoleAvailable = platform::StandardOutputIsOpen();
}

std::string ConsoleLine(const std::string& text) {
  std::string line = "[";
  line += platform::ProgramName();
  line += "] ";
  if (line.size() > kLineRoom) line.clear();  // a prefix that does not fit is left out
  line.append(text, 0, kLineRoom - line.size());
  line += '\n';
  return line;
}

}  // namespace

void AttachConsoleOutput() {
  std::lock_guard<std::mutex> lock(g_ConsoleMutex);
  AttachLocked();
}

void ConsolePrintf(const char* format, ...) {
  if (!IsAutoRun()) return;
  va_list args;
  va_start(args, format);
  std::string text = platform::VformatC(format, args);
  va_end(args);
  std::string line = ConsoleLine(text);

  std::lock_guard<std::mutex> lock(g_ConsoleMutex);
  if (g_TestSink) {
    *g_TestSink += line;
    return;
  }
  AttachLocked();
  if (g_ConsoleAvailable) platform::WriteStandardOutput(line);
}

std::string ResultLineText(int code) {
  switch (code) {
    case 0:
      return platform::FormatC("RESULT %d: OK - all steps are calculated", code);
    case 1:
      return platform::FormatC("RESULT %d: ERROR in .tpl file - calculation is not done", code);
    case 2:
      return platform::FormatC("RESULT %d: ERROR during calculation", code);
    default:
      return platform::FormatC("RESULT %d: STOPPED - calculation is not finished", code);
  }
}

void PrintResultLine() {
  std::lock_guard<std::mutex> lock(g_ResultMutex);
  if (g_ResultSealed) return;
  const int code = GetRunResult();
  ConsolePrintf("%s", ResultLineText(code).c_str());
  g_ResultOwed = false;
  // One process, one RESULT line: a later run's end prints none.
  g_ResultSealed = true;
  g_PrintedCode = code;
}

void OweResultLine() {
  std::lock_guard<std::mutex> lock(g_ResultMutex);
  g_ResultOwed = true;
}

int SealResultLine(int codeWhenOwed) {
  std::lock_guard<std::mutex> lock(g_ResultMutex);
  if (g_ResultOwed && !g_ResultSealed) {
    SetRunResult(codeWhenOwed);
    ConsolePrintf("%s", ResultLineText(codeWhenOwed).c_str());
  }
  g_ResultOwed = false;
  g_ResultSealed = true;
  // The exit code is the code of the line printed, whatever ran after it.
  if (g_PrintedCode >= 0) SetRunResult(g_PrintedCode);
  return GetRunResult();
}

void SetConsoleOutputForTest(std::string* sink) {
  std::lock_guard<std::mutex> lock(g_ConsoleMutex);
  g_TestSink = sink;
}

void services_internal::ResetConsole() {
  std::lock_guard<std::mutex> lock(g_ConsoleMutex);
  g_TestSink = nullptr;
  g_ConsoleTried = false;
  g_ConsoleAvailable = false;
  std::lock_guard<std::mutex> resultLock(g_ResultMutex);
  g_ResultOwed = false;
  g_ResultSealed = false;
  g_PrintedCode = -1;
}

}  // namespace kor
