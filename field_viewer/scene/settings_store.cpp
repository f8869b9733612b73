/*
 * Read uses find, so looking up a name that was never written does not add it to the map, unlike
 * the operator[] in Write.
 */
#include "field_viewer/scene/settings_store.h"

namespace kor {

std::string MemorySettingsStore::Read(const std::string& name) {
  auto it = values_.find(name);
  return it == values_.end() ? std::string() : it->second;
}

}  // namespace kor
