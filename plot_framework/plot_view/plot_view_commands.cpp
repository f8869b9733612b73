// The plot view's commands: ranges, reload, colours, font, editor, saving
// and printing.

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "platform/ui/print_dialog.h"
#include "plot_framework/plot_view/editor_question.h"
#include "plot_framework/plot_view/plot_view.h"

namespace kor {

void PlotView::ExecuteCommand(PlotCommand command) {
  using C = PlotCommand;
  const PlotState before = state_;
  switch (command) {
    case C::kZoomIn:
    case C::kZoomOut:
      return FollowRangeCommand(ZoomBoth(state_, command == C::kZoomIn), before);
    case C::kZoomInX:
    case C::kZoomOutX:
      return FollowRangeCommand(ZoomX(state_, command == C::kZoomInX), before);
    case C::kZoomInY:
    case C::kZoomOutY:
      return FollowRangeCommand(ZoomY(state_, command == C::kZoomInY), before);
    case C::kXDecrement:
    case C::kXIncrement:
      return FollowRangeCommand(ShiftX(state_, command == C::kXIncrement ? 1 : -1), before);
    case C::kYDecrement:
    case C::kYIncrement:
      return FollowRangeCommand(ShiftY(state_, command == C::kYIncrement ? 1 : -1), before);
    case C::kHome:
    case C::kEnd:
      return FollowRangeCommand(MoveXToEdge(state_, flavour_, command == C::kEnd), before);
    case C::kAutoX:
      return FollowRangeCommand(ToggleAutoX(state_, flavour_), before);
    case C::kAutoY:
      return FollowRangeCommand(ToggleAutoY(state_), before);
    case C::kResizeWindow:
      return FollowRangeCommand(ResizeWindow(state_, flavour_), before);
    case C::kResizeViewport:
      FitToWindow();
      return Rescale();
    case C::kRedraw:
      return ReloadAndRescale();
    case C::kSave:
      SaveList();
      return Rescale();
    case C::kSaveAs:
      return SaveAs();
    case C::kPrint:
    case C::kPrintPreview:
      return Print(command == C::kPrintPreview);
    case C::kBackground:
      return ChooseColor(document_.Parameters().sDrawBckgrdColor);
    case C::kGrid:
      return ChooseColor(document_.Parameters().sDrawGridColor);
    case C::kAxes:
      return ChooseColor(document_.Parameters().sDrawAxiesColor);
    case C::kPoint:
      return ChooseColor(document_.Parameters().sDrawPointColor);
    case C::kFont:
      return ChooseFont();
    case C::kConfigEditor:
      return ChooseEditor();
    case C::kEditor:
      return OpenEditor();
    case C::kAddCharacteristics:
      return AddCharacteristics();
    case C::kCharacteristics:
    case C::kViewport:
    case C::kGraphics:
    case C::kToSMatrix:
      return RunDialog(command);
  }
}

void PlotView::RunDialog(PlotCommand dialog) {
  // The list's dialogs change the graphs the worker reads.
  if (CalcBusyFlag.load()) return;
  FlushSave();
  ++listDialogs_;
  if (hooks_.dialog) hooks_.dialog(*this, dialog);
  --listDialogs_;
}

void PlotView::ChooseColor(ColorRef& color) {
  const QColor chosen = QColorDialog::getColor(ToQColor(color), this);
  if (!chosen.isValid()) return;
  color = platform::ui::FromQColor(chosen);
  if (&color == &document_.Parameters().sDrawPointColor) document_.ApplyPointColor();
  SaveList();
  Rescale();
}

void PlotView::ChooseFont() {
  FontSpec& spec = document_.Parameters().sDrawTextFont;
  QFont initial(QString::fromStdString(spec.face));
  initial.setItalic(spec.italic != 0);
  if (spec.weight > 0)
    initial.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight, 1L, 1000L)));
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, this);
  if (!ok) return;
  spec.face = chosen.family().toStdString().substr(0, 31);
  if (chosen.pointSizeF() > 0) {
    // Points to the list's height in pixels of a 96-dpi screen, negative as
    // a character height.
    spec.height = -std::lround(chosen.pointSizeF() * 96.0 / 72.0);
  }
  spec.weight = chosen.weight();
  spec.italic = chosen.italic();
  spec.underline = chosen.underline();
  spec.strikeOut = chosen.strikeOut();
  const QColor text = QColorDialog::getColor(ToQColor(document_.Parameters().sDrawTextColor), this,
                                             tr("Text colour"));
  if (text.isValid()) document_.Parameters().sDrawTextColor = platform::ui::FromQColor(text);
  SaveList();
  Rescale();
}

void PlotView::ChooseEditor() {
  const QString path =
      QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("*"));
  if (path.isEmpty()) return;
  document_.Parameters().EditorFileName = path.toStdString();
  SaveList();
}

void PlotView::OpenEditor() {
  // The editor opens the list as the view last changed it.
  FlushSave();
  const EditorStartResult result = document_.OpenInEditor([this](const std::string& question) {
    return AskToStartEditor(this, window()->windowTitle(),
                            QString::fromLocal8Bit(question.c_str()));
  });
  if (!result.started && !result.statusText.empty() && hooks_.status)
    hooks_.status(0, QString::fromLocal8Bit(result.statusText.c_str()));
}

void PlotView::AddCharacteristics() {
  if (CalcBusyFlag.load()) return;
  const std::string list = document_.GetPathName();
  const QString folder = QString::fromStdString(list.substr(0, list.find_last_of('/') + 1));
  const QString path =
      QFileDialog::getOpenFileName(this, QString::fromStdString(flavour_.addTitle), folder,
                                   QString::fromStdString(flavour_.addFilter));
  if (path.isEmpty()) return;
  FlushSave();
  document_.AddDataFile(path.toStdString());
  ReloadAndRescale();
  RunDialog(PlotCommand::kCharacteristics);
}

void PlotView::SaveAs() {
  FlushSave();
  const QString extension = QString::fromStdString(document_.Flavour().listExtension);
  const QString pattern = QStringLiteral("*.") + extension;
  // Opens in the list's folder, with the pattern as the name to type over.
  const std::string list = document_.GetPathName();
  const size_t slash = list.rfind('/');
  const QString folder = slash == std::string::npos
                             ? QDir::currentPath()
                             : QString::fromStdString(list.substr(0, slash + 1));
  QFileDialog dialog(this, QString(), folder, pattern);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(extension);
  dialog.selectFile(pattern);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string chosen = dialog.selectedFiles().front().toStdString();
  // The list itself by another name is saved as the plain save saves it:
  // read again first when it changed on disk.
  int result = document_.SaveAs(chosen);
  if (result == GraphListDocument::kListChangedOnDisk && !CalcBusyFlag.load() &&
      !worker_.Running()) {
    ReloadAndRescale();
    result = document_.SaveAs(chosen);
  }
  // What a save gave up on is written now.
  if (result == GraphListDocument::kSaved) {
    unsaved_ = false;
    graphEdits_ = {};
  }
  // A failed Save As leaves the document on its old file.
  if (document_.GetPathName() != list && hooks_.pathChanged)
    hooks_.pathChanged(document_.GetPathName());
  ReportSaveError();
  Rescale();
}

void PlotView::PrintTo(QPrinter& printer) {
  const PlotPicture picture = Picture();
  QPainter painter(&printer);
  // At true size (0.01 mm a unit) when the whole picture, legend included,
  // fits on the page; smaller so that it does otherwise.
  const QSize extent = PictureExtent(picture);
  const QRect page = painter.viewport();
  const HimetricMapping trueSize(printer.logicalDpiX(), printer.logicalDpiY());
  const double scale =
      std::min({1.0, page.width() / std::max(1.0, double(trueSize.PixelsX(extent.width()))),
                page.height() / std::max(1.0, double(trueSize.PixelsY(extent.height())))});
  const HimetricMapping mapping(printer.logicalDpiX() * scale, printer.logicalDpiY() * scale);
  RenderPlot(painter, mapping, picture, page);
}

void PlotView::Print(bool preview) {
  QPrinter printer(QPrinter::HighResolution);
  const auto paint = [this](QPrinter& target) { PrintTo(target); };
  // No reload while the dialog is open: its wait window would come up over
  // the dialog and take the keys meant for it. A changed file is read at
  // the first check after.
  ++listDialogs_;
  if (preview)
    platform::ui::ExecPrintPreview(this, printer, paint);
  else
    platform::ui::ExecPrintDialog(this, printer, paint);
  --listDialogs_;
}

}  // namespace kor
