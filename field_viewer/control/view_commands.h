#pragma once
// The field view's commands: identifiers, menu texts, keys, toolbar buttons
// and prompts. Keys are written in Qt's portable key text ("Alt+Num+8" is
// Alt with 8 of the keypad), so the window layer turns them into shortcuts
// and this table stays free of Qt.

#include <string>
#include <vector>

namespace kor::view_command {

inline constexpr int kParameters = 32785;
inline constexpr int kTopologyLine = 32847;
inline constexpr int kTopologySurface = 32848;
inline constexpr int kTopology3D = 32849;
inline constexpr int kSizeScaleX = 32864;
inline constexpr int kSizeScaleY = 32865;
inline constexpr int kBlockSizes = 32866;
inline constexpr int kLinkListSizes = 32867;
inline constexpr int kBoundaryEps = 32854;
inline constexpr int kBoundaryMetal = 32855;
inline constexpr int kBoundaryMagnetic = 32856;
inline constexpr int kBoundaryAbsorber = 32857;
inline constexpr int kBoundaryInput = 32858;
inline constexpr int kEpsLine = 32840;
inline constexpr int kEpsSurface = 32841;
inline constexpr int kEps3D = 32842;
inline constexpr int kEpsZScale = 32861;
inline constexpr int kEpsTypeEps = 32882;
inline constexpr int kEpsTypeN = 32883;
inline constexpr int kEpsTypeY = 32884;
inline constexpr int kEpsTypeB = 32885;
inline constexpr int kFieldLine = 32833;
inline constexpr int kFieldSurface = 32834;
inline constexpr int kField3D = 32831;
inline constexpr int kFieldZScale = 32862;
inline constexpr int kLevel = 130;
inline constexpr int kValue = 131;
inline constexpr int kModul = 132;
inline constexpr int kZoomIn = 32792;
inline constexpr int kZoomInX = 32796;
inline constexpr int kZoomInY = 32798;
inline constexpr int kZoomOut = 32793;
inline constexpr int kZoomOutX = 32797;
inline constexpr int kZoomOutY = 32799;
inline constexpr int kRotateLeft = 32771;
inline constexpr int kRotateRight = 32772;
inline constexpr int kRotateTop = 32773;
inline constexpr int kRotateBottom = 32774;
inline constexpr int kRotateLeftY = 32776;
inline constexpr int kRotateRightY = 32775;
inline constexpr int kTranslateXTop = 32777;
inline constexpr int kTranslateXBottom = 32780;
inline constexpr int kTranslateYTop = 32783;
inline constexpr int kTranslateYBottom = 32784;
inline constexpr int kTranslateZTop = 32782;
inline constexpr int kTranslateZBottom = 32781;
inline constexpr int kDecrementX = 32786;
inline constexpr int kIncrementX = 32787;
inline constexpr int kDecrementY = 32789;
inline constexpr int kIncrementY = 32788;
inline constexpr int kDefault = 32836;
inline constexpr int kProportional = 32846;

struct CommandInfo {
  int id;
  // The popups from the View menu down, then the item's text with its key
  // after a tab.
  std::vector<std::string> popups;
  std::string menuText;
  std::vector<std::string> keys;  // Qt portable key texts
  bool onToolBar;
  std::string prompt;  // status prompt and tooltip, split at '\n'
};

// Every command, in the order of the View menu.
const std::vector<CommandInfo>& Commands();
// The command of id; null for an unknown id.
const CommandInfo* FindCommand(int id);
// The command whose keys hold key (Qt portable text); 0 when none.
int CommandOfKey(const std::string& key);

}  // namespace kor::view_command
