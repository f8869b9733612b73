// CKorVXHNodeDiel: reset, the first and last steps of building a block with
// the steps common to every shape, and the permittivity file names.

#include "solver/core/blocks/node_diel.h"

#include <cmath>
#include <new>
#include <unordered_set>

#include "foundation/sections/block_list.h"
#include "foundation/sections/block_type_code.h"
#include "foundation/sections/indan_param.h"
#include "platform/c_locale.h"
#include "platform/memory.h"
#include "solver/core/blocks/eps_expression.h"
#include "solver/core/host/calculation_host.h"

namespace kor::core {

using platform::FormatC;

CKorVXHNodeDiel::CKorVXHNodeDiel() = default;

// Reset frees the node list, so destroying a record releases it the same way a rebuild does.
CKorVXHNodeDiel::~CKorVXHNodeDiel() {
  Reset();
}

// Clears the error first so a reused record starts the next block clean. typeCode falls back to
// METAL, and the running flag is dropped, so IsRunning reports running until BeginBlock sets a new
// flag.
void CKorVXHNodeDiel::Reset() {
  error.Clear();
  blockNumber = 0;
  FreeNodes();
  centreX = centreY = 0.0;
  keyword.clear();
  form = BlockForm{};
  material.clear();
  epsFileName.clear();
  linkCellX = linkCellY = 0;
  typeCode = kBlockMetal;
  runFlag = nullptr;
}

bool CKorVXHNodeDiel::AllocateNodes(int64_t count) {
  FreeNodes();
  // Bounding count by SIZE_MAX / sizeof(SBlockNode) keeps count * sizeof from overflowing before
  // the memory check below multiplies them.
  if (count < 0 || static_cast<uint64_t>(count) > SIZE_MAX / sizeof(SBlockNode)) return false;
  // Zero nodes is a success with no array: nodes stays null and nodeCount stays 0, which every
  // later step treats as an empty block.
  if (count == 0) return true;
  // A request above the memory the platform reports as available fails here, before any allocation
  // is tried.
  if (static_cast<uint64_t>(count) * sizeof(SBlockNode) > platform::AvailableMemoryBytes()) {
    return false;
  }
  // Non-throwing new turns a failed allocation into a null pointer, which is reported through the
  // false return instead of an exception.
  nodes.reset(new (std::nothrow) SBlockNode[static_cast<size_t>(count)]);
  if (!nodes) return false;
  // nodeCount is set only after the array exists, so any failure above leaves the count at 0 and
  // no list.
  nodeCount = count;
  return true;
}

void CKorVXHNodeDiel::FreeNodes() {
  nodes.reset();
  nodeCount = 0;
}

void CKorVXHNodeDiel::StatusPane0(const std::string& text) const {
  if (messages) messages->StatusPane0(text);
}

void CKorVXHNodeDiel::StatusPane1(const std::string& text) const {
  if (messages) messages->StatusPane1(text);
}

bool CKorVXHNodeDiel::BeginBlock(const CKorVXH_BlockList* entry, const CKorVXH_IndanParam& params,
                                 const std::atomic<int>* running, const std::string& folder) {
  // Reset runs before the null check, so even a rejected entry leaves a cleared record whose error
  // holds only the new message.
  Reset();
  taskFolder = folder;
  if (entry == nullptr) {
    error.SetError("Init Diel Node pointer is NULL");
    return false;
  }
  const BlockEntry& e = entry->GetEntry();
  blockNumber = e.number;
  keyword = e.keyword;
  form = e.form;
  typeCode = e.type;
  material = e.material;
  x0 = e.x0;
  y0 = e.y0;
  runFlag = running;

  double xMin, xMax, yMin, yMax;
  params.GetBounds(xMin, xMax, yMin, yMax);
  const double d = params.GetDelta();
  // The link cell is the link point's distance from the grid's lower edge in cells, with 0.5 added
  // before the cast truncates. Example: x0 = 0.0125, xMin = 0, d = 0.005 gives 2.5 + 0.5 = 3.0, so
  // the cell is 3.
  const double ax = (x0 - xMin) / d + 0.5;
  // The negated comparison also rejects NaN. The limit is the largest 32-bit int, so the cast that
  // follows always fits in linkCellX.
  if (!(std::fabs(ax) < 2147483647.0)) {
    error.SetErrorString(
        FormatC("Very big x0 in %s section for block %d", "#LINK_LIST", blockNumber));
    return false;
  }
  linkCellX = static_cast<int32_t>(ax);
  const double ay = (y0 - yMin) / d + 0.5;
  if (!(std::fabs(ay) < 2147483647.0)) {
    error.SetErrorString(
        FormatC("Very big y0 in %s section for block %d", "#LINK_LIST", blockNumber));
    return false;
  }
  linkCellY = static_cast<int32_t>(ay);
  return true;
}

void CKorVXHNodeDiel::RefuseForm() {
  error.SetErrorString(
      FormatC("Unknow type block %d or for Block type %s the non-authorized link %s", blockNumber,
              keyword.c_str(), material.c_str()));
}

const CKorLibError& CKorVXHNodeDiel::FinishBlock(CKorVXH_BlockList* entry,
                                                 const CKorVXH_IndanParam& params,
                                                 const BlockMediumView& medium,
                                                 bool filledWithoutList) {
  // The status line is built before any common step, so it shows the shape builder's node count.
  // On the parallel-fill path that count is whatever the record held, since no list was built.
  const std::string setLine = FormatC("Set block %d; points:%.0f; Type or eps = {%s}", blockNumber,
                                      static_cast<double>(nodeCount), material.c_str());
  StatusPane0(setLine);
  // A block already summed into medium by the parallel fill has no node list. It is given the
  // memory figure of zero nodes, and the remaining common steps are skipped.
  if (filledWithoutList) {
    StatusPane0(setLine);
    entry->SetNodeCount(medium.memory.Figure(0));
    nodeCount = 0;
    StatusPane1(" ");
    return error;
  }
  // The grid check runs first, so duplicate removal, the centre and the medium sums only see
  // indices inside nX * nY. Each later step returns at once once error is set.
  if (!error.IsError() && nodes && nodeCount > 0) CheckNodesInGrid(params);
  DeleteDuplicatedNodes();
  CalcCenter(params);
  SetnType();
  AddBlockMedium(params, medium);
  // The entry's field is 32 bits wide: larger figures saturate.
  entry->SetNodeCount(medium.memory.Figure(nodeCount));
  // The memory figure is taken before DeleteStationaryData, so a stationary dielectric block still
  // reports the size of the list it had.
  DeleteStationaryData();
  StatusPane1(" ");
  return error;
}

bool CKorVXHNodeDiel::CheckNodesInGrid(const CKorVXH_IndanParam& params) {
  const int nX = params.GetNX();
  const int nY = params.GetNY();
  // Valid indices run from 0 to nX * nY - 1, computed in 64 bits. Example: nX = 100 and nY = 50
  // give 5000 nodes; index 5000 is rejected and reported as row 50, column 0.
  const int64_t count = static_cast<int64_t>(nX) * nY;
  for (int64_t i = 0; i < nodeCount; ++i) {
    const int64_t n = nodes[i].node;
    if (n < 0 || n >= count) {
      error.SetErrorString(
          FormatC("Block %d: node %.0f (row %.0f, column %.0f) or its neighbour is outside the "
                  "grid %d x %d",
                  blockNumber, static_cast<double>(n), static_cast<double>(n / nX),
                  static_cast<double>(n % nX), nX, nY));
      return false;
    }
  }
  return true;
}

// The first occurrence of every grid index is kept; one pass with a set of
// the indices seen gives the same list as comparing every pair. A METAL box
// lists every node once already.
void CKorVXHNodeDiel::DeleteDuplicatedNodes() {
  // Dielectric blocks keep repeated indices, so each of their entries reaches AddBlockMedium with
  // its own weight.
  if (error.IsError() || nodeCount == 0 || typeCode == kBlockDielectric) return;
  if (typeCode == kBlockMetal && form.shape == BlockShape::kRect) return;
  if (!nodes) {
    error.SetError("Init Diel Node pointer is NULL");
    return;
  }
  StatusPane1("Delete Dublicated Data");
  std::unordered_set<int64_t> seen;
  seen.reserve(static_cast<size_t>(nodeCount));
  int64_t kept = 0;
  for (int64_t i = 0; i < nodeCount; ++i) {
    SBlockNode& entry = nodes[i];
    // Entries already marked -1 are neither kept nor counted, so the compaction below drops them.
    if (entry.node == -1) continue;
    // Cancel is checked once per live entry. On cancel the list is left uncompacted, with the
    // duplicates found so far already marked -1.
    if (!IsRunning()) {
      error.SetErrorString(
          FormatC("User cancel delete dublicated data thread in Block %d", blockNumber));
      return;
    }
    if (seen.insert(entry.node).second) {
      ++kept;
    } else {
      entry.node = -1;
    }
  }
  // kept == nodeCount means nothing was marked and the list is already compact. kept == 0 leaves
  // the list as it is.
  if (kept == 0 || kept == nodeCount) return;
  std::unique_ptr<SBlockNode[]> compact(new (std::nothrow) SBlockNode[static_cast<size_t>(kept)]);
  // If allocation fails, the whole list is released, so nodeCount becomes 0 along with the error.
  if (!compact) {
    error.SetError("Not enought memory for block DeleteDublicatedFunction");
    FreeNodes();
    return;
  }
  int64_t m = 0;
  for (int64_t i = 0; i < nodeCount; ++i) {
    if (nodes[i].node != -1) compact[m++] = nodes[i];
  }
  // Replacing the unique_ptr frees the old array. The survivors keep their original order.
  nodes = std::move(compact);
  nodeCount = kept;
}

void CKorVXHNodeDiel::CalcCenter(const CKorVXH_IndanParam& params) {
  if (error.IsError() || !nodes || nodeCount <= 0) return;
  StatusPane1("CalculatedXYCenter");
  const double d = params.GetDelta();
  double sumX = 0.0, sumY = 0.0;
  for (int64_t i = 0; i < nodeCount; ++i) {
    // Positions are summed relative to linkCellX * d and linkCellY * d and then averaged. Example:
    // nodes at x = 0.010 and 0.020 with linkCellX = 2 and d = 0.005 give (0.000 + 0.010) / 2 =
    // 0.005.
    sumX += params.NodeX(nodes[i].node) - linkCellX * d;
    sumY += params.NodeY(nodes[i].node) - linkCellY * d;
  }
  centreX = sumX / static_cast<double>(nodeCount);
  centreY = sumY / static_cast<double>(nodeCount);
}

void CKorVXHNodeDiel::SetnType() {
  if (error.IsError() || !nodes || nodeCount <= 0) return;
  StatusPane1("SetnType");
  for (int64_t i = 0; i < nodeCount; ++i) {
    // Every entry gets the block's type code and has its values cleared. AddBlockMedium later sets
    // the code to 0 for dielectric entries, so this step must come first.
    nodes[i].code = typeCode;
    for (double& v : nodes[i].values) v = 0.0;
  }
}

void CKorVXHNodeDiel::AddBlockMedium(const CKorVXH_IndanParam& params,
                                     const BlockMediumView& medium) {
  // Only dielectric blocks feed the medium sums; every other type code returns here with its list
  // untouched.
  if (error.IsError() || typeCode != kBlockDielectric || !nodes || nodeCount <= 0) return;
  double* column = medium.Column(GetMediumSlot());
  if (column == nullptr) {
    error.SetErrorString(FormatC("No medium array for block %d", blockNumber));
    return;
  }
  const bool fromFile = form.shape == BlockShape::kFile;
  // The expression is evaluated once only when fast fill is chosen and ClassifyEpsExpression calls
  // it constant. A FILE block never evaluates the expression; it takes each node's weight as its
  // value.
  const bool constant =
      !fromFile && epsFill.fast && ClassifyEpsExpression(material) == kEpsConstant;
  StatusPane0(FormatC("Set block %d; points:%.0f; eps = {%s}", blockNumber,
                      static_cast<double>(nodeCount), material.c_str()));
  double constantValue = 0.0;
  for (int64_t i = 0; i < nodeCount; ++i) {
    if (error.IsError()) break;
    // Progress is shown every 10000 nodes, skipping node 0.
    if (i > 0 && i % 10000 == 0) StatusPane1(FormatC("n:%.0f", static_cast<double>(i)));
    if (!IsRunning()) {
      error.SetErrorString(
          FormatC("User cancel calculated eps array thread in Block %d", blockNumber));
      break;
    }
    SBlockNode& entry = nodes[i];
    entry.code = 0;
    double value;
    if (fromFile) {
      value = entry.weight;
    } else if (constant) {
      if (i == 0) {
        // In the constant case, the value at the first node times each node's own weight gives the
        // same sums as evaluating at every node.
        constantValue =
            EvalEpsExpression(params.NodeX(entry.node) - x0, params.NodeY(entry.node) - y0, params);
      }
      value = constantValue * entry.weight;
    } else {
      value =
          EvalEpsExpression(params.NodeX(entry.node) - x0, params.NodeY(entry.node) - y0, params) *
          entry.weight;
    }
    // Indices outside the medium's node range are skipped rather than written.
    if (entry.node >= 0 && entry.node < medium.nodeCount) AddMediumValue(column, entry.node, value);
  }
  // The evaluator's x, y, r, f end with the last node's values, as after a
  // node-by-node evaluation.
  if (constant && nodeCount >= 2 && !error.IsError()) {
    const int64_t last = nodes[nodeCount - 1].node;
    EvalEpsExpression(params.NodeX(last) - x0, params.NodeY(last) - y0, params);
  }
}

void CKorVXHNodeDiel::DeleteStationaryData() {
  // Moving dielectric blocks and all other type codes keep their lists. A stationary dielectric
  // block lives on only in medium, so its list is released.
  if (typeCode != kBlockDielectric || form.IsMoving()) return;
  StatusPane1("Delete Stationary Data");
  FreeNodes();
}

void CKorVXHNodeDiel::AddProgress(int64_t ticks) {
  // Read time is added even after a failure, but the file counter advances only when no error is
  // set.
  if (epsReadTicks) *epsReadTicks += ticks;
  if (!error.IsError() && epsFilesRead) ++*epsFilesRead;
}

int CKorVXHNodeDiel::IsEpsPathAbsolute() const {
  // An empty name counts as absolute, so MakeEpsFilePath leaves it empty. A leading slash or
  // backslash, or a colon anywhere (as in a drive prefix), marks a path as absolute.
  if (epsFileName.empty()) return 1;
  if (epsFileName[0] == '\\' || epsFileName[0] == '/') return 1;
  return epsFileName.find(':') != std::string::npos ? 1 : 0;
}

// Names are joined with '/'; without a folder a relative name stays
// relative (it never becomes a name under the root).
void CKorVXHNodeDiel::MakeEpsFilePath(const std::string& folder) {
  // Example: "eps/a.eps" with folder "/task" becomes "/task/eps/a.eps", while "/data/a.eps" and
  // "C:a.eps" stay as they are.
  if (IsEpsPathAbsolute() || folder.empty()) return;
  epsFileName = folder + "/" + epsFileName;
}

void CKorVXHNodeDiel::AddEpsExtension() {
  if (epsFileName.empty()) return;
  const size_t slash = epsFileName.find_last_of("\\/");
  // The dot is sought only after the last separator, so "run.1/file" becomes "run.1/file.eps"
  // while "file.txt" keeps its name.
  const size_t dot = epsFileName.find('.', slash == std::string::npos ? 0 : slash + 1);
  if (dot == std::string::npos) epsFileName += ".eps";
}

}  // namespace kor::core
