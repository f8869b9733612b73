#pragma once
// Solver services: free functions over the state that belongs to the solver
// process, not to one calculation: batch flags, result code and last-run
// message, the main frame's status-bar panes, console lines of a batch run,
// the output number formats and melodies the user edits (the defaults each
// new calculation's settings copy), the sound device and the KOR_GPU value.
// Calculations never call them: they speak through their host and read
// their settings; the application's hosts and start-up call these.
//
// Flags are atomics; values that the user interface changes while
// calculation threads read them (formats, melodies, KOR_GPU, the last-run
// message) sit behind one mutex and are handed out as copies. Every function
// may be called from any thread unless its comment says otherwise.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/note_player.h"
#include "platform/status_sink.h"

namespace kor {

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
// Pane 2: the output flags; only the pane changes, the window is not redrawn.
void SetStatusPane2(const std::string& text);

// ---- Console (batch runs only) --------------------------------------------
// Looks for the console output (standard output) once per process.
void AttachConsoleOutput();
// One line "[program] text" + LF on standard output, only in batch mode. The
// text is formatted in the C locale and cut so that the line holds at most
// 4093 bytes before its LF; a line is written with one write, so lines of
// different threads never mix.
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The RESULT line of the run result code; nothing once the line is sealed.
// It seals the line: a process prints one (a later run of another document
// of the window prints none), and its code is the exit code.
void PrintResultLine();
// A batch run (or the batch start) now owes its RESULT line: until
// PrintResultLine, SealResultLine prints one.
void OweResultLine();
// The process ends: a RESULT line still owed is printed now with
// codeWhenOwed (which becomes the result code), and none is printed after
// this. Returns the result code, the process's exit code: the code of the
// line printed.
int SealResultLine(int codeWhenOwed);
// The RESULT line text for a code (without prefix and line end).
std::string ResultLineText(int code);
// Redirects console lines (tests); null restores standard output.
void SetConsoleOutputForTest(std::string* sink);

// ---- Batch flags of the process ----------------------------------------------
// Set at start-up from the command line (and by the "AutoRun" command).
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

// In "D" mode, for the host of the window program: run the active view's
// "Field and topology" command the first time only.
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
// Reads at most kMelodyLength entries of melody and plays its notes, in one
// go, on the player that DetectSoundSupport found; nothing before it has
// found one. A player that fails ends the melody without a message.
void PlayMelody(const int* melody);
// One note on that player.
void BeepNote(int hertz, int milliseconds);
// Sound is allowed exactly when the "default" ALSA playback device opens (it
// is not played); the player is kept for the melodies.
void DetectSoundSupport();
// The same with another player (tests: ALSA's "null" device, a recording).
void DetectSoundSupport(std::shared_ptr<platform::NotePlayer> player);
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
// The process keeps its own KOR_GPU value. InitGpuEnvironment takes the
// value the program found at start-up (none when unset) and keeps its first
// 31 characters as the start-up text; when computeGpu is set and no card is
// requested yet it switches the GPU on. SetGpuEnvironment later changes the
// in-process value: read it through GetGpuEnvironmentValue /
// IsGpuRequested. Without InitGpuEnvironment the value is unset.
void InitGpuEnvironment(const std::optional<std::string>& startUpValue, int computeGpu);
// on: the start-up text when it reads as 1 or more, else "1"; off: "0".
void SetGpuEnvironment(int on);
int IsGpuRequested();  // the current value reads as an integer above 0
// The start-up text read as an integer minus 1, 0 when it reads below 1.
int GetGpuCardIndex();
// Current KOR_GPU value of the process ("" when unset).
std::string GetGpuEnvironmentValue();

// ---- Tests -----------------------------------------------------------------------
// Puts every service back to its start value (flags, result, message,
// registrations, the viewer once-flag, formats, melodies, KOR_GPU, console
// redirection). Only for tests, with no other thread using the services.
void ResetServicesForTest();

}  // namespace kor
