#pragma once
// Solver services: free functions over the process-wide state that the
// solver application, the task model and the calculation objects share:
// batch flags, result code and last-run message, status-bar panes, console
// lines of a batch run, the six output number formats, the two melodies, the
// KOR_GPU value and the point-in-triangle test of polygon blocks.
//
// Flags are atomics; values that the user interface changes while
// calculation threads read them (formats, melodies, KOR_GPU, the last-run
// message) sit behind one mutex and are handed out as copies. Every function
// may be called from any thread unless its comment says otherwise.

#include <string>
#include <vector>

#include "platform/status_sink.h"

// ---- Status bar -----------------------------------------------------------
// Pane 0: run messages, errors, warnings; pane 1: progress and model;
// pane 2: output flags. Nothing happens while no main frame is registered.
// The registered sink is borrowed; once SetMainFrame(nullptr) has returned no
// call into the old sink is running or will start, so the application
// unregisters before destroying it. Sink calls must not register again.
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
// Looks for the console output (standard output) once per process.
void AttachConsoleOutput();
// One line "[program] text" + LF on standard output, only in batch mode. The
// text is formatted in the C locale and cut so that the line holds at most
// 4093 bytes before its LF; a line is written with one write, so lines of
// different threads never mix.
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintResultLine();
// The RESULT line text for a code (without prefix and line end).
std::string ResultLineText(int code);
// Redirects console lines (tests); null restores standard output.
void SetConsoleOutputForTest(std::string* sink);

// ---- Command line and flags -------------------------------------------------
// Switches are recognised per argument: an argument is a switch when it is
// exactly a prefix character followed by a switch word (any case); any other
// argument is a file, so an absolute path such as "/home/a.tpl" is a file.
//   ParseBatchSwitches: '-', '/' or '\' with "Ar", "Arb" or "D";
//   HasTimeSwitch:      '-' or '/' with "Time";
//   HasGpuCpuSwitch:    '-' or '/' with "GPU", "CPU", or "GPU:" / "GPU="
//                       followed by a card number (not read here).
// args are the arguments without the program name.
void ParseBatchSwitches(const std::vector<std::string>& args);
int HasTimeSwitch(const std::vector<std::string>& args);
// Keeps the process's arguments (argv[0], the program name, is dropped) for
// HasGpuCpuSwitch and GetProcessArguments. Called by main at start-up; until
// then the arguments are read from /proc/self/cmdline.
void SetProcessArguments(int argc, const char* const* argv);
std::vector<std::string> GetProcessArguments();
int HasGpuCpuSwitch();  // over the process's arguments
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
// The view and the main window are borrowed like the status sink: after the
// call that clears them has returned, they are not called any more.
void SetActiveView(platform::FieldViewerCommand* view);  // null clears
void SetMainWindowHandle(platform::MainWindowHandle* window);
void SetClosing();  // set once, never cleared
int IsClosing();
// Asks the main window to close, unless the program is closing already.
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
// A record: 20 entries; a negative entry sets the note length to its absolute
// value in ms, a positive one is a note in hertz, 0 ends the melody.
constexpr int kMelodyLength = 20;
// Play when sound is allowed; they return when the melody has sounded.
void PlayStepMelody();
void PlayFinalMelody();
// Reads at most kMelodyLength entries of melody.
void PlayMelody(const int* melody);
// Plays a tone on the sound device that DetectSoundSupport found; nothing
// before DetectSoundSupport has found one.
void BeepNote(int hertz, int milliseconds);
// Sound is allowed exactly when a playback device opens (it is not played).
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
// The process keeps its own KOR_GPU value. InitGpuEnvironment reads the
// environment variable and keeps its first 31 characters as the start-up
// text; when computeGpu is set and no card is requested yet it switches the
// GPU on. It is the one place that calls setenv, which is safe only while no
// other thread exists: call it at start-up, before any calculation thread.
// SetGpuEnvironment later changes only the in-process value (the environment
// is not touched, so getenv does not see it): read it through
// GetGpuEnvironmentValue / IsGpuRequested. Without InitGpuEnvironment the
// value is taken from the environment at first use.
void InitGpuEnvironment(int computeGpu);
// on: the start-up text when it reads as 1 or more, else "1"; off: "0".
void SetGpuEnvironment(int on);
int IsGpuRequested();  // the current value reads as an integer above 0
// The start-up text read as an integer minus 1, 0 when it reads below 1.
int GetGpuCardIndex();
// Current KOR_GPU value of the process ("" when unset).
std::string GetGpuEnvironmentValue();

// ---- Geometry ------------------------------------------------------------------
// 1 when (px, py) lies inside the triangle or on its edges. A degenerate
// (zero-area) triangle holds only the points of its segment.
int PointInTriangle(double x1, double y1, double x2, double y2, double x3, double y3, double px,
                    double py);

// ---- Tests -----------------------------------------------------------------------
// Puts every service back to its start value (flags, result, message,
// registrations, the viewer once-flag, formats, melodies, KOR_GPU, console
// redirection). Only for tests, with no other thread using the services.
void ResetServicesForTest();
