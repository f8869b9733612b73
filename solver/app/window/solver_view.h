#pragma once
// SolverView: the only view of a task document. It draws its background;
// its work is the run and step commands, which the main frame's actions
// send to the active view. In batch mode its initial update starts the run.

#include <QColor>
#include <QWidget>

#include "platform/status_sink.h"
#include "solver/app/view_command_rules.h"
#include "solver/app/window/solver_document.h"

namespace kor::app {

class SolverView final : public QWidget, public platform::FieldViewerCommand {
 public:
  // document outlives the view.
  explicit SolverView(SolverDocument& document, QWidget* parent = nullptr);
  ~SolverView() override;  // stop request, and no longer the active view

  SolverDocument& document() const { return document_; }

  // Loads the current step; in batch mode starts the run.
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

  DocumentStates States() const;

  // The field viewer is started by the external-program commands.
  void RunFieldAndTopologyCommand() override {}

  QColor background() const { return background_; }
  void SetBackground(const QColor& colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowStepStatus();
  bool StartWorker(void (CSolvix_HDoc::*start)());

  SolverDocument& document_;
  QColor background_{Qt::black};
  bool viewBusy_ = false;  // re-entry guard of the GUI thread
};

}  // namespace kor::app
