#pragma once
// COrnavuView: the view of a field document in its child window. The
// controller holds the settings, the scene and the commands; this widget
// draws the scene into its OpenGL widget (or the "Error : %s" screen),
// turns mouse messages into the controller's, runs the 50 ms hand-off
// timer that updates every view of the document, and owns the level
// dialog and the runs of the "Parameters" sheet.
//
// The OpenGL widget is a child made only where OpenGL contexts can be
// created: Qt cannot compose one on a platform without OpenGL (it crashes
// flushing the window). There the scene is not drawn, and commands,
// dialogs, status texts and the error screen still work.

#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "field_viewer/control/ornavu_view_controller.h"
#include "field_viewer/shell/color_level_dialog.h"
#include "field_viewer/shell/field_document.h"

namespace kor {

class CKORDialogPropet;

class CKORDialogPropet;

// The OpenGL surface of a view: it draws with the function given and
// leaves mouse messages to the view.
class FieldGLWidget : public QOpenGLWidget {
 public:
  FieldGLWidget(std::function<void()> paint, QWidget* parent);

 protected:
  void initializeGL() override;
  void paintGL() override { paint_(); }

 private:
  std::function<void()> paint_;
};

class COrnavuView : public QWidget, public ViewHost {
 public:
  // document and profile are borrowed and outlive the view; setPane writes
  // a status pane (0 or 1) and may be empty.
  COrnavuView(FieldDocument& document, platform::SettingsStore& profile,
              std::function<void(int, const QString&)> setPane, QWidget* parent = nullptr);
  ~COrnavuView() override;

  OrnavuViewController& controller() { return controller_; }
  FieldDocument& document() { return document_; }
  // Runs a command of the View menu and tells the menus.
  void Execute(int id);
  // Called after every command, so menus and buttons show the check marks.
  void SetStateChanged(std::function<void()> changed) { stateChanged_ = std::move(changed); }

  // The open level dialog, or null.
  CColorLevelDlg* levelDialog() const { return levelDialog_; }
  // The level dialog's OK (1) or Cancel/Close (2): its window goes.
  void LevelDialogEnded(int how);

  // The sheet in two halves, so a test can work the open sheet: Begin
  // fills and shows it, Finish takes the values on OK and stores the page.
  CKORDialogPropet& BeginParametersSheet();
  void FinishParametersSheet(bool ok);
  // A page's Apply: 0 Place, 1 Topology, 2 Eps, 3 Field.
  void ApplySheetPage(int page);

  // The time text of the frame this view built last (pane 1 shows the
  // active view's).
  const QString& timeText() const { return timeText_; }
  // Writes this view's texts into both panes (when its window becomes the
  // active one).
  void ShowStatusTexts();

  // The picture as the window shows it (read back from the frame buffer).
  QImage Picture();
  // File Print and Print Preview: the picture, as large as the page
  // allows with its proportions kept.
  void OnPrint();
  void OnPrintPreview();
  void PrintTo(QPaintDevice& page);

  // One tick of the hand-off timer.
  void Tick();

  // ViewHost.
  void Redraw() override;
  void RedrawNow() override;
  void SetWindowStatus(const std::string& text) override;
  void SetTimeStatus(const std::string& text) override;
  void LevelValuesChanged() override;
  void OpenLevelDialog() override;
  void RunParametersSheet() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void PaintGL();
  // Only the view of the active child window writes the panes; a view
  // outside any MDI area always does.
  bool WritesPanes() const;
  void PaintErrorScreen(QPainter& painter, QWidget& device);
  int64_t NowMs() const { return clock_.elapsed(); }

  FieldDocument& document_;
  std::function<void(int, const QString&)> setPane_;
  OrnavuViewController controller_;
  FieldGLWidget* gl_ = nullptr;
  QPointer<CColorLevelDlg> levelDialog_;
  std::function<void()> stateChanged_;
  QString timeText_;
  QString windowText_;
  QTimer timer_;
  QElapsedTimer clock_;
};

}  // namespace kor
