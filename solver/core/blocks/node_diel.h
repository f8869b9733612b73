#pragma once
// CKorVXHNodeDiel: one dielectric, FILE or METAL block of a step, built onto
// the grid. Input ports and walls are built by their own builders
// (input_port.h, absorber_block.h); the step's block dispatcher
// (step_blocks.h) decides from the block's form and role which builder
// runs.
//
// Building a record: BeginBlock copies the block-list entry and finds the
// link cell, the dispatcher runs one shape builder, FinishBlock runs the
// steps common to every shape: grid check, duplicate removal, centre, node
// codes, medium sums, memory figure, and the release of node lists nobody
// needs later. Dielectric and FILE blocks live on only in the step's medium
// sums (except *_MOVE blocks); METAL blocks keep their node lists for their
// time-loop hook.
//
// Builders, by file:
//   node_diel.cpp             Begin/FinishBlock, the common steps, eps paths
//   node_diel_shapes.cpp      dielectric and METAL boxes, sectors, polygons
//   node_diel_eps_files.cpp   permittivity file writer/reader of a block
//   eps_parallel_fill.cpp     SetBlockEps: stationary blocks without a list
//
// Every operation that changes the record returns at once while error is
// set, unless its comment says otherwise; builders report only through
// error. The record is a plain data record: its members are read and
// written by the builders and the METAL hook's set-up.
//
// Threads: everything runs on the calculation thread; the running flag is
// written by another thread (cooperative cancel). Only SetBlockEps starts
// worker threads, and joins them all before it returns.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/sections/block_form.h"
#include "solver/core/blocks/block_medium_view.h"
#include "solver/core/blocks/block_node.h"
#include "solver/core/host/eps_fill_settings.h"

namespace kor {
class CKorVXH_BlockList;
class CKorVXH_IndanParam;
}  // namespace kor

namespace kor::core {

class CalculationHost;

// The X-mode's record bytes of a block's memory figure (BlockMemorySize).
inline constexpr int64_t kBlockRecordBytes = XModeTraits::kBlockRecordBytes;
static_assert(XModeTraits::kBlockNodeBytes == sizeof(SBlockNode));

class CKorVXHNodeDiel {
 public:
  CKorVXHNodeDiel();
  virtual ~CKorVXHNodeDiel();
  CKorVXHNodeDiel(const CKorVXHNodeDiel&) = delete;
  CKorVXHNodeDiel& operator=(const CKorVXHNodeDiel&) = delete;

  // Defaults again (runs also while error is set). Keeps the task folder,
  // the counter pointers, messages, the fill settings and the link position.
  void Reset();

  // First step of building the block of entry (null: "Init Diel Node
  // pointer is NULL"): Reset, the entry's values and the link cell. runFlag
  // (borrowed, may be null = running) is cleared by another thread to stop.
  // False with error set on failure.
  bool BeginBlock(const CKorVXH_BlockList* entry, const CKorVXH_IndanParam& params,
                  const std::atomic<int>* runFlag, const std::string& folder);
  // Last steps, after one shape builder ran (also after it failed: the
  // block's status line is shown either way). filledWithoutList: the
  // parallel fill has put the block into medium already. Sets the entry's
  // memory figure. Returns error.
  const CKorLibError& FinishBlock(CKorVXH_BlockList* entry, const CKorVXH_IndanParam& params,
                                  const BlockMediumView& medium, bool filledWithoutList);
  // The failure of a form the record has no builder for.
  void RefuseForm();

  const CKorLibError& GetError() const { return error; }
  // Medium sum slot of the block's form (g 0, N 1, Y 2, S 3, B 4).
  int GetMediumSlot() const { return static_cast<int>(form.medium); }

  // Common steps of FinishBlock.
  void DeleteDuplicatedNodes();
  void CalcCenter(const CKorVXH_IndanParam& params);
  void SetnType();
  void AddBlockMedium(const CKorVXH_IndanParam& params, const BlockMediumView& medium);
  void DeleteStationaryData();      // runs also while error is set
  void AddProgress(int64_t ticks);  // runs also while error is set

  // Permittivity file names (run also while error is set).
  int IsEpsPathAbsolute() const;
  void MakeEpsFilePath(const std::string& folder);
  void AddEpsExtension();
  // Splits a leading "[name]" off material into epsFileName (completed with
  // the extension and the folder).
  void ParseEpsFileName(const std::string& folder);
  void WriteEpsFile(const CKorVXH_BlockList* entry, const CKorVXH_IndanParam& params,
                    const std::string& folder);
  // WriteEpsFile with its time added to epsWriteTicks and, when a file was
  // written, one more in epsFilesWritten.
  void WriteEpsFileCounted(const CKorVXH_BlockList* entry, const CKorVXH_IndanParam& params,
                           const std::string& folder);
  // Reads the file of a FILE block into the node list; sets the entry's box
  // from the file.
  const CKorLibError& ReadEpsFile(CKorVXH_BlockList* entry, const CKorVXH_IndanParam& params,
                                  const std::string& folder);

  // Value of material at (dx, dy) metres from the link point on the calling
  // thread's evaluation context; 0 with error set when the text fails.
  double EvalEpsExpression(double dx, double dy, const CKorVXH_IndanParam& params);
  // The parallel fill of a stationary box (shape 0), ring sector (1) or
  // polygon (2) into medium column slot. 1 when handled here (filled, or
  // failed with error set), 0 when the node-list builder must do the work.
  int SetBlockEps(const CKorVXH_BlockList* entry, const CKorVXH_IndanParam& params,
                  const std::string& folder, const BlockMediumView& medium, int shape, int slot);

  // Dielectric and METAL shapes.
  const CKorLibError& BuildRectDiel(const CKorVXH_BlockList* entry,
                                    const CKorVXH_IndanParam& params, const std::string& folder);
  const CKorLibError& BuildCircleDiel(const CKorVXH_BlockList* entry,
                                      const CKorVXH_IndanParam& params);
  const CKorLibError& BuildPolygonDiel(const CKorVXH_BlockList* entry,
                                       const CKorVXH_IndanParam& params);
  const CKorLibError& BuildRectMetal(const CKorVXH_BlockList* entry,
                                     const CKorVXH_IndanParam& params);
  const CKorLibError& BuildCircleMetal(const CKorVXH_BlockList* entry,
                                       const CKorVXH_IndanParam& params);
  const CKorLibError& BuildPolygonMetal(const CKorVXH_BlockList* entry,
                                        const CKorVXH_IndanParam& params);

  // Status panes through messages (nothing while it is null).
  void StatusPane0(const std::string& text) const;
  void StatusPane1(const std::string& text) const;
  // False once the running flag was cleared.
  bool IsRunning() const {
    return runFlag == nullptr || runFlag->load(std::memory_order_relaxed) != 0;
  }
  // Replaces the node list by count cleared entries; false (and an empty
  // list) when count is negative or the memory is not there.
  bool AllocateNodes(int64_t count);
  void FreeNodes();

  // ---- The record ----------------------------------------------------------
  std::string epsFileName;
  std::string taskFolder;
  const std::atomic<int>* runFlag = nullptr;  // borrowed
  int64_t* epsWriteTicks = nullptr;           // borrowed counters of the
                                              // step's timing record
  int64_t* epsReadTicks = nullptr;
  int32_t* epsFilesWritten = nullptr;
  int32_t* epsFilesRead = nullptr;
  kor::core::CalculationHost* messages = nullptr;  // borrowed; null shows nothing
  bool permittivityFilesOnly = false;              // EpsReadRequest's rule
  kor::core::EpsFillSettings epsFill;              // the run's fill choices
  double y0 = 0.0, x0 = 0.0;                       // link position, metres
  CKorLibError error;
  int32_t blockNumber = 0;
  std::string keyword;  // with its trailing blank (named in eps files)
  BlockForm form;
  int64_t nodeCount = 0;
  std::unique_ptr<SBlockNode[]> nodes;
  double centreX = 0.0, centreY = 0.0;
  std::string material;
  int32_t linkCellX = 0, linkCellY = 0;
  int32_t typeCode = 101;

 private:
  bool CheckNodesInGrid(const CKorVXH_IndanParam& params);
};

}  // namespace kor::core
