/*
 * Paints a background-filled view for one SolverDocument and carries out the solver commands on
 * it: run, step and stop control, the external editor and viewers, output switches, settings
 * dialogs, save-as and printing. Runs go through StartWorker, and step data through
 * LoadCurrentStep, which refuse while the run control or the view is busy. The step-loading
 * commands call OnStop first. Settings come from the profiles in context_, and most changes end
 * with SaveSettings. States gives SolverCommands the flags its update rules read.
 */
#include "solver/app/window/solver_view.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

#include "foundation/services/solver_services.h"
#include "platform/c_locale.h"
#include "platform/opencl_devices.h"
#include "platform/ui/color_ref.h"
#include "platform/ui/print_dialog.h"
#include "solver/app/dialogs/output_format_dialog.h"
#include "solver/app/dialogs/sound_effects_sheet.h"
#include "solver/app/dialogs/statistics_dialog.h"
#include "solver/app/task_file_copy.h"
#include "solver/core/card/gpu_check.h"

namespace kor::app {

SolverView::SolverView(SolverDocument& document, ViewContext context, QWidget* parent)
    : QWidget(parent), document_(document), context_(std::move(context)) {
  // paintEvent fills every pixel, so Qt need not clear behind the view.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // "D" mode: after a field frame the calculation asks for the field viewer;
  // the services start it from the active view, once per process.
  document_.host().SetFieldViewerStarter([] { kor::StartSyncFieldsViewerOnce(); });
}

SolverView::~SolverView() {
  // Cleared first, so a queued viewer request that lands after this view is gone does nothing.
  document_.host().SetFieldViewerStarter(nullptr);
  // Destroying the view asks its document's run to stop; it does not wait.
  OnStop();
  kor::SetActiveView(nullptr);
}

void SolverView::InitialUpdate() {
  document_.runControl().SetUntitledName(document_.Title().toStdString());
  ReadSetupData();
  ApplyStoredProgramNames(*context_.profile, document_.programs);
  // stored is seeded with the record's flags before ReadStoredViewValues fills it, and the result
  // is written back to the record.
  ViewSettings stored;
  stored.syncFlag = document_.output().GetSynchronisation();
  stored.fieldOutputFlag = document_.output().GetFieldOutput();
  stored.soundFlag = document_.output().GetSound();
  ReadStoredViewValues(*context_.profile, stored);
  background_ = stored.backgroundColor;
  document_.output().SetSynchronisation(stored.syncFlag);
  document_.output().SetFieldOutput(stored.fieldOutputFlag);
  document_.output().SetSound(stored.soundFlag);
  kor::DetectSoundSupport();
  LoadCurrentStep();
  // Reported after LoadCurrentStep, so the refusals, not the step status, are what pane 0 is left
  // showing.
  ReportRefusedFormats(stored.refusedFormats);
  if (kor::IsViewerSyncMode()) {
    ReadSetupData();  // the Windows profile file's names win over the profile's
    SaveSettings();
    document_.output().SetFieldOutput(1);
  }
  if (kor::IsAutoRun()) {
    // "D": the view and the synchronisation are ready before the first frame is written.
    if (kor::IsViewerSyncMode()) {
      kor::SetActiveView(this);
      // On for "D"'s own viewer only: the user's stored value is kept.
      viewerModeStoredSync_ = document_.output().GetSynchronisation();
      document_.output().SetSynchronisation(1);
    }
    // OnRun goes through StartWorker, so nothing starts if the run control is already busy.
    OnRun();
  }
  SaveSettings();
}

void SolverView::ReportRefusedFormats(const std::vector<std::string>& refusals) {
  if (refusals.empty()) return;
  std::string text;
  for (const std::string& refusal : refusals) {
    kor::ConsolePrintf("WARNING: %s", refusal.c_str());  // a batch run's console only
    // Refusals "a" and "b" give the pane text "a. b.".
    text += (text.empty() ? "" : " ") + refusal + ".";
  }
  kor::SetStatusPane0(text);
}

void SolverView::ReadSetupData() {
  document_.programs = kor::app::ReadSetupData(*context_.windowsProfile, document_.programs);
}

void SolverView::SaveSettings() {
  ViewSettings settings;
  settings.programs = document_.programs;
  settings.backgroundColor = background_;
  // While "D" mode holds the user's sync value (zero or more), that value is saved instead of the
  // forced 1; a negative value means none is held.
  settings.syncFlag =
      viewerModeStoredSync_ >= 0 ? viewerModeStoredSync_ : document_.output().GetSynchronisation();
  settings.fieldOutputFlag = document_.output().GetFieldOutput();
  settings.soundFlag = document_.output().GetSound();
  SaveViewSettings(*context_.profile, settings);
}

void SolverView::ShowStepStatus() {
  CSolvix_HDoc& doc = document_.runControl();
  kor::SetStatusPane0(
      platform::FormatC("Step:%d;%s", doc.GetCurrentStep(), doc.GetSolverMessage().c_str()));
}

bool SolverView::StartWorker(void (CSolvix_HDoc::*start)()) {
  CSolvix_HDoc& doc = document_.runControl();
  // Refused while the view is mid-start or the run control is busy; false leaves OnRun's pane 0
  // untouched.
  if (viewBusy_ || doc.IsBusy()) return false;
  viewBusy_ = true;
  // The settings are taken before the start call, which may begin a worker.
  document_.TakeCurrentOutputSettings();
  (doc.*start)();
  // viewBusy_ covers only the start call, not the worker's run.
  viewBusy_ = false;
  return true;
}

void SolverView::OnRun() {
  if (StartWorker(&CSolvix_HDoc::StartRunAll)) ShowStepStatus();
}

void SolverView::OnRunStep() {
  // Not during a calculation; StartWorker checks only the busy flags.
  if (document_.runControl().IsCalculating()) return;
  StartWorker(&CSolvix_HDoc::StartRunStep);
}

void SolverView::OnStop() {
  // Stop only asks and never waits. Clearing viewBusy_ lets the view take commands again.
  StopRuns({&document_.runControl()});
  viewBusy_ = false;
}

void SolverView::LoadCurrentStep() {
  CSolvix_HDoc& doc = document_.runControl();
  // Refused while anything runs, so the step data is not read under a calculation.
  if (doc.IsBusy() || doc.IsCalculating() || viewBusy_) return;
  viewBusy_ = true;
  doc.ReadStepData();
  ShowStepStatus();
  viewBusy_ = false;
}

void SolverView::OnLoadFirstStep() {
  OnStop();
  // The worker that is ending gets a second; the window stays responsive meanwhile.
  QTimer::singleShot(1000, this, [this] {
    // If the worker is still busy after the second, LoadCurrentStep refuses, and only FirstStep
    // has taken effect.
    document_.runControl().FirstStep();
    LoadCurrentStep();
  });
}

void SolverView::OnLoadStep() {
  // No delay here: if the stopped worker still runs, LoadCurrentStep refuses and nothing is read.
  OnStop();
  LoadCurrentStep();
}

void SolverView::OnSkipStep() {
  // Skip and Back are ignored during a calculation rather than stopping it.
  if (document_.runControl().IsCalculating()) return;
  OnStop();
  document_.runControl().SkipStep();
  LoadCurrentStep();
}

void SolverView::OnBackStep() {
  if (document_.runControl().IsCalculating()) return;
  OnStop();
  document_.runControl().BackStep();
  LoadCurrentStep();
}

void SolverView::Message(const QString& text) {
  // context_.message replaces the message boxes when set, for both Message and Warn.
  if (context_.message)
    context_.message(this, text);
  else
    QMessageBox::information(this, QString(), text);
}

void SolverView::Warn(const QString& text) {
  if (context_.message)
    context_.message(this, text);
  else
    QMessageBox::warning(this, QString(), text);
}

void SolverView::OnStatistics() {
  CSolvix_HDoc& doc = document_.runControl();
  if (doc.IsCalculating()) {
    Message(QString::fromUtf8(kStatisticsWhileCalculating));
    return;
  }
  const kor::core::ModeIdentity& mode =
      context_.identity ? *context_.identity : kor::core::kXModeIdentity;
  // Each Back or Skip in the dialog moves the step, reloads it and reopens the dialog with fresh
  // data; rejecting it or a zero navigation ends the loop.
  while (true) {
    kor::core::StepCalculation& solver = doc.GetSolver();
    CKorDialogStatistics dialog(mode, this);
    dialog.data().SetStep(doc.GetCurrentStep(), doc.GetSolverMessage(), solver.GetParam(),
                          solver.GetTopology(), solver.GetOutput(), &solver.TimeLog());
    dialog.ComputeDisplayValues();
    if (dialog.exec() != QDialog::Accepted || dialog.navigation() == 0) return;
    if (dialog.navigation() < 0)
      doc.BackStep();
    else
      doc.SkipStep();
    doc.ReadStepData();
    ShowStepStatus();
  }
}

int SolverView::StartExternal(ExternalProgram program) {
  CSolvix_HDoc& doc = document_.runControl();
  const std::string& name = NameOf(document_.programs, program);
  switch (program) {
    case ExternalProgram::kEditor:
      return doc.OpenInEditor(name);
    case ExternalProgram::kSignalViewer:
      return doc.OpenSignalViewer(name);
    case ExternalProgram::kFieldViewer:
      return doc.OpenFieldsViewer(name);
    case ExternalProgram::kSmatrixViewer:
      return doc.OpenSmatrixViewer(name);
    case ExternalProgram::kPatternViewer:
      return doc.OpenPatternViewer(name);
  }
  // 0 counts as a failed start.
  return 0;
}

void SolverView::ReportStartFailure(ExternalProgram program) {
  Message(QString::fromUtf8(TextsOf(program).startFailed));
  // After a failed start the user may pick another program for it.
  ChooseProgram(program);
}

void SolverView::StartOrChoose(ExternalProgram program) {
  // A zero result means the start failed.
  if (!StartExternal(program)) ReportStartFailure(program);
}

void SolverView::RunFieldAndTopologyCommand() {
  if (!StartExternal(ExternalProgram::kFieldViewer))
    QTimer::singleShot(0, this, [this] { ReportStartFailure(ExternalProgram::kFieldViewer); });
}

void SolverView::ChooseProgram(ExternalProgram program) {
  const char* type = TextsOf(program).fileType;
  // A null type gives an empty string and so the "All files" filter.
  const QString fileType = type ? QString::fromUtf8(type) : QString();
  QString chosen;
  if (context_.chooseProgram) {
    chosen = context_.chooseProgram(this, fileType);
  } else {
    // Linux programs have no ending: every file is shown.
    const QString filter =
        fileType.isEmpty() ? QStringLiteral("All files (*)") : fileType + QStringLiteral(" (*)");
    chosen = QFileDialog::getOpenFileName(this, QString(), QString(), filter);
  }
  // Cancel leaves the name and the settings untouched.
  if (chosen.isEmpty()) return;
  NameOf(document_.programs, program) = chosen.toStdString();
  SaveSettings();
}

MessageFunction SolverView::DialogMessages() {
  // Without a custom message function the dialogs show message boxes parented to this view.
  if (!context_.message) return MessageBoxFunction(this);
  return [this](const QString& text) { context_.message(this, text); };
}

void SolverView::OnFormatOutputDataFile() {
  RunOutputFormatDialog(
      this, [this] { SaveSettings(); }, DialogMessages());
}

void SolverView::OnMelody() {
  RunMelodyDialog(
      this, [this] { SaveSettings(); }, DialogMessages());
}

void SolverView::OnTopology() {
  if (document_.runControl().IsCalculating()) {
    Message(QString::fromUtf8(kTopologyWhileCalculating));
    return;
  }
  // Only topology output is blocked mid-calculation; the field, sync and sound switches are not.
  document_.runControl().GetSolver().ToggleTopologyOutput();
  SaveSettings();
}

void SolverView::OnFieldOutput() {
  document_.ToggleFieldOutput();
  SaveSettings();
}

void SolverView::OnSynchronization() {
  viewerModeStoredSync_ = -1;  // the user's own choice from now on
  document_.ToggleSync();
  SaveSettings();
}

void SolverView::OnExportPattern() {
  document_.runControl().GetSolver().ExportPattern();
}

void SolverView::OnSound() {
  document_.ToggleSound();
  SaveSettings();
}

void SolverView::OnAutoRun() {
  kor::ToggleAutoRun();
}

void SolverView::OnComputeOnGpu() {
  // Turning off needs no check. Turning on first checks the chosen card and device type, and a
  // failed check leaves the setting and the profile as they were.
  if (kor::IsGpuRequested()) {
    kor::SetGpuEnvironment(0);
    platform::WriteSettingInt(*context_.profile, kSolverConfigSection, "ComputeGPU", 0);
    return;
  }
  std::string message;
  if (!kor::core::CheckGpuForCalculation(kor::GetGpuCardIndex(),
                                         platform::ClDeviceTypeFromEnvironment(), message)) {
    QMessageBox::warning(this, QString(), QString::fromStdString(message));
    return;
  }
  kor::SetGpuEnvironment(1);
  platform::WriteSettingInt(*context_.profile, kSolverConfigSection, "ComputeGPU", 1);
}

void SolverView::OnSetup() {
  ReadSetupData();
}

void SolverView::OnBackground() {
  const QColor chosen = QColorDialog::getColor(background(), this);
  // Cancel gives an invalid colour, and the old colour stays.
  if (!chosen.isValid()) return;
  SetBackground(chosen);
  SaveSettings();
}

void SolverView::OnSaveAs() {
  // The dialog opens in the task's folder with the task's name to start from.
  const QString target =
      context_.chooseSaveName
          ? context_.chooseSaveName(this)
          : QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(document_.path()),
                                         QStringLiteral("*.tpl"), nullptr);
  if (target.isEmpty()) return;
  std::string path = target.toStdString();
  // "task" becomes "task.tpl", while "task.dat" is kept as given.
  if (QFileInfo(target).suffix().isEmpty()) path += ".tpl";
  // A failure keeps the old path.
  std::string failure;
  // The task file is copied from the old path before the document takes the new one.
  if (CopyTaskFile(document_.path(), path, &failure))
    document_.SetTaskPath(path);
  else
    Warn(QString::fromStdString("Can't write file:\n" + path + ": " + failure));
}

void SolverView::OnPrint() {
  QPrinter printer;
  platform::ui::ExecPrintDialog(this, printer, [this](QPrinter& target) { PrintTo(target); });
}

void SolverView::OnPrintPreview() {
  QPrinter printer;
  platform::ui::ExecPrintPreview(this, printer, [this](QPrinter& target) { PrintTo(target); });
}

void SolverView::PrintTo(QPaintDevice& page) {
  QPainter painter(&page);
  // Printing draws only the background colour over the page's viewport.
  painter.fillRect(painter.viewport(), background());
}

// Read by SolverCommands::Update on each refresh; every call reads the run control and output
// record afresh.
DocumentStates SolverView::States() const {
  CSolvix_HDoc& doc = document_.runControl();
  CKorVXH_IndanOutput& output = document_.output();
  DocumentStates states;
  states.busy = doc.IsBusy();
  states.calculating = doc.IsCalculating();
  states.fieldOutput = output.GetFieldOutput();
  states.topologyOutput = output.GetTopologyOutput();
  states.sync = output.GetSynchronisation();
  states.sound = output.GetSound();
  states.fieldIntegrationActive = output.GetFieldIntegrated()->IsActive();
  states.autoRun = kor::IsAutoRun();
  states.cardSwitchGiven = context_.cardSwitchGiven;
  states.gpuRequested = kor::IsGpuRequested();
  return states;
}

QColor SolverView::background() const {
  return platform::ui::ToQColor(background_);
}

void SolverView::SetBackground(const QColor& colour) {
  // update() schedules a repaint with the new colour.
  background_ = platform::ui::FromQColor(colour);
  update();
}

void SolverView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background());
}

}  // namespace kor::app
