#pragma once
// The common start of every block builder: nothing while the builder's
// error holder is set, and a block-list entry is required.

#include "foundation/errors/kor_lib_error.h"

namespace kor::core {

// False when error is already set, or (setting it) when entry is null.
template <class Entry>
bool StartBlockBuild(const Entry* entry, CKorLibError& error) {
  if (error.IsError()) return false;
  if (entry == nullptr) {
    error.SetError("Init Diel Node pointer is NULL");
    return false;
  }
  return true;
}

}  // namespace kor::core
