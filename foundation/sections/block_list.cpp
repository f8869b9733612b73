/*
 * Builds the block list node by node: clearing without recursion, lookup by stored number,
 * counting, summing memory use, and appending copies. EmptyEnd is where appends start. It returns
 * the first node numbered 0 and adds one node when the list ends with a filled node. CopyNodes
 * fills that node and then hangs a fresh empty node after it, which keeps the single empty end
 * node. Clear keeps the head node itself but resets its entry, so the head then serves as the
 * empty end.
 */
#include "foundation/sections/block_list.h"

#include <new>
#include <utility>

namespace kor {

CKorVXH_BlockList::CKorVXH_BlockList() = default;

CKorVXH_BlockList::~CKorVXH_BlockList() {
  Clear();
}

void CKorVXH_BlockList::Clear() {
  // Unlink each node before it is destroyed, so that destroying it never
  // reaches its successor: the chain goes in a loop, not in nested calls.
  std::unique_ptr<CKorVXH_BlockList> node = std::move(next_);
  while (node) {
    // The successor is detached first, so the reset destroys only one node.
    std::unique_ptr<CKorVXH_BlockList> following = std::move(node->next_);
    node.reset();
    node = std::move(following);
  }
  entry_ = BlockEntry();
}

CKorVXH_BlockList* CKorVXH_BlockList::FindBlock(int number) {
  for (CKorVXH_BlockList* node = this; node; node = node->next_.get()) {
    // A negative number finds a block not yet linked, and 0 finds the first empty node.
    if (node->entry_.number == number) return node;
  }
  return nullptr;
}

const CKorVXH_BlockList* CKorVXH_BlockList::FindBlock(int number) const {
  return const_cast<CKorVXH_BlockList*>(this)->FindBlock(number);
}

int CKorVXH_BlockList::CountBlocks() const {
  int count = 0;
  // Counting stops at the first empty node, so nodes after it are never counted.
  for (const CKorVXH_BlockList* node = this; node && node->entry_.number != 0;
       node = node->next_.get()) {
    ++count;
  }
  return count;
}

int64_t CKorVXH_BlockList::TotalNodeCount() const {
  int64_t total = 0;
  for (const CKorVXH_BlockList* node = this; node; node = node->next_.get()) {
    // Every node is summed, including the empty end node.
    total += node->entry_.memoryUse;
  }
  return total;
}

const std::string& CKorVXH_BlockList::GetParamText(int index) const {
  static const std::string kEmpty;
  // The index is 1-based. For example, index 0 or 10 returns the shared static empty string.
  if (index < 1 || index > kBlockParamTextCount) return kEmpty;
  return entry_.paramTexts[index - 1];
}

CKorVXH_BlockList* CKorVXH_BlockList::EmptyEnd() {
  CKorVXH_BlockList* node = this;
  while (node->entry_.number != 0) {
    if (!node->next_) {
      // The nothrow allocation makes a failed allocation return null here instead of throwing.
      node->next_.reset(new (std::nothrow) CKorVXH_BlockList);
      if (!node->next_) return nullptr;
    }
    node = node->next_.get();
  }
  return node;
}

void CKorVXH_BlockList::CopyFrom(const CKorVXH_BlockList& other) {
  if (&other == this) return;
  Clear();
  CopyNodes(other);
}

void CKorVXH_BlockList::CopyNodes(const CKorVXH_BlockList& other) {
  if (&other == this) return;
  CKorVXH_BlockList* node = EmptyEnd();
  // The test source != node stops the copy when the source chain reaches the node being filled.
  for (const CKorVXH_BlockList* source = &other;
       node && source && source != node && source->entry_.number != 0;
       source = source->next_.get()) {
    try {
      // The successor is allocated before the entry is assigned, so an allocation failure never
      // leaves a filled node without an empty node after it.
      auto successor = std::make_unique<CKorVXH_BlockList>();
      node->entry_ = source->entry_;
      node->next_ = std::move(successor);
    } catch (const std::bad_alloc&) {
      // The node being filled stays the empty end of the list.
      node->entry_ = BlockEntry();
      node->next_.reset();
      return;
    }
    node = node->next_.get();
  }
}

}  // namespace kor
