/*
 * Holds the plot view's command table and its key map. PlotCommandTable gives each command its
 * menu path, its item text with the key after a tab, and its status prompt, and menus are filled
 * from it in order. CommandForKey turns a key press into one of the same commands. It matches
 * modifiers exactly, except that Shift and the keypad are ignored for the punctuation keys.
 */
#include "plot_framework/plot_view/plot_commands.h"

namespace kor {

const std::vector<PlotCommandInfo>& PlotCommandTable() {
  using C = PlotCommand;
  // The table is built once, on the first call, and lives for the rest of the program, so callers
  // may keep the reference. Entries stay in menu order, because the menus are filled in table
  // order.
  static const std::vector<PlotCommandInfo> table = {
      {C::kSave, "File", "&Save\tCtrl+S", ""},
      {C::kSaveAs, "File", "Save &As...", ""},
      {C::kPrint, "File", "&Print...\tCtrl+P", ""},
      {C::kPrintPreview, "File", "Print Pre&view", ""},
      {C::kAddCharacteristics, "Edit", "&Add characteristics\tCtrl+A", "Add new *.dat file"},
      {C::kEditor, "Edit", "&Editor\tAlt+F7", "Call extern editor for edit file.toc"},
      {C::kRedraw, "View", "Redra&w data\tCtrl+W", "Re-read data and re-drawing  window"},
      {C::kResizeViewport, "View/Zoom", "&ReSize viewport\tCtrl+R",
       "Resize current graphics viewport"},
      {C::kZoomIn, "View/Zoom", "Zoom +\t+", "Zoom +"},
      {C::kZoomInX, "View/Zoom", "Zoom +X\tX", "Zoom +X"},
      {C::kZoomInY, "View/Zoom", "Zoom +Y\tY", "Zoom +Y"},
      {C::kZoomOut, "View/Zoom", "Zoom -\t-", "Zoom -"},
      {C::kZoomOutX, "View/Zoom", "Zoom -X\tShift+X", "Zoom -X"},
      {C::kZoomOutY, "View/Zoom", "Zoom -Y\tShift+Y", "Zoom -Y"},
      {C::kResizeWindow, "View/Zoom", "R&esize window\tCtrl+T", "Resize current graphics window"},
      {C::kAutoX, "View/Zoom", "Auto X size\t Alt+X", "Auto size along X axies", true},
      {C::kAutoY, "View/Zoom", "Auto Y size\t Alt+Y", "Auto size along Y axies", true},
      {C::kXDecrement, "View/Translate/Change Xmax, Xmin", "Decrement \t<-",
       "Decrement Xmin and Xmax"},
      {C::kXIncrement, "View/Translate/Change Xmax, Xmin", "Increment \t->",
       "Increment Xmin and Xmax"},
      {C::kHome, "View/Translate/Change Xmax, Xmin", "Home\tHome", "Change Xmin auto"},
      {C::kEnd, "View/Translate/Change Xmax, Xmin", "End\tEnd", "Change Xmax auto"},
      {C::kYDecrement, "View/Translate/Change Ymax, Ymin", "Decrement \tV",
       "Decrement Ymin and Ymax"},
      {C::kYIncrement, "View/Translate/Change Ymax, Ymin", "Increment \t^",
       "Increment Ymin and Ymax"},
      {C::kConfigEditor, "Config", "&Editor", "Change extern editor"},
      {C::kBackground, "Config/Color", "&Background", "Change color for background"},
      {C::kGrid, "Config/Color", "&Grid", "Change color for grid"},
      {C::kAxes, "Config/Color", "&Axies", "Change color for axis"},
      {C::kPoint, "Config/Color", "&Point", "Change color for point"},
      {C::kFont, "Config", "&Font", "Change font, font size and color"},
  };
  return table;
}

std::optional<PlotCommand> CommandForKey(int key, Qt::KeyboardModifiers modifiers) {
  using C = PlotCommand;
  // Characters typed with Shift or on the keypad count as they are.
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  // Each flag is an exact match on the modifiers that remain, so a chord such as Ctrl+Shift+X sets
  // none of them and maps to no command.
  const bool plain = held == Qt::NoModifier;
  const bool ctrl = held == Qt::ControlModifier;
  const bool alt = held == Qt::AltModifier;
  const bool shift = held == Qt::ShiftModifier;
  // The punctuation keys often need Shift to be typed, so Shift counts as no modifier for them.
  // Shift plus the key that types '+' arrives as Key_Plus and still zooms in.
  const bool character = plain || shift;
  switch (key) {
    case Qt::Key_Plus:
      if (character) return C::kZoomIn;
      break;
    case Qt::Key_Minus:
      if (character) return C::kZoomOut;
      break;
    case Qt::Key_Less:
      if (character) return C::kXDecrement;
      break;
    case Qt::Key_Greater:
      if (character) return C::kXIncrement;
      break;
    case Qt::Key_AsciiCircum:
      if (character) return C::kYIncrement;
      break;
    // Letters take their exact modifiers: X zooms in along X, Shift+X zooms out, and Alt+X toggles
    // automatic X. Ctrl+X falls through to no command.
    case Qt::Key_X:
      if (plain) return C::kZoomInX;
      if (shift) return C::kZoomOutX;
      if (alt) return C::kAutoX;
      break;
    case Qt::Key_Y:
      if (plain) return C::kZoomInY;
      if (shift) return C::kZoomOutY;
      if (alt) return C::kAutoY;
      break;
    // Plain V steps Y down, the partner of the '^' key, which steps it up.
    case Qt::Key_V:
      if (plain) return C::kYDecrement;
      break;
    case Qt::Key_Left:
      if (plain) return C::kXDecrement;
      break;
    case Qt::Key_Right:
      if (plain) return C::kXIncrement;
      break;
    // Cursor keys take no modifier; Shift or Ctrl with an arrow yields nothing.
    case Qt::Key_Down:
      if (plain) return C::kYDecrement;
      break;
    case Qt::Key_Up:
      if (plain) return C::kYIncrement;
      break;
    case Qt::Key_Home:
      if (plain) return C::kHome;
      break;
    case Qt::Key_End:
      if (plain) return C::kEnd;
      break;
    // Ctrl+D, Ctrl+H and Alt+T name list dialogs whose menu items PlotCommandTable leaves to the
    // program.
    case Qt::Key_D:
      if (ctrl) return C::kCharacteristics;
      break;
    case Qt::Key_A:
      if (ctrl) return C::kAddCharacteristics;
      break;
    case Qt::Key_F7:
      if (alt) return C::kEditor;
      break;
    case Qt::Key_H:
      if (ctrl) return C::kViewport;
      break;
    case Qt::Key_W:
      if (ctrl) return C::kRedraw;
      break;
    case Qt::Key_R:
      if (ctrl) return C::kResizeViewport;
      break;
    case Qt::Key_T:
      if (ctrl) return C::kResizeWindow;
      if (alt) return C::kToSMatrix;
      break;
    case Qt::Key_S:
      if (ctrl) return C::kSave;
      break;
    case Qt::Key_P:
      if (ctrl) return C::kPrint;
      break;
    default:
      break;
  }
  // Any key or modifier combination not matched above yields no command.
  return std::nullopt;
}

}  // namespace kor
