#pragma once
// SolverView: the only view of a task document. It draws its background;
// its work is the commands that the main frame's actions send to the active
// view (run and steps, the editor and viewers, output switches, output
// formats, sound and melodies, batch and card switches, setup, background,
// Save As) and the settings it reads at its initial
// update and writes back after every change. In batch mode its initial
// update starts the run.

#include <QColor>
#include <QPrinter>
#include <QWidget>

#include "platform/settings_store.h"
#include "platform/status_sink.h"
#include "solver/app/external_programs.h"
#include "solver/app/solver_settings.h"
#include "solver/app/view_command_rules.h"
#include "solver/app/window/solver_document.h"
#include "solver/core/grid/mode_identity.h"

namespace kor::app {

inline constexpr const char* kTopologyWhileCalculating =
    "The topology file is written when the calculation is stopped or finished.";

// What every view shares: the stores (borrowed, they outlive the views) and
// what the command line decided.
struct ViewContext {
  platform::SettingsStore* profile = nullptr;
  platform::SettingsStore* windowsProfile = nullptr;
  bool cardSwitchGiven = false;  // "/GPU" or "/CPU": the card switch is greyed
  // Shows a message; tests record it.
  std::function<void(QWidget* parent, const QString& text)> message;
  // The program's mode (the statistics' memory estimate); null: the X-mode.
  const kor::core::ModeIdentity* identity = nullptr;
  // The choice of a program file (fileType: the dialog's entry, empty for
  // none); empty when cancelled. Tests give their own answer.
  std::function<QString(QWidget* parent, const QString& fileType)> chooseProgram;
  // Save As's choice of a name; empty when cancelled. Null: the file dialog,
  // in the task's folder with the task's name.
  std::function<QString(QWidget* parent)> chooseSaveName;
};

inline constexpr const char* kStatisticsWhileCalculating =
    "Statistics is shown when the calculation is stopped or finished.";

class SolverView final : public QWidget, public platform::FieldViewerCommand {
 public:
  // document outlives the view.
  SolverView(SolverDocument& document, ViewContext context, QWidget* parent = nullptr);
  ~SolverView() override;  // stop request, and no longer the active view

  SolverDocument& document() const { return document_; }

  // Reads the settings, loads the current step; in batch mode starts the run.
  void InitialUpdate();

  void OnRun();            // F5
  void OnRunStep();        // F8
  void OnStop();           // Alt+F5
  void OnLoadFirstStep();  // Shift+F5: stop, 1 s later the first step
  void OnLoadStep();       // Shift+F8
  void OnSkipStep();       // Ctrl+F6
  void OnBackStep();       // Alt+F6
  // When the document is idle: loads the current step and shows
  // "Step:%d;%s" in pane 0.
  void LoadCurrentStep();

  // Shift+F4: dialog 101 for the loaded step; "Prev." and "Next" move the
  // step, load it and show the dialog again.
  void OnStatistics();
  // The external programs: start one on its file; when that fails, its
  // message, then its choice.
  void OnEdit() { StartOrChoose(ExternalProgram::kEditor); }  // Alt+F7
  void OnOutput() { StartOrChoose(ExternalProgram::kSignalViewer); }
  void OnFieldAndTopology() { StartOrChoose(ExternalProgram::kFieldViewer); }
  void OnSmatrix() { StartOrChoose(ExternalProgram::kSmatrixViewer); }
  void OnDirectionalPattern() { StartOrChoose(ExternalProgram::kPatternViewer); }
  // The choice dialogs: OK stores the full path and saves the settings.
  void OnEditorChoice() { ChooseProgram(ExternalProgram::kEditor); }
  void OnSignalViewerChoice() { ChooseProgram(ExternalProgram::kSignalViewer); }
  void OnFieldViewerChoice() { ChooseProgram(ExternalProgram::kFieldViewer); }
  void OnSmatrixViewerChoice() { ChooseProgram(ExternalProgram::kSmatrixViewer); }
  void OnPatternViewerChoice() { ChooseProgram(ExternalProgram::kPatternViewer); }

  void OnFormatOutputDataFile();  // dialog 103, then the settings saved
  void OnMelody();                // the "Sound Effects" sheet, then the settings saved

  void OnTopology();     // F4
  void OnFieldOutput();  // Ctrl+F4
  void OnSynchronization();
  void OnExportPattern();
  void OnSound();
  void OnAutoRun();
  void OnComputeOnGpu();
  void OnSetup();  // ReadSetupData
  void OnBackground();
  void OnSaveAs();  // a copy that fails says why; the document keeps its file
  void OnPrint();
  void OnPrintPreview();
  // The view's drawing on a printer page (or any device): its background.
  void PrintTo(QPaintDevice& page);

  // The program names from the Windows profile file (not saved).
  void ReadSetupData();
  // Writes the whole settings section.
  void SaveSettings();

  DocumentStates States() const;

  // "D" mode, once per process, on the GUI thread (the services hold the
  // active view meanwhile): the field viewer started; a failure's message
  // and choice come afterwards, so that the view may go meanwhile.
  void RunFieldAndTopologyCommand() override;

  QColor background() const;
  void SetBackground(const QColor& colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowStepStatus();
  // Stored formats the initial update did not keep: in status pane 0 and,
  // in batch mode, on the console.
  void ReportRefusedFormats(const std::vector<std::string>& refusals);
  bool StartWorker(void (CSolvix_HDoc::*start)());
  void Message(const QString& text);
  void Warn(const QString& text);  // a failure's message
  void StartOrChoose(ExternalProgram program);
  // The document operation of program; non-zero when it was started.
  int StartExternal(ExternalProgram program);
  void ChooseProgram(ExternalProgram program);
  void ReportStartFailure(ExternalProgram program);
  // The dialogs' messages go where the view's go.
  std::function<void(const QString&)> DialogMessages();

  SolverDocument& document_;
  ViewContext context_;
  std::uint32_t background_ = 0;  // 0x00BBGGRR as stored
  bool viewBusy_ = false;         // re-entry guard of the GUI thread
  // "D" mode: the synchronisation stored before the mode switched it on
  // (saved in its place); -1 otherwise.
  int viewerModeStoredSync_ = -1;
};

}  // namespace kor::app
