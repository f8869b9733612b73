#pragma once
// CalcTimeLog: tick counts of the phases of each step, for the statistics
// and the calculation-time report. One log per calculation object. The lock
// guards the current record's step number, start time and state, the run
// fields and the list of finished records; the calculation thread adds the
// phase counters without it.

#include <array>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace kor::core {

// Phases of a step, in the order of the report (the report's labels).
enum class StepPhase : int {
  PreviousStepRelease,     // A1
  Preprocessor,            // A2
  SectionReading,          // A3: #PARM, #TOPOLOGY, #LINK_LIST, #OUTPUT
  OutputFilesSetup,        // B1: old output files deleted, signal file created
  FieldDistributionFiles,  // B2
  GridAllocation,          // B3
  BlocksOnGrid,            // B4, including B5 and B5a
  EpsFileWrites,           // B5
  EpsFileBlocks,           // B5a: FILE blocks
  AdmittanceConversion,    // B6
  TopologyFile,            // B7
  PortPhase,               // C1: port excitation, including C4
  NodePass,                // C2
  BlockNodes,              // C3: metal, absorber and port nodes
  SignalFileWrites,        // C4
  FieldFileWrites,         // C5
  FieldDistributionSums,   // C6
  StatusTexts,             // C7
  LoopTotal,               // the whole time loop, wall time
  DistributionResults,     // D1: the window end's files and pattern
  SMatrix,                 // D2
  Melody,                  // E1
  StepTotal,               // the whole Run
  Count
};
constexpr int kStepPhaseCount = static_cast<int>(StepPhase::Count);  // 23

// Local date and time; all zero means "never".
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
  static LocalTime Now();
  bool IsZero() const { return year == 0 && month == 0 && day == 0; }
};

enum StepState : int32_t {
  kStepNotRun = 0,
  kStepRunning = 1,
  kStepFinished = 2,
  kStepStopped = 3,
  kStepError = 4,
};

struct StepTiming {
  int32_t step = 0;
  int32_t nX = 0, nY = 0;
  double nodes = 0;
  int32_t blocks = 0;
  int32_t epsFilesWritten = 0;
  int32_t epsFilesRead = 0;
  int32_t timeStepsTotal = 0;
  int32_t timeStepsDone = 0;
  double dt = 0, delta = 0;
  int32_t state = kStepNotRun;
  std::array<int64_t, kStepPhaseCount> ticks{};
  LocalTime startTime;
  std::string computeText;     // card decision; empty means "CPU"; at most 199 characters
  int32_t passesPerBlock = 1;  // node passes the processor's loop ran as one block

  // Clears everything after the step number.
  void ClearAfterStepNumber();
  int64_t& Ticks(StepPhase phase) { return ticks[static_cast<int>(phase)]; }
  int64_t Ticks(StepPhase phase) const { return ticks[static_cast<int>(phase)]; }
};

// Monotonic tick counter (nanoseconds).
int64_t NowTicks();
constexpr int64_t kTicksPerSecond = 1000000000;

// User and kernel seconds of the calling thread; false when unavailable.
bool CurrentThreadTimes(double& userSeconds, double& kernelSeconds);

struct CalcTimeLog {
  int64_t timerFrequency = kTicksPerSecond;
  StepTiming current;
  int64_t preprocessingTicks = 0;
  int64_t runStart = 0;
  int64_t runWallTicks = 0;
  int32_t runAllInProgress = 0;
  int32_t lastRunWasRunAll = 0;
  double userSeconds = -1;
  double kernelSeconds = -1;
  LocalTime runStartTime;
  std::string projectPath;
  std::string kernelName;
  std::mutex lock;
  std::vector<StepTiming> finished;

  // counter += now - start; returns the ticks added.
  int64_t AddPhaseTicks(int64_t start, StepPhase phase) {
    int64_t added = NowTicks() - start;
    current.Ticks(phase) += added;
    return added;
  }
};

}  // namespace kor::core
