#include "solver/app/window/solver_view.h"

#include <QPainter>
#include <QTimer>

#include "foundation/services/solver_services.h"
#include "platform/c_locale.h"

namespace kor::app {

SolverView::SolverView(SolverDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

SolverView::~SolverView() {
  OnStop();
  kor::SetActiveView(nullptr);
}

void SolverView::InitialUpdate() {
  LoadCurrentStep();
  if (kor::IsAutoRun()) {
    // "D": the view and the synchronisation are ready before the first frame is written.
    if (kor::IsViewerSyncMode()) kor::SetActiveView(this);
    OnRun();
  }
}

void SolverView::ShowStepStatus() {
  CSolvix_HDoc& doc = document_.runControl();
  kor::SetStatusPane0(
      platform::FormatC("Step:%d;%s", doc.GetCurrentStep(), doc.GetSolverMessage().c_str()));
}

bool SolverView::StartWorker(void (CSolvix_HDoc::*start)()) {
  CSolvix_HDoc& doc = document_.runControl();
  if (viewBusy_ || doc.IsBusy()) return false;
  viewBusy_ = true;
  (doc.*start)();
  viewBusy_ = false;
  return true;
}

void SolverView::OnRun() {
  if (StartWorker(&CSolvix_HDoc::StartRunAll)) ShowStepStatus();
}

void SolverView::OnRunStep() {
  if (document_.runControl().IsCalculating()) return;
  StartWorker(&CSolvix_HDoc::StartRunStep);
}

void SolverView::OnStop() {
  document_.runControl().ClearBusy();
  viewBusy_ = false;
}

void SolverView::LoadCurrentStep() {
  CSolvix_HDoc& doc = document_.runControl();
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
    document_.runControl().FirstStep();
    LoadCurrentStep();
  });
}

void SolverView::OnLoadStep() {
  OnStop();
  LoadCurrentStep();
}

void SolverView::OnSkipStep() {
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

DocumentStates SolverView::States() const {
  CSolvix_HDoc& doc = document_.runControl();
  DocumentStates states;
  states.busy = doc.IsBusy();
  states.calculating = doc.IsCalculating();
  states.autoRun = kor::IsAutoRun();
  states.gpuRequested = kor::IsGpuRequested();
  return states;
}

void SolverView::SetBackground(const QColor& colour) {
  background_ = colour;
  update();
}

void SolverView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
}

}  // namespace kor::app
