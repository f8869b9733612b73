#pragma once
// PlotView: the window of one graph-list document. It keeps the plot state
// (the working copies of the document's ranges, types and flags), reloads
// the document on the worker while the user-interface thread waits
// modally, recomputes the patterns after X-range changes, carries out the
// commands, the rubber band, the cursor read-out and the clicks, and
// reloads when a watched file changes (tested every 10 s). Settings of its
// own live in the profile section "#KORGROTS".

#include <QAbstractScrollArea>
#include <QImage>
#include <QPrinter>
#include <QTimer>
#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "plot_framework/lists/graph_list_document.h"
#include "plot_framework/plot/plot_flavour.h"
#include "plot_framework/plot/plot_state.h"
#include "plot_framework/plot/range_commands.h"
#include "plot_framework/plot/view_graph_points.h"
#include "plot_framework/plot_view/himetric_mapping.h"
#include "plot_framework/plot_view/plot_commands.h"
#include "plot_framework/plot_view/plot_renderer.h"
#include "plot_framework/plot_view/reload_wait.h"
#include "plot_framework/plot_view/reload_worker.h"

namespace kor {

inline constexpr const char* kViewSettingsSection = "#KORGROTS";
inline constexpr int kFileTimerMs = 10000;

class PlotView;

struct PlotViewHooks {
  // Status pane texts: 0 the cursor read-out, 1 the Y type and frequency.
  std::function<void(int pane, const QString& text)> status;
  // What a pane shows now (the panes are shared by the windows).
  std::function<QString(int pane)> statusShown;
  // The document's list took another path (a data file became a list, or
  // Save As).
  std::function<void(const std::string& path)> pathChanged;
  // The list's dialogs (Characteristics, Viewport, graph styles, To
  // S-matrix), which the program plugs in; a right click asks for the
  // Viewport dialog inside the plot and for Characteristics outside.
  std::function<void(PlotView& view, PlotCommand dialog)> dialog;
  // The window ends holding changes its list never took and the user did
  // not drop (a signal's end asks nothing).
  std::function<void(const std::string& list)> changesLost;
};

class PlotView : public QAbstractScrollArea {
 public:
  // document and profile are borrowed and outlive the view.
  PlotView(GraphListDocument& document, PlotFlavour flavour, ProfileStore& profile,
           PlotViewHooks hooks, std::unique_ptr<ReloadWaiter> waiter, QWidget* parent = nullptr);
  ~PlotView() override;

  // Settings of the document and the profile, the first reload, the timer.
  void InitialUpdate();
  void ExecuteCommand(PlotCommand command);

  // Full reload on the worker; returns when it is adopted (false when none
  // started: data ready, or a worker of any view running).
  bool StartCalculation();
  // Patterns over the current X range, on this thread; nothing while busy.
  void RecomputeRange();
  // Plotted values and logical points anew, then a redraw.
  void Rescale();
  // The 10-second test of the watched files' times.
  void OnFileTimer();
  void SaveViewSettings();
  // The flavour takes the document's parameters anew (after the list's
  // settings changed outside the view, as in the Viewport dialog).
  void FollowParameters();
  // The label formats and the marker scale, as the Viewport dialog leaves them.
  void SaveLabelSettings();
  // What a command or dialog changed of what the view shows (marker flag
  // and its thinning, axis types; an axis's range with its automatic flag)
  // into the document's list, before the list is saved; the view writes no
  // other key, so keys another program wrote stay.
  void CopyChangesToDocument(const PlotState& before);
  // Saves the list. When another program or window wrote it since it was
  // read, it is read again first (keys the view changed stay; reapply, when
  // given, puts changes of the graphs back onto the graphs read) and then
  // saved. A failed save leaves the plot and is said once in the status
  // bar; the changes stay shown and are put back and saved at the next
  // reload that reads the list (a list removed or half-written is read by
  // the file check when it is back).
  void SaveList(const std::function<void()>& reapply = {});
  // A save that commands asked for and that waits for the events queued
  // behind them (keys held down), so that they fold into one: now.
  void FlushSave();
  bool saveDue() const { return saveDue_; }
  // The window keeps changes that a save gave up on (the list gone, no list
  // for a moment, not writable) until a save or Save As takes them.
  bool HoldsUnsavedChanges() const { return unsaved_; }
  // Before the window closes: a save that is due, or one given up on, is
  // tried now (the list may be back before the file check saw it).
  void SaveBeforeClose();
  // The user chose to close without them: the changes are not saved, nor
  // said lost at the end.
  void DiscardUnsavedChanges();
  // The list read again when another program wrote it since it was read or
  // written; true when it was.
  bool CatchUpWithList();

  // What a drawing now shows; the document's font height 0 is settled first.
  PlotPicture Picture();
  // The plot of a size in pixels at a resolution, as the window draws it
  // without scrolling.
  QImage RenderImage(QSize size, double dotsPerInch = 96.0);
  // The plot on the printer's page at its true size (0.01 mm a unit).
  void PrintTo(QPrinter& printer);

  PlotState& state() { return state_; }
  const PlotFlavour& flavour() const { return flavour_; }
  GraphListDocument& document() { return document_; }
  bool dataReady() const { return dataReady_ != 0; }
  std::time_t calcStartTime() const { return calcStartTime_; }
  const std::vector<ViewGraphPoints>& graphPoints() const { return graphPoints_; }
  const std::vector<DrawnGraphPoints>& drawnPoints() const { return drawnPoints_; }
  const QTimer& fileTimer() const { return fileTimer_; }
  HimetricMapping Mapping() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::span<GraphRecord> Graphs();
  void FinishCalculation();
  // The reloaded document shown: new buffers, values and logical points.
  void ShowReloadedDocument(const std::string& previousPath);
  void RunDialog(PlotCommand dialog);
  void TransformAndBuild();
  // A text font of height 0 takes the widget's font's height, once.
  void SettleFontHeight();
  void TakeFromDocument();
  void ReadViewSettings();
  // After a range command: copy, save, recompute when asked, rescale.
  void FollowRangeCommand(RangeFollowUp followUp, const PlotState& before);
  // The save of a command, after the events queued behind it.
  void RequestSave();
  void ReloadAndRescale();
  // The document's save error in the status bar, once while it lasts.
  void ReportSaveError();
  // After a reload or range change: why a file kept beside the data could
  // not be written, in the status bar (taken away once it was written).
  void ReportFileFailure();
  // The pane's save error of this window goes (saved, or the window ends).
  void WithdrawSaveError();
  // The save of a window that ends; true unless the changes are lost.
  bool SaveAtEnd();
  // The graph lines the reload read only in part, once while they last.
  void ReportPartlyReadLines();
  void FitToWindow();
  void ShowTypeStatus();
  void ShowCursorStatus();
  // The read-out of the plot point at (logical).
  void ReadCursorAt(QPoint at);
  void InvalidateLogicalRect(const LogicalRect& rect);
  void UpdateScrollBars();
  void ChooseColor(ColorRef& color);
  void ChooseFont();
  void ChooseEditor();
  void OpenEditor();
  void AddCharacteristics();
  void SaveAs();
  void Print(bool preview);

  GraphListDocument& document_;
  PlotFlavour flavour_;
  ProfileStore& profile_;
  PlotViewHooks hooks_;
  std::unique_ptr<ReloadWaiter> waiter_;
  ReloadWorker worker_;
  PlotState state_;
  int dataReady_ = 0;
  bool ending_ = false;  // the destructor runs: a finished reload is dropped
  std::time_t calcStartTime_ = 0;
  std::vector<ViewGraphPoints> graphPoints_;
  std::vector<DrawnGraphPoints> drawnPoints_;
  std::vector<int> markerCounts_;
  // The plot point of the last cursor read-out and the axis types it was
  // shown in: a change of type shows it anew in the new units.
  QPoint cursorAt_;
  int cursorXType_ = -1;
  int cursorYType_ = -1;
  QTimer fileTimer_;
  QTimer finishPoll_;
  QTimer saveTimer_;
  bool saveDue_ = false;
  // Dialogs open over the view: the file check waits, as a reload under a
  // list's dialog would be undone by what the dialog applies, and a reload's
  // wait window over the print dialog would take its keys.
  int listDialogs_ = 0;
  std::string reportedSaveError_;
  std::string reportedFileFailure_;
  std::string reportedPartlyRead_;
  // The last save gave up (the list gone, no list for a moment, not
  // writable): the view keeps showing what the user changed, and the next
  // reload that reads the list puts it back and saves. graphEdits_ puts
  // the graphs' edits not saved yet onto the graphs read.
  bool unsaved_ = false;
  std::function<void()> graphEdits_;
};

}  // namespace kor
