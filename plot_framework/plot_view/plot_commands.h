#pragma once
// The plot view's commands with their menu places, texts, prompts and keys
// (the accelerator table), in the order of their menus.

#include <Qt>
#include <optional>
#include <vector>

namespace kor {

enum class PlotCommand : int {
  kCharacteristics = 32774,
  kAddCharacteristics = 32775,
  kEditor = 32771,
  kViewport = 32772,
  kRedraw = 32773,
  kResizeViewport = 32778,
  kZoomIn = 32822,
  kZoomInX = 32823,
  kZoomInY = 32824,
  kZoomOut = 32810,
  kZoomOutX = 32811,
  kZoomOutY = 32812,
  kResizeWindow = 32779,
  kAutoX = 32806,
  kAutoY = 32809,
  kXDecrement = 32798,
  kXIncrement = 32799,
  kHome = 32825,
  kEnd = 32826,
  kYDecrement = 32800,
  kYIncrement = 32801,
  kConfigEditor = 32780,
  kBackground = 32787,
  kGrid = 32786,
  kAxes = 32785,
  kPoint = 32784,
  kGraphics = 32807,
  kFont = 32781,
  kToSMatrix = 32796,
  kSave = 57603,
  kSaveAs = 57604,
  kPrint = 57607,
  kPrintPreview = 57609,
};

struct PlotCommandInfo {
  PlotCommand id;
  const char* menu;  // "Edit", "View/Zoom", ... ; empty: no menu item
  const char* text;  // with the key text after a tab
  const char* prompt;
  bool checkable = false;  // Auto X and Auto Y show their flag
};

// The commands this view carries out itself, in menu order. The dialogs of
// the list (Characteristics, Viewport, Graphics, To S-matrix) are added by
// the program when it has them.
const std::vector<PlotCommandInfo>& PlotCommandTable();

// The accelerator table: the command of a key press, if any. The keys "+",
// "-", "<", ">" and "^" are characters, whatever Shift or the keypad;
// letters and cursor keys need their exact modifiers.
std::optional<PlotCommand> CommandForKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace kor
