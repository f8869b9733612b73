/*
 * Hosts a field view. The controller holds settings, scene and commands and calls back through
 * ViewHost, while this widget paints, routes mouse input and status texts, and owns the level
 * dialog and the Parameters sheet runs. Painting goes through a FieldGLWidget child when an OpenGL
 * context can be created; otherwise paintEvent draws only the error screen or black. Construction
 * loads settings, registers the controller's steps with the follower and starts the 50 ms timer,
 * and destruction stops the timer before leaving the follower. Status texts are cached per view
 * and written only by the active MDI child.
 */
#include "field_viewer/shell/ornavu_view.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPrinter>
#include <QVBoxLayout>
#include <cmath>

#include "field_viewer/control/view_commands.h"
#include "field_viewer/display_text.h"
#include "field_viewer/render/field_renderer.h"
#include "field_viewer/render/gl_text.h"
#include "field_viewer/scene/field_frame.h"
#include "field_viewer/shell/color_level_dialog.h"
#include "field_viewer/shell/parameters_sheet.h"
#include "platform/ui/print_dialog.h"

namespace kor {
namespace {

// Indexes passed to setPane: pane 0 holds the window text, pane 1 the frame time.
constexpr int kWindowPane = 0;
constexpr int kTimePane = 1;
// Logical units of the error screen: 0.01 mm.
constexpr double kHimetricPerInch = 2540.0;

QString ForDisplay(const std::string& text) {
  return QString::fromStdString(DisplayTextUtf8(text));
}

// The program's one sheet, made on first use and gone with the program.
CKORDialogPropet& ParametersSheet() {
  // QPointer clears itself when the sheet is deleted, so a call after aboutToQuit makes a new
  // sheet rather than using a dangling one.
  static QPointer<CKORDialogPropet> sheet;
  if (!sheet) {
    sheet = new CKORDialogPropet;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, sheet,
                     &QObject::deleteLater);
  }
  return *sheet;
}

bool OpenGLAvailable() {
  // Probed once per process by creating a throwaway context; the result is kept in the static.
  static const bool available = [] {
    QOpenGLContext context;
    return context.create();
  }();
  return available;
}

}  // namespace

FieldGLWidget::FieldGLWidget(std::function<void()> paint, QWidget* parent)
    : QOpenGLWidget(parent), paint_(std::move(paint)) {}

void FieldGLWidget::initializeGL() {
  InitContextState();
}

COrnavuView::COrnavuView(FieldDocument& document, platform::SettingsStore& profile,
                         std::function<void(int, const QString&)> setPane, QWidget* parent)
    : QWidget(parent),
      document_(document),
      setPane_(std::move(setPane)),
      controller_(document.frame(), profile, *this, logicalDpiY()) {
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills the whole rect itself, so Qt skips erasing the background.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (OpenGLAvailable()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gl_ = new FieldGLWidget([this] { PaintGL(); }, this);
    layout->addWidget(gl_);
  }
  clock_.start();
  controller_.LoadSettings();
  document_.follower().AddView(controller_.Steps(), NowMs());
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start(kFrameTimerMs);
}

COrnavuView::~COrnavuView() {
  timer_.stop();
  document_.follower().RemoveView(controller_.Steps());
  // Deleting a null pointer does nothing, so a dialog that is already closed needs no check.
  delete levelDialog_.data();
}

void COrnavuView::Redraw() {
  if (gl_)
    gl_->update();
  else
    update();
}

void COrnavuView::RedrawNow() {
  if (gl_)
    gl_->repaint();
  else
    repaint();
}

void COrnavuView::Tick() {
  document_.follower().Tick(NowMs());
}

void COrnavuView::Execute(int id) {
  controller_.Execute(id);
  if (stateChanged_) stateChanged_();
}

bool COrnavuView::WritesPanes() const {
  auto* child = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!child || !child->mdiArea()) return true;
  return child->mdiArea()->activeSubWindow() == child;
}

void COrnavuView::ShowStatusTexts() {
  if (!setPane_) return;
  setPane_(kWindowPane, windowText_);
  setPane_(kTimePane, timeText_);
}

void COrnavuView::SetWindowStatus(const std::string& text) {
  // The text is kept even when it is not written, so ShowStatusTexts can restore it when this
  // window becomes active.
  windowText_ = ForDisplay(text);
  if (setPane_ && WritesPanes()) setPane_(kWindowPane, windowText_);
}

void COrnavuView::SetTimeStatus(const std::string& text) {
  timeText_ = ForDisplay(text);
  if (setPane_ && WritesPanes()) setPane_(kTimePane, timeText_);
}

void COrnavuView::LevelValuesChanged() {
  if (levelDialog_) levelDialog_->SetLevelValues(controller_.Scene().LevelValues);
}

void COrnavuView::OpenLevelDialog() {
  // One level dialog per view: a request while it is open does nothing.
  if (levelDialog_) return;
  levelDialog_ = new CColorLevelDlg(
      controller_.Settings().ColorZField, controller_.Settings().ColorResolution,
      [this](int how) { LevelDialogEnded(how); }, this);
  // Qt::Dialog makes the child its own top-level window rather than part of the view.
  levelDialog_->setWindowFlag(Qt::Dialog);
  levelDialog_->SetLevelValues(controller_.Scene().LevelValues);
  levelDialog_->show();
}

void COrnavuView::LevelDialogEnded(int how) {
  (void)how;  // OK and Cancel alike close the window
  // deleteLater because this runs from the dialog's own callback; deleting at once would free an
  // object still on the call stack.
  if (levelDialog_) levelDialog_->deleteLater();
  levelDialog_ = nullptr;
}

CKORDialogPropet& COrnavuView::BeginParametersSheet() {
  CKORDialogPropet& sheet = ParametersSheet();
  // The sheet is shared by all views, so each run refills it from this view's settings and opens
  // on its stored page, with Apply bound to this view.
  sheet.Fill(controller_.FillPages(), controller_.Settings().PropertyPageNumber,
             [this](int page) { ApplySheetPage(page); });
  return sheet;
}

void COrnavuView::FinishParametersSheet(bool ok) {
  CKORDialogPropet& sheet = ParametersSheet();
  // On Cancel the values are dropped, but the current page is still stored, so the next run opens
  // where this one ended.
  if (ok) controller_.TakeSheet(sheet.Pages());
  controller_.EndSheet(sheet.CurrentPage());
  if (stateChanged_) stateChanged_();
}

void COrnavuView::ApplySheetPage(int page) {
  // Apply reads the values the sheet holds now, before any OK.
  const SheetPages& pages = ParametersSheet().Pages();
  switch (page) {
    case 0:
      controller_.ApplyPlace(pages.place);
      break;
    case 1:
      controller_.ApplyTopology(pages.topology);
      break;
    case 2:
      controller_.ApplyEps(pages.eps);
      break;
    case 3:
      controller_.ApplyField(pages.field);
      break;
    default:
      break;
  }
}

void COrnavuView::RunParametersSheet() {
  CKORDialogPropet& sheet = BeginParametersSheet();
  const bool ok = sheet.exec() == QDialog::Accepted;
  FinishParametersSheet(ok);
}

QImage COrnavuView::Picture() {
  // grabFramebuffer renders the GL scene into an image; without OpenGL the plain widget is
  // grabbed.
  return gl_ ? gl_->grabFramebuffer() : grab().toImage();
}

void COrnavuView::OnPrint() {
  QPrinter printer;
  platform::ui::ExecPrintDialog(this, printer, [this](QPrinter& target) { PrintTo(target); });
}

void COrnavuView::OnPrintPreview() {
  QPrinter printer;
  platform::ui::ExecPrintPreview(this, printer, [this](QPrinter& target) { PrintTo(target); });
}

void COrnavuView::PrintTo(QPaintDevice& page) {
  const QImage picture = Picture();
  QPainter painter(&page);
  const QRect area = painter.viewport();
  if (picture.isNull() || area.isEmpty()) return;
  // Fits the area with proportions kept, drawn from its top-left corner: an 800×600 picture on a
  // 4000×5000 area becomes 4000×3000.
  const QSize size = picture.size().scaled(area.size(), Qt::KeepAspectRatio);
  painter.drawImage(QRect(area.topLeft(), size), picture);
}

void COrnavuView::paintEvent(QPaintEvent*) {
  // Without OpenGL: the error screen, or the background.
  QPainter painter(this);
  if (controller_.Scene().Error.IsError())
    PaintErrorScreen(painter, *this);
  else
    painter.fillRect(rect(), Qt::black);
}

void COrnavuView::PaintGL() {
  if (controller_.Scene().Error.IsError()) {
    QPainter painter(gl_);
    PaintErrorScreen(painter, *gl_);
    return;
  }
  // OpenGL works in device pixels, so the size is scaled by the ratio: an 800×600 widget at ratio
  // 2 renders 1600×1200.
  const qreal ratio = gl_->devicePixelRatio();
  RenderScene(controller_.Settings(), controller_.Scene(), FrameOf(document_.frame()),
              RenderTarget{static_cast<int>(gl_->width() * ratio),
                           static_cast<int>(gl_->height() * ratio), logicalDpiY()});
}

void COrnavuView::PaintErrorScreen(QPainter& painter, QWidget& device) {
  painter.fillRect(device.rect(), Qt::black);
  LogFont& font = controller_.Settings().FontAxies;
  const double dpi = logicalDpiY();
  // A height of 0 is first the height of the window's own font in the
  // error screen's units, divided by 20; it stays in the settings.
  if (font.height == 0)
    font.height = static_cast<int>(painter.fontMetrics().height() * kHimetricPerInch / dpi) / 20;
  QFont qfont = FontFromLogFont(font, logicalDpiY());
  // Converts the stored height back to pixels: a 16-pixel window font at 96 dpi is stored as 16 ×
  // 2540 / 96 = 423, then / 20 = 21, which gives 21 × 20 × 96 / 2540 = 15 pixels. abs accepts a
  // negative height, and 0 pixels keeps the font's own size.
  const int pixels = static_cast<int>(std::abs(font.height) * 20 * dpi / kHimetricPerInch);
  if (pixels > 0) qfont.setPixelSize(pixels);
  painter.setFont(qfont);
  painter.setPen(QColor(ColorRed(controller_.Settings().ColorAxies),
                        ColorGreen(controller_.Settings().ColorAxies),
                        ColorBlue(controller_.Settings().ColorAxies)));
  const QString text = ForDisplay(controller_.ErrorScreenText());
  painter.drawText(device.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

void COrnavuView::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    controller_.LeftButtonDown(p.x(), p.y());
  } else if (event->button() == Qt::RightButton) {
    // Runs view_command::kParameters through Execute, so stateChanged_ fires as it does for a menu
    // command.
    Execute(view_command::kParameters);
  }
}

// Qt's implicit grab brings the release even outside the view, so a drag
// cannot stick.
void COrnavuView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) controller_.LeftButtonUp();
}

void COrnavuView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  controller_.MouseMove(p.x(), p.y());
}

void COrnavuView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) controller_.DoubleClick();
}

}  // namespace kor
