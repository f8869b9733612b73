#pragma once
// CKorVXHNodeDiel: one block of a step, built onto the grid.
//
// InitBlock copies a block-list entry (CKorVXH_BlockList) into the record,
// dispatches by type code and keyword to a builder, then runs the steps
// common to every builder: grid check, duplicate removal, centre, node
// codes, medium sums, port weights, memory figure, and the release of node
// lists nobody needs later. Dielectric and FILE blocks live on only in the
// step's medium sums (except *_MOVE blocks); ABSORBER, METAL, MAGNETIC and
// port blocks keep their node lists for the time loop.
//
// Builders, by file:
//   node_diel.cpp             InitBlock, the common steps, eps path helpers
//   node_diel_shapes.cpp      dielectric and METAL boxes, sectors, polygons
//   node_diel_eps_files.cpp   permittivity file writer/reader of a block
//   eps_parallel_fill.cpp     SetBlockEps: stationary blocks without a list
//   (absorbers, MAGNETIC walls and input ports live in their own files)
//
// Every operation that changes the record returns at once while error is
// set, unless its comment says otherwise; builders report only through
// error. The record is a plain data record: its members are read and
// written by the builders and the time-loop hooks of all block kinds.
//
// Threads: everything runs on the calculation thread; the running flag is
// written by another thread (cooperative cancel). Only SetBlockEps starts
// worker threads, and joins them all before it returns.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/kor_lib_error.h"
#include "solver/core/block_medium_view.h"
#include "solver/core/block_node.h"

class CKorVXH_BlockList;
class CKorVXH_IndanParam;
class CKorVXH_IndanOutput;

namespace kor::core {
class CalculationHost;
struct InputPort;
}

// Memory figure of a block: the record counted as this many bytes, plus
// sizeof(SBlockNode) per listed node.
inline constexpr int64_t kBlockRecordBytes = 568;
// Most the 32-bit memory field of a block-list entry holds; larger figures
// are stored as this value.
inline constexpr int64_t kBlockMemoryFigureLimit = 2147483647;
// Signal window of a record after Reset, seconds.
inline constexpr double kSignalWindowLimit = 2147483647.0;

class CKorVXHNodeDiel {
 public:
  CKorVXHNodeDiel();
  virtual ~CKorVXHNodeDiel();
  CKorVXHNodeDiel(const CKorVXHNodeDiel&) = delete;
  CKorVXHNodeDiel& operator=(const CKorVXHNodeDiel&) = delete;

  // Defaults again (runs also while error is set). Keeps the task folder,
  // the counter pointers, messages, the link position, plasmaHistoryReady,
  // nonPropagatingNodes, portAdmittance and portWidth.
  void Reset();
  // Frees the signal samples; runs also while error is set.
  void FreeSignal();

  // Builds the block of entry (null: "Init Diel Node pointer is NULL").
  // output is passed to the port builders (may be null for other blocks);
  // medium receives dielectric values; runFlag (borrowed, may be null =
  // running) is cleared by another thread to stop. Returns error.
  const CKorLibError& InitBlock(CKorVXH_BlockList* entry, const CKorVXH_IndanParam& params,
                                const CKorVXH_IndanOutput* output, const BlockMediumView& medium,
                                const std::atomic<int>* runFlag, const std::string& folder);

  const CKorLibError& GetError() const { return error; }
  // Medium slot of the keyword: 3 for _S, 4 for _B, 2 for _Y, 1 for _N
  // forms, 0 for every other keyword.
  int GetMediumSlot() const;

  // Common steps of InitBlock (public for the absorber, MAGNETIC and port
  // builders, which call some of them themselves).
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

  // ABSORBER and MAGNETIC blocks, input ports (defined beside their hooks).
  const CKorLibError& BuildRectAbsorber(const CKorVXH_BlockList* entry,
                                        const CKorVXH_IndanParam& params);
  const CKorLibError& BuildCircleAbsorber(const CKorVXH_BlockList* entry,
                                          const CKorVXH_IndanParam& params);
  const CKorLibError& BuildPolygonAbsorber(const CKorVXH_BlockList* entry,
                                           const CKorVXH_IndanParam& params);
  const CKorLibError& BuildRectMagnetic(const CKorVXH_BlockList* entry,
                                        const CKorVXH_IndanParam& params);
  const CKorLibError& BuildCircleMagnetic(const CKorVXH_BlockList* entry,
                                          const CKorVXH_IndanParam& params);
  const CKorLibError& BuildPolygonMagnetic(const CKorVXH_BlockList* entry,
                                           const CKorVXH_IndanParam& params);
  const CKorLibError& BuildInputLeft(const CKorVXH_BlockList* entry,
                                     const CKorVXH_IndanParam& params,
                                     const CKorVXH_IndanOutput* output);
  const CKorLibError& BuildInputRight(const CKorVXH_BlockList* entry,
                                      const CKorVXH_IndanParam& params,
                                      const CKorVXH_IndanOutput* output);
  const CKorLibError& BuildInputTop(const CKorVXH_BlockList* entry,
                                    const CKorVXH_IndanParam& params,
                                    const CKorVXH_IndanOutput* output);
  const CKorLibError& BuildInputBottom(const CKorVXH_BlockList* entry,
                                       const CKorVXH_IndanParam& params,
                                       const CKorVXH_IndanOutput* output);
  // Port weights of a port block; nothing for other blocks.
  void SetPortWeights(const CKorVXH_IndanParam& params);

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

  // ---- The record (members in their documented order) --------------------
  int32_t plasmaHistoryReady = 0;
  std::vector<double> savedPortNodes;  // 6 per port node
  double weightNormaliser = 1.0;
  std::string epsFileName;
  int32_t signalFromFile = 0;
  std::vector<double> signalTimes, signalValues;
  int32_t signalCount = 0;
  std::string signalFilePath;
  std::string signalFreqText;
  std::string taskFolder;
  const std::atomic<int>* runFlag = nullptr;  // borrowed
  int64_t* signalWriteTicks = nullptr;        // borrowed counters of the
  int64_t* epsWriteTicks = nullptr;           // step's timing record
  int64_t* epsReadTicks = nullptr;
  int32_t* epsFilesWritten = nullptr;
  int32_t* epsFilesRead = nullptr;
  kor::core::CalculationHost* messages = nullptr;  // borrowed; null shows nothing
  double y0 = 0.0, x0 = 0.0;                   // link position, metres
  int64_t nonPropagatingNodes = 0;
  double portAdmittance = 1.0;
  double portWidth = 1.0;
  CKorLibError error;
  int32_t blockNumber = 0;
  std::string keyword;  // with its trailing blank
  int64_t nodeCount = 0;
  std::unique_ptr<SBlockNode[]> nodes;
  double centreX = 0.0, centreY = 0.0;
  double wValue = 0.0;
  double signalTmin = -kSignalWindowLimit, signalTmax = kSignalWindowLimit;
  std::string material;
  std::string wText, signalText, phaseText;
  int32_t linkCellX = 0, linkCellY = 0;
  int32_t typeCode = 101;
  // The port as its hook consumes it (ports only; set by BuildInput*).
  std::shared_ptr<kor::core::InputPort> inputPort;

 private:
  bool CheckNodesInGrid(const CKorVXH_IndanParam& params);
  void Dispatch(CKorVXH_BlockList* entry, const CKorVXH_IndanParam& params,
                const CKorVXH_IndanOutput* output, const BlockMediumView& medium,
                const std::string& folder, bool& filledWithoutList);
};

// Whether keyword begins with word over word's whole length (trailing blank
// included, so "RECT_STAT " does not match "RECT_STAT_N ").
bool KeywordIs(const std::string& keyword, const char* word);
