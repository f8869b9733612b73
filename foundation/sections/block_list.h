#pragma once
// CKorVXH_BlockList: one node of the singly linked list of the blocks of a
// step, in the order of the task file, ending with exactly one empty node
// (number 0, type 101). The head node is the list; every node owns its
// successor. Destroying or clearing a list of any length does not recurse
// per node.
//
// Building: the task model hands each block text to AddBlockLine, checks
// for duplicates at the end of "#TOPOLOGY", links every block from
// "#LINK_LIST" (SetLinkPosition) and checks at its end that all are linked.
// The topology-file writer embeds WriteBlockList's text; the field viewer
// reads it back with ReadBlockList.
//
// Every operation that takes a CKorLibError does nothing while it is set and
// reports a failure by setting it.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/sections/block_entry.h"

namespace kor {

class CKorVXH_IndanParam;

class CKorVXH_BlockList {
 public:
  CKorVXH_BlockList();
  virtual ~CKorVXH_BlockList();
  CKorVXH_BlockList(const CKorVXH_BlockList&) = delete;
  CKorVXH_BlockList& operator=(const CKorVXH_BlockList&) = delete;

  // Deletes all following nodes and empties this one.
  void Clear();

  // Adds one block at the empty end node: text is "BLOCK n;", a line feed
  // and the block's lines, each ended by a line feed. The block is parsed
  // with the units of param (borrowed for the call).
  void AddBlockLine(std::string_view text, CKorLibError& error, const CKorVXH_IndanParam* param);
  // End of "#TOPOLOGY": no block number twice.
  void CheckDuplicateBlocks(CKorLibError& error) const;
  // Links block n at (x0, y0) metres.
  void SetLinkPosition(int n, double x0, double y0, CKorLibError& error);
  // End of "#LINK_LIST": every block linked.
  void CheckAllLinked(CKorLibError& error) const;
  // FILE blocks: '\' becomes '/', ".eps" is added to a name without
  // extension and a relative name is prefixed with taskFolder and '/'.
  void MakeFilePathsAbsolute(const std::string& taskFolder);

  // First node from this one on whose stored number is number, or null.
  CKorVXH_BlockList* FindBlock(int number);
  const CKorVXH_BlockList* FindBlock(int number) const;
  // Non-empty nodes from this one up to the first empty node.
  int CountBlocks() const;
  // Clear, then CopyNodes.
  void CopyFrom(const CKorVXH_BlockList& other);
  // Copies the blocks of other into the empty end of this list.
  void CopyNodes(const CKorVXH_BlockList& other);

  // text becomes the list's text form "#BlockListBegin" ..
  // "#BlockListEnd" (LF line ends, no line end after the last line).
  // Returns 1 when the list ends with its empty node, else 0.
  int WriteBlockList(std::string& text) const;
  // Reads the text form from a stream positioned after "#BlockListBegin",
  // up to and including the "#BlockListEnd" line, appending the blocks at
  // the empty end of this list. Counts in the text are not trusted: bad text
  // sets error, empties the current node, closes the stream and nulls it.
  void ReadBlockList(std::FILE*& stream, CKorLibError& error);

  // Accessors.
  CKorVXH_BlockList* GetNext() { return next_.get(); }
  const CKorVXH_BlockList* GetNext() const { return next_.get(); }
  int GetBlockNumber() const { return entry_.number; }
  void SetBlockNumber(int number) { entry_.number = number; }
  int GetBlockType() const { return entry_.type; }
  void SetBlockType(int type) { entry_.type = type; }
  int32_t GetNodeCount() const { return entry_.memoryUse; }
  void SetNodeCount(int32_t bytes) { entry_.memoryUse = bytes; }
  // Sum of the memory use of this node and all following nodes.
  int64_t TotalNodeCount() const;
  double GetX0() const { return entry_.x0; }
  double GetY0() const { return entry_.y0; }
  void SetX0(double x0) { entry_.x0 = x0; }
  void SetY0(double y0) { entry_.y0 = y0; }
  double GetXmin() const { return entry_.coord[0]; }
  double GetXmax() const { return entry_.coord[1]; }
  double GetYmin() const { return entry_.coord[2]; }
  double GetYmax() const { return entry_.coord[3]; }
  void SetXmin(double v) { entry_.coord[0] = v; }
  void SetXmax(double v) { entry_.coord[1] = v; }
  void SetYmin(double v) { entry_.coord[2] = v; }
  void SetYmax(double v) { entry_.coord[3] = v; }
  const std::string& GetKeyword() const { return entry_.keyword; }
  const BlockForm& GetForm() const { return entry_.form; }
  BlockRole GetRole() const { return RoleOfType(entry_.type); }
  BlockInputSide GetInputSide() const { return InputSideOfType(entry_.type); }
  const std::string& GetMaterial() const { return entry_.material; }
  const std::string& GetInputSignal() const { return entry_.signal; }
  const std::string& GetInputPhase() const { return entry_.phase; }
  const std::string& GetInputW() const { return entry_.w; }
  // Optional text 1 to 9 (empty for any other index).
  const std::string& GetParamText(int index) const;
  const std::string& GetParamText1() const { return GetParamText(1); }
  const std::string& GetParamText2() const { return GetParamText(2); }
  const std::string& GetParamText3() const { return GetParamText(3); }
  const std::string& GetParamText4() const { return GetParamText(4); }
  const std::string& GetParamText5() const { return GetParamText(5); }
  const std::string& GetParamText6() const { return GetParamText(6); }
  const std::string& GetParamText7() const { return GetParamText(7); }
  const std::string& GetParamText8() const { return GetParamText(8); }
  const std::string& GetParamText9() const { return GetParamText(9); }
  int32_t GetPointCount() const { return entry_.PointCount(); }
  // The point arrays (owned by the node), null when there are no points.
  const double* GetPointsX() const {
    return entry_.pointsX.empty() ? nullptr : entry_.pointsX.data();
  }
  const double* GetPointsY() const {
    return entry_.pointsY.empty() ? nullptr : entry_.pointsY.data();
  }
  // The whole record of this node.
  const BlockEntry& GetEntry() const { return entry_; }

 private:
  // The first empty node from this one on; appends one when the list ends
  // with a non-empty node. Null only when that allocation fails.
  CKorVXH_BlockList* EmptyEnd();

  BlockEntry entry_;
  std::unique_ptr<CKorVXH_BlockList> next_;
};

}  // namespace kor
