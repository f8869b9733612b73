// Checks of a whole list and the link step of one block.

#include <unordered_map>

#include "foundation/sections/block_list.h"
#include "foundation/sections/section_fields.h"
#include "platform/c_locale.h"

namespace kor {

using platform::FormatC;

void CKorVXH_BlockList::CheckDuplicateBlocks(CKorLibError& error) const {
  if (error.IsError()) return;
  // The first node in list order whose number comes again later: count
  // every number once, then look for the first node whose count is above 1.
  std::unordered_map<int32_t, int> counts;
  for (const CKorVXH_BlockList* node = this; node; node = node->next_.get()) {
    if (node->entry_.number != 0) ++counts[node->entry_.number];
  }
  for (const CKorVXH_BlockList* node = this; node; node = node->next_.get()) {
    const int32_t number = node->entry_.number;
    if (number == 0 || counts[number] < 2) continue;
    error.SetErrorString(FormatC("Dublicated %s %d in %s section", "BLOCK ",
                                 number < 0 ? -number : number, "#TOPOLOGY"));
    return;
  }
}

void CKorVXH_BlockList::SetLinkPosition(int n, double x0, double y0, CKorLibError& error) {
  if (error.IsError()) return;
  if (n < 1) {
    error.SetErrorString(FormatC("%s %d i in %s section must >= 1", "BLOCK ", n, "#LINK_LIST"));
    return;
  }
  if (CKorVXH_BlockList* unlinked = FindBlock(-n)) {
    unlinked->entry_.number = n;
    unlinked->entry_.x0 = x0;
    unlinked->entry_.y0 = y0;
  } else if (FindBlock(n)) {
    error.SetErrorString(FormatC("dublicated %s %d i in %s section", "BLOCK ", n, "#LINK_LIST"));
  } else {
    error.SetErrorString(FormatC("%s %d is absent in %s section", "BLOCK ", n, "#TOPOLOGY"));
  }
}

void CKorVXH_BlockList::CheckAllLinked(CKorLibError& error) const {
  if (error.IsError()) return;
  for (const CKorVXH_BlockList* node = this; node; node = node->next_.get()) {
    if (node->entry_.number >= 0) continue;
    error.SetErrorString(
        FormatC("%s %d is absent in %s section", "BLOCK ", -node->entry_.number, "#LINK_LIST"));
    return;
  }
}

namespace {

// A name without "." after its last folder separator gets ".eps".
void AddDefaultEpsExtension(std::string& name) {
  if (name.empty()) return;
  const size_t lastSlash = name.find_last_of('/');
  const size_t dot = name.find('.', lastSlash == std::string::npos ? 0 : lastSlash + 1);
  if (dot == std::string::npos) name += ".eps";
}

}  // namespace

void CKorVXH_BlockList::MakeFilePathsAbsolute(const std::string& taskFolder) {
  for (CKorVXH_BlockList* node = this; node; node = node->next_.get()) {
    if (node->entry_.number == 0 || node->entry_.form.shape != BlockShape::kFile) continue;
    std::string& name = node->entry_.material;
    // Names written on Windows keep working.
    for (char& ch : name) {
      if (ch == '\\') ch = '/';
    }
    AddDefaultEpsExtension(name);
    const bool absolute = !name.empty() && name[0] == '/';
    if (name.empty() || absolute || taskFolder.empty()) continue;
    name = taskFolder.back() == '/' ? taskFolder + name : taskFolder + '/' + name;
  }
}

}  // namespace kor
