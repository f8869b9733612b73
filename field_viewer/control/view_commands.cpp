/*
 * Holds the View menu's command table and looks commands up in it by id or by key name.
 * MakeCommands lists each command once, with its id, its submenu path, its menu label, the key
 * names bound to it, a flag and a two-part text split by a newline. Commands() builds the table on
 * its first call and keeps it for the whole run. FindCommand and CommandOfKey both scan that table
 * in order and return the first match.
 */
#include "field_viewer/control/view_commands.h"

#include <algorithm>

namespace kor::view_command {
namespace {

using P = std::vector<std::string>;

// Submenu paths, outermost submenu first. Commands given an empty path instead, such as
// Parameters, Default and Proportionally, sit directly in the View menu.
const P kTopo = {"&Topology"};
const P kTopoSize = {"&Topology", "&Size"};
const P kTopoDims = {"&Topology", "D&imensions"};
const P kTopoBoundary = {"&Topology", "&Boundary"};
const P kEps = {"&Eps"};
const P kEpsType = {"&Eps", "&Type"};
const P kField = {"&Field"};
const P kZoom = {"&Zoom"};
const P kRotate = {"&Rotate"};
const P kTranslate = {"&Translate"};
// These two submenus are named by what their commands change: the Decrement and Increment entries
// under them share labels and differ only in the path.
const P kShiftX = {"Change X&max, Xmin"};
const P kShiftY = {"Change Y&max, Ymin"};

// A command may list several keys: Ctrl+Num+1 and Ctrl+Num+3 both select kRotateLeftY. A key
// listed under two commands would only ever reach the first, because CommandOfKey stops at the
// first match. The key test checks that no key appears twice. Commands with no keys, such as the
// Eps types, are reached only through the menu.
std::vector<CommandInfo> MakeCommands() {
  return {
      {kParameters,
       {},
       "&Parameters",
       {"Alt+P"},
       false,
       "Edit view parameters\nEdit view parameters"},
      {kTopologyLine, kTopo, "&Line", {"Shift+L"}, true, "Draw line\nTopology line"},
      {kTopologySurface, kTopo, "S&urface", {"Shift+S"}, true, "Draw surface\nTopology surface"},
      {kTopology3D,
       kTopo,
       "D&imension 2/3",
       {"Shift+D"},
       true,
       "2-3 dimension\nTopology 2-3 dimension"},
      {kSizeScaleX,
       kTopoSize,
       "along an X axies",
       {"Ctrl+J"},
       true,
       "Draw size along X axies\nDraw size along X axies"},
      {kSizeScaleY,
       kTopoSize,
       "along an Y axies",
       {"Shift+J"},
       true,
       "Draw size along Y axies\nDraw size along Y axies"},
      {kBlockSizes, kTopoDims, "Block", {"K"}, true, "Draw block size\nDraw block size"},
      {kLinkListSizes,
       kTopoDims,
       "Link_List",
       {"Alt+K"},
       true,
       "Draw link list size\nDraw linl list size"},
      {kBoundaryEps,
       kTopoBoundary,
       "&Eps",
       {"E"},
       true,
       "Draw boundary for eps\nDraw boundary for eps"},
      {kBoundaryMetal,
       kTopoBoundary,
       "&Metal",
       {"M"},
       true,
       "Draw boundary for metal\nDraw boundary for metal"},
      {kBoundaryMagnetic,
       kTopoBoundary,
       "Mag&netic",
       {"N"},
       true,
       "Draw boundary for magnetic\nDraw boundary for magnetic"},
      {kBoundaryAbsorber,
       kTopoBoundary,
       "&Absorber",
       {"A"},
       true,
       "Draw boundary for absorber\nDraw boundary for absorber"},
      {kBoundaryInput,
       kTopoBoundary,
       "&Input",
       {"I"},
       true,
       "Draw boundary for input\nDraw boundary for input"},
      {kEpsLine, kEps, "&Line", {"Alt+L"}, true, "Draw line\nEps line"},
      {kEpsSurface, kEps, "S&urface", {"Alt+S"}, true, "Draw surface\nEps surface"},
      {kEps3D, kEps, "D&imension 2/3", {"Alt+D"}, true, "2-3 dimension\nEps 2-3 dimension"},
      {kEpsZScale, kEps, "Si&ze", {"Alt+J"}, true, "Draw eps - Z axies\nDraw eps - Z axies"},
      {kEpsTypeEps, kEpsType, "Eps+", {}, true, "Show permittivity Eps+\nEps+"},
      {kEpsTypeN,
       kEpsType,
       "N - electron concentration",
       {},
       true,
       "Show plasma electron concentration N\nN"},
      {kEpsTypeY, kEpsType, "Y - losses", {}, true, "Show plasma losses Y\nY"},
      {kEpsTypeB, kEpsType, "B - magnetic field", {}, true, "Show plasma magnetic field B\nB"},
      {kFieldLine, kField, "&Line", {"L"}, true, "Draw line\nField line"},
      {kFieldSurface, kField, "S&urface", {"S"}, true, "Draw surface\nField surface"},
      {kField3D, kField, "D&imension 2/3", {"D"}, true, "2-3 dimension\nField 2-3 dimension"},
      {kFieldZScale, kField, "Si&ze", {"J"}, true, "Draw field - Z axies\nDraw field - Z axies"},
      {kLevel, kField, "L&evel", {"Alt+E"}, false, ""},
      {kValue, kField, "V&alue", {"Alt+A"}, false, ""},
      {kModul, kField, "Modul", {"Alt+M"}, false, ""},
      {kZoomIn, kZoom, "Zoom +", {"+"}, true, "Zoom +\nZoom +"},
      {kZoomInX, kZoom, "Zoom +X", {"X"}, true, "Zoom +X\nZoom +X"},
      {kZoomInY, kZoom, "Zoom +Y", {"Y"}, true, "Zoom +Y\nZoom +Y"},
      {kZoomOut, kZoom, "Zoom -", {"-"}, true, "Zoom -\nZoom -"},
      {kZoomOutX, kZoom, "Zoom -X", {"Shift+X"}, true, "Zoom -X\nZoom -X"},
      {kZoomOutY, kZoom, "Zoom -Y", {"Shift+Y"}, true, "Zoom -Y\nZoom -Y"},
      {kRotateLeft, kRotate, "Left", {"Ctrl+Num+4"}, false, "Rotate left\nRotate left"},
      {kRotateRight, kRotate, "Right", {"Ctrl+Num+6"}, false, "Rotate right\nRotate right"},
      {kRotateTop, kRotate, "Top", {"Ctrl+Num+8"}, false, "Rotate top\nRotate top"},
      {kRotateBottom, kRotate, "Bottom", {"Ctrl+Num+2"}, false, "Rotate bottom\nRotate bottom"},
      {kRotateLeftY,
       kRotate,
       "Left_y",
       {"Ctrl+Num+1", "Ctrl+Num+3"},
       false,
       "Rotate left Y\nRotate left Y"},
      {kRotateRightY,
       kRotate,
       "Right_y",
       {"Ctrl+Num+7", "Ctrl+Num+9"},
       false,
       "Rotate right Y\nRotate right Y"},
      {kTranslateXTop,
       kTranslate,
       "X top",
       {"Alt+Num+6"},
       false,
       "Translate top X\nTranslate top X"},
      {kTranslateXBottom,
       kTranslate,
       "X bottom",
       {"Alt+Num+4"},
       false,
       "Translate bottom X\nTranslate bottom X"},
      {kTranslateYTop,
       kTranslate,
       "Y top",
       {"Alt+Num+7", "Alt+Num+9"},
       false,
       "Translate top Y\nTranslate top Y"},
      {kTranslateYBottom,
       kTranslate,
       "Y bottom",
       {"Alt+Num+1", "Alt+Num+3"},
       false,
       "Translate bottom Y\nTranslate bottom Y"},
      {kTranslateZTop,
       kTranslate,
       "Z top",
       {"Alt+Num+8"},
       false,
       "Translate top Z\nTranslate top Z"},
      {kTranslateZBottom,
       kTranslate,
       "Z bottom",
       {"Alt+Num+2"},
       false,
       "Translate bottom Z\nTranslate bottom Z"},
      {kDecrementX,
       kShiftX,
       "Decrement",
       {"Left"},
       false,
       "Decrement Xmin and Xmax\nDecrement Xmin and Xmax"},
      {kIncrementX,
       kShiftX,
       "Increment",
       {"Right"},
       false,
       "Increment Xmin and Xmax\nIncrement Xmin and Xmax"},
      {kDecrementY,
       kShiftY,
       "Decrement",
       {"Down"},
       false,
       "Decrement Ymin and Ymax\nDecrement Ymin and Ymax"},
      {kIncrementY,
       kShiftY,
       "Increment",
       {"Up"},
       false,
       "Increment Ymin and Ymax\nIncrement Ymin and Ymax"},
      {kDefault,
       {},
       "&Default",
       {"Ctrl+D"},
       true,
       "Set default view parameters\nDefault view parameters"},
      {kProportional,
       {},
       "P&roportionally",
       {"P"},
       true,
       "On/off proportionally  X and Y axies size\nProportionally"},
  };
}

}  // namespace

// The function-local static is built once, on the first call, and C++ guarantees that even
// concurrent first calls initialise it only once. The references and pointers handed out into it
// stay valid until the program ends.
const std::vector<CommandInfo>& Commands() {
  static const std::vector<CommandInfo> commands = MakeCommands();
  return commands;
}

// Linear search over the table, which holds a few dozen entries. An unknown id gives nullptr, and
// a found entry is returned as a pointer into the static table, never as a copy.
const CommandInfo* FindCommand(int id) {
  const auto& all = Commands();
  const auto it = std::find_if(all.begin(), all.end(), [id](const auto& c) { return c.id == id; });
  return it == all.end() ? nullptr : &*it;
}

// The match is an exact string comparison: "Alt+8" finds nothing, although "Alt+Num+8" does. The
// table is scanned in order, so the first command listing the key wins.
int CommandOfKey(const std::string& key) {
  for (const CommandInfo& c : Commands())
    if (std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end()) return c.id;
  // 0 stands for "no command with this key", so callers, like the keypad test, treat a result of 0
  // as a miss.
  return 0;
}

}  // namespace kor::view_command
