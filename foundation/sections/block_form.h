#pragma once
// BlockForm: what the keyword of a block says, decided once when the block
// is parsed (or read back from a topology file): where the block is (shape,
// motion) and, for dielectric blocks, which medium quantity its material
// gives. What the block is (its role) comes from the material and, for
// input ports, from the side the link puts it at: that is the type code
// (block_type_code.h), seen here as BlockRole and BlockInputSide.
//
// The numbers are the ones the builders use: the shape is the fill shape of
// the parallel fill, the medium kind the medium sum slot (g, N, Y, S, B) and
// the role the type code.

#include <string_view>

#include "foundation/sections/block_type_code.h"

namespace kor {

enum class BlockShape : int {
  kRect = 0,     // RECT_*: a box
  kCircle = 1,   // CIRCLE_*: a ring sector
  kPolygon = 2,  // POLYGON_*: a polygon
  kFile = 3,     // FILE*: the nodes of a permittivity file
  kEdge = 4,     // INPUT_X, INPUT_Y: a piece of a grid edge
};

enum class BlockMotion : int { kStationary = 0, kMoving = 1 };

// The medium sum a dielectric block adds to: the keyword's suffix.
enum class BlockMediumKind : int {
  kPermittivity = 0,   // no suffix
  kElectrons = 1,      // _N: electron concentration of a plasma
  kLoss = 2,           // _Y: loss
  kConductivity = 3,   // _S: conductivity
  kMagnetisation = 4,  // _B: magnetic flux density of a magnetised plasma
};
inline constexpr int kBlockMediumKindCount = 5;

enum class BlockRole : int {
  kDielectric = kBlockDielectric,
  kAbsorber = kBlockAbsorber,
  kMetal = kBlockMetal,
  kInput = kBlockInputLeft,  // any of the four sides
  kMagnetic = kBlockMagnetic,
  kUnknown = -1,
};

enum class BlockInputSide : int {
  kNone = 0,
  kLeft = kBlockInputLeft,
  kRight = kBlockInputRight,
  kTop = kBlockInputTop,
  kBottom = kBlockInputBottom,
};

struct BlockForm {
  BlockShape shape = BlockShape::kRect;
  BlockMotion motion = BlockMotion::kStationary;
  BlockMediumKind medium = BlockMediumKind::kPermittivity;

  bool IsMoving() const { return motion == BlockMotion::kMoving; }
  bool operator==(const BlockForm&) const = default;
};

constexpr BlockRole RoleOfType(int type) {
  switch (type) {
    case kBlockDielectric:
      return BlockRole::kDielectric;
    case kBlockAbsorber:
      return BlockRole::kAbsorber;
    case kBlockMetal:
      return BlockRole::kMetal;
    case kBlockMagnetic:
      return BlockRole::kMagnetic;
    case kBlockInputLeft:
    case kBlockInputRight:
    case kBlockInputTop:
    case kBlockInputBottom:
      return BlockRole::kInput;
    default:
      return BlockRole::kUnknown;
  }
}

constexpr BlockInputSide InputSideOfType(int type) {
  return RoleOfType(type) == BlockRole::kInput ? static_cast<BlockInputSide>(type)
                                               : BlockInputSide::kNone;
}

// The form of a keyword as the block grammar knows it (with its trailing
// blank, "RECT_STAT_N "); false for a text no form begins.
bool BlockFormOfKeyword(std::string_view keyword, BlockForm& form);

}  // namespace kor
