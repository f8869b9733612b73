/*
 * Holds the library's process-wide state in one function-local static reached through State().
 * Every setter and getter of that state takes the recursive library mutex first. The frequency
 * table has 100 fixed slots, and InTable guards each write and read of it, so a count can exceed
 * what is stored. The unit tables are constants and are read without the lock.
 */
#include "foundation/smatrix/smatrix_library_state.h"

#include "foundation/smatrix/smatrix_alloc.h"
#include "foundation/smatrix/smatrix_file_layout.h"

namespace kor {

namespace {

struct SMatrixLibraryState {
  double frequencies[kSMatrixFrequencyTableSize] = {};
  int frequencyCount = 0;
  int frequencyIndex = 0;
  // Index 3 selects "GHz" and a factor of 1e9.
  int unitIndex = 3;
  int lineCount = 0;
};

constexpr const char* kUnitNames[4] = {"_Hz", "KHz", "MHz", "GHz"};
constexpr double kUnitFactors[4] = {1, 1000, 1000000, 1000000000};

SMatrixLibraryState& State() {
  static SMatrixLibraryState state;
  return state;
}

bool InTable(int index) {
  return index >= 0 && index < kSMatrixFrequencyTableSize;
}

}  // namespace

std::recursive_mutex& SMatrixLibraryMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

int SetFrequencyCount(int count) {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  // For example, 0 and 101 are both rejected, and the count stays as it was.
  if (count < 1 || count > kSMatrixFrequencyTableSize) {
    SmtReportError(5104);
    return -1;
  }
  State().frequencyCount = count;
  return 0;
}

int GetFrequencyCount() {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  return State().frequencyCount;
}

int SetFrequencyGrid(double start, double step, int count) {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  SMatrixLibraryState& state = State();
  const double factor = kUnitFactors[state.unitIndex];
  // The count is stored without a check; only its first 100 entries are filled.
  state.frequencyCount = count;
  // For example, start 1 and step 0.5 in GHz give 1e9, 1.5e9, 2e9.
  double value = start * factor;
  for (int k = 0; k < count && InTable(k); ++k) {
    state.frequencies[k] = value;
    value += step * factor;
  }
  return 0;
}

void SetFrequencyAt(double frequencyHz, int index) {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  if (InTable(index)) State().frequencies[index] = frequencyHz;
}

void SetFrequencyIndex(int index) {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  State().frequencyIndex = index;
}

int GetFrequencyIndex() {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  return State().frequencyIndex;
}

double GetCurrentFrequency() {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  const int index = State().frequencyIndex;
  // An index outside the table, such as -1, gives 0.0.
  return InTable(index) ? State().frequencies[index] : 0.0;
}

int GetFrequencyUnitIndex() {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  return State().unitIndex;
}

const char* GetFrequencyUnitName(int unit) {
  // No lock is needed here, because the tables are constant.
  return unit >= 0 && unit < 4 ? kUnitNames[unit] : "";
}

double GetFrequencyUnitFactor(int unit) {
  return unit >= 0 && unit < 4 ? kUnitFactors[unit] : 0.0;
}

void SetSMatrixLineCount(int count) {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  State().lineCount = count;
}

int GetSMatrixLineCount() {
  SMatrixLibraryLock lock(SMatrixLibraryMutex());
  return State().lineCount;
}

}  // namespace kor
