#pragma once
// CKorVXH_IndanTopology: the blocks of a step. It owns the head of the
// step's block list and borrows the step's parameters (units and grid box),
// which must outlive it while it parses and stay validated while the link
// list is read (the input side rule uses the aligned grid box).
//
// The task model calls, for "#TOPOLOGY": Reset, SetParam, AddBlockLine per
// block text, CheckDuplicateBlocks, MakeBlockPathsAbsolute; for
// "#LINK_LIST": SetParam, ParseLinkLine per line, CheckAllLinked. Every
// operation that takes a CKorLibError does nothing while it is set.

#include <string>
#include <string_view>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/sections/block_list.h"
#include "foundation/sections/indan_param.h"

namespace kor {

class CKorVXH_IndanTopology {
 public:
  CKorVXH_IndanTopology() = default;
  virtual ~CKorVXH_IndanTopology() = default;
  CKorVXH_IndanTopology(const CKorVXH_IndanTopology&) = delete;
  CKorVXH_IndanTopology& operator=(const CKorVXH_IndanTopology&) = delete;

  // Takes other's parameter pointer and a copy of its whole block list.
  void CopyFrom(const CKorVXH_IndanTopology& other);
  // No parameters, empty block list.
  void Reset();
  void SetParam(const CKorVXH_IndanParam* param) { param_ = param; }
  const CKorVXH_IndanParam* GetParam() const { return param_; }
  CKorVXH_BlockList* GetBlockList() { return &blocks_; }
  const CKorVXH_BlockList* GetBlockList() const { return &blocks_; }
  int GetBlockCount() const { return blocks_.CountBlocks(); }
  int IsBlockCountValid() const { return GetBlockCount() >= 0 ? 1 : 0; }

  // One block text ("BLOCK n;", a line feed and the block's lines).
  void AddBlockLine(std::string_view text, CKorLibError& error);
  void CheckDuplicateBlocks(CKorLibError& error) const { blocks_.CheckDuplicateBlocks(error); }
  // One "#LINK_LIST" line "T n; x0; y0;": places block n at (x0, y0) in the
  // step's length unit and decides the side of an input block.
  void ParseLinkLine(std::string_view line, CKorLibError& error);
  void CheckAllLinked(CKorLibError& error) const { blocks_.CheckAllLinked(error); }
  void MakeBlockPathsAbsolute(const std::string& taskFolder) {
    blocks_.MakeFilePathsAbsolute(taskFolder);
  }

 private:
  const CKorVXH_IndanParam* param_ = nullptr;
  CKorVXH_BlockList blocks_;
};

}  // namespace kor
