#pragma once
// Solver services: free functions over the process-wide state that the
// solver application, the task model and the calculation objects share:
// batch flags, result code and last-run message, status-bar panes, console
// lines of a batch run, the six output number formats, the two melodies, the
// KOR_GPU value and the point-in-triangle test of polygon blocks.
//
// Flags are atomics; values that the user interface changes while
// calculation threads read them (formats, melodies, KOR_GPU, the last-run
// message) sit behind one mutex and are handed out as copies.

#include <string>
#include <vector>

#include "platform/status_sink.h"

// ---- Status bar -----------------------------------------------------------
// Pane 0: run messages, errors, warnings; pane 1: progress and model;
// pane 2: output flags. Nothing happens while no main frame is registered.
void SetMainFrame(platform::StatusSink* frame);  // null unregisters
void SetStatusPane0(const std::string& text);    // and redraws the window
void SetStatusPane1(const std::string& text);
void SetStatusPane0Text(const char* text);
void SetStatusPane1Text(const char* text);
void ShowModelText();  // pane 1: "Model: Double"
void ShowOutputFlags(int topology, int field, int sync);
std::string GetModelName();  // "Double Advanced"
// Pane 2 text that ShowOutputFlags shows (for tests and the headless runner).
std::string OutputFlagsText(int topology, int field, int sync);

// ---- Console (batch runs only) --------------------------------------------
void AttachConsoleOutput();
// One line "[program] text" + line end, only in batch mode.
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintResultLine();
// The RESULT line text for a code (without prefix and line end).
std::string ResultLineText(int code);
// Redirects console lines (tests); null restores standard output.
void SetConsoleOutputForTest(std::string* sink);

// ---- Command line and flags -------------------------------------------------
// Switches are recognised per argument (an absolute path is a file).
void ParseBatchSwitches(const std::vector<std::string>& args);
int HasTimeSwitch(const std::vector<std::string>& args);
// Keeps the process's arguments (program name first) for HasGpuCpuSwitch.
void SetProcessArguments(int argc, const char* const* argv);
int HasGpuCpuSwitch();
int HasGpuCpuSwitch(const std::vector<std::string>& args);

int IsAutoRun();
void SetAutoRun();
void ClearAutoRun();
void ToggleAutoRun();
int IsBatchCloseAlways();
void SetBatchCloseAlways();
int IsViewerSyncMode();
void SetViewerSyncMode();
void ClearViewerSyncMode();
int IsTimeReportOn();
void SetTimeReport();
void ClearTimeReport();

// ---- Run result and message ---------------------------------------------------
void SetRunResult(int code);
int GetRunResult();
constexpr int kMaxLastRunMessage = 1023;
void SetLastRunMessage(const char* text);  // at most 1023 characters; null = empty
std::string GetLastRunMessage();

// ---- Windows and processes ---------------------------------------------------
struct ViewerProcessInfo {
  int processId = 0;
  int processHandle = -1;  // pidfd, -1 when none
};
void SetActiveView(platform::FieldViewerCommand* view);  // null clears
void SetMainWindowHandle(platform::MainWindowHandle* window);
void SetClosing();
int IsClosing();
void PostCloseToMainWindow();
void StoreViewerProcess(const ViewerProcessInfo& info);
ViewerProcessInfo GetViewerProcess();

// The one call of the engine into the application: in "D" mode, run the
// active view's "Field and topology" command the first time only.
void StartSyncFieldsViewerOnce();

// ---- Output formats ----------------------------------------------------------
constexpr int kMaxFormatLength = 99;
std::string GetFormatnT();
std::string GetFormatdT();
std::string GetFormatnB();
std::string GetFormatdInp();
std::string GetFormatdOut();
std::string GetFormatdOutField();
void SetFormatnT(const std::string& format);
void SetFormatdT(const std::string& format);
void SetFormatnB(const std::string& format);
void SetFormatdInp(const std::string& format);
void SetFormatdOut(const std::string& format);
void SetFormatdOutField(const std::string& format);
void ResetOutputFormats();
// kind 'i': one integer conversion; any other kind: one real conversion.
int IsValidOutputFormat(const char* format, char kind, int allowEmpty);

// ---- Melodies ----------------------------------------------------------------
constexpr int kMelodyLength = 20;
void PlayStepMelody();
void PlayFinalMelody();
void PlayMelody(const int* melody);
void BeepNote(int hertz, int milliseconds);
void DetectSoundSupport();
int IsSoundAllowed();
void GetStepMelodyNotes(int* notes12);
void GetFinalMelodyNotes(int* notes12);
void SetStepMelodyNotes(const int* notes12);
void SetFinalMelodyNotes(const int* notes12);
int GetStepMelodyInterval();
int GetFinalMelodyInterval();
void SetStepMelodyInterval(int ms);
void SetFinalMelodyInterval(int ms);
// Copies of the 20 entries of a record (0 step, 1 final).
std::vector<int> GetMelodyRecord(int record);

// ---- GPU environment -----------------------------------------------------------
void InitGpuEnvironment(int computeGpu);
void SetGpuEnvironment(int on);
int IsGpuRequested();
int GetGpuCardIndex();
// Current KOR_GPU value of the process ("" when unset).
std::string GetGpuEnvironmentValue();

// ---- Geometry ------------------------------------------------------------------
int PointInTriangle(double x1, double y1, double x2, double y2, double x3, double y3, double px,
                    double py);
