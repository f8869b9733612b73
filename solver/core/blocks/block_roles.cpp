#include "solver/core/blocks/block_roles.h"

#include "platform/c_locale.h"

namespace kor::core {

bool CheckBlockRole(const BlockEntry& entry, const BlockRoleSet& set, const char* modeName,
                    CKorLibError& error) {
  const BlockRole role = RoleOfType(entry.type);
  if (role == BlockRole::kUnknown || set.Builds(role, entry.form.medium)) return true;
  if (set.Builds(role, BlockMediumKind{})) {
    // A dielectric form of a medium the mode has no sum for: to this mode
    // its keyword is as unknown as a misspelt one.
    error.SetErrorString(
        platform::FormatC("Unknow type block %d or for Block type %s the non-authorized link %s",
                          entry.number, entry.keyword.c_str(), entry.material.c_str()));
    return false;
  }
  error.SetErrorString(platform::FormatC(
      "Block %d: {%s} blocks of material {%s} are not built by the %s-mode solver", entry.number,
      entry.keyword.c_str(), entry.material.c_str(), modeName));
  return false;
}

}  // namespace kor::core
