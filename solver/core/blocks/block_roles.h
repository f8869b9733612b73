#pragma once
// Which blocks a solver mode builds. A mode takes the dielectric blocks
// whose medium kind has a medium sum column in that mode (X-mode: g, N, Y,
// S, B; H-mode: g only) and every other role; a mode that builds fewer
// roles specialises BlockRolesOf. The step's block dispatcher refuses any
// other block with a text that names it.

#include "foundation/errors/kor_lib_error.h"
#include "foundation/sections/block_entry.h"
#include "foundation/sections/block_form.h"

namespace kor::core {

struct BlockRoleSet {
  unsigned roles = 0;        // bit RoleBit(role)
  unsigned mediumKinds = 0;  // bit k: dielectric blocks of medium kind k

  static constexpr unsigned RoleBit(BlockRole role) {
    switch (role) {
      case BlockRole::kDielectric:
        return 1u << 0;
      case BlockRole::kAbsorber:
        return 1u << 1;
      case BlockRole::kMetal:
        return 1u << 2;
      case BlockRole::kInput:
        return 1u << 3;
      case BlockRole::kMagnetic:
        return 1u << 4;
      case BlockRole::kUnknown:
        break;
    }
    return 0;
  }
  static constexpr unsigned kAllRoles = (1u << 5) - 1;

  constexpr bool Builds(BlockRole role, BlockMediumKind medium) const {
    if ((roles & RoleBit(role)) == 0) return false;
    return role != BlockRole::kDielectric ||
           (mediumKinds & (1u << static_cast<unsigned>(medium))) != 0;
  }
};

template <class Mode>
struct BlockRolesOf {
  static constexpr BlockRoleSet kSet{BlockRoleSet::kAllRoles, (1u << Mode::kMediumSumCount) - 1};
};

// False, with error "Block n: {keyword} blocks of material {material} are
// not built by the <mode>-mode solver", when set does not hold the entry's
// role, and with the builders' "Unknow type block ..." error when it holds
// the role but not the medium kind of a dielectric form. Unknown type codes pass (the builders
// refuse them).
bool CheckBlockRole(const BlockEntry& entry, const BlockRoleSet& set, const char* modeName,
                    CKorLibError& error);

}  // namespace kor::core
