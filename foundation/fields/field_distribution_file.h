#pragma once
// The field-distribution files: .SIN and .COS (running sums of the field
// times sin and cos of the phase of the frequency, FIELD_DISTRIBUTION keeps
// them on disk) and .AMP and .FAZ (amplitude and phase). They have the layout
// of a field frame (foundation/field_file_header.h) with 8-byte raw values,
// so the field viewer shows them like a frame.
//
// Every writer opens with retries (another program may hold the file for a
// while) and reports a file it cannot open with the FIELD_DISTRIBUTION open
// text. .AMP, .FAZ and the zero-filled sum files are written to a temporary
// file and renamed over the target, so a failed write keeps the previous
// file. A written file is marked as a new frame for the field viewer.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/fields/field_file_header.h"

namespace kor {

inline constexpr const char* kDistributionEmptyNameText =
    "Bad File name for Field Distribution (lenght of file name < 1)";

// One term of a frequency-domain sum: sum + factor·value·dt. The file sums
// and the memory sums use this one expression, so both give the same bits.
inline double AddIntegrationTerm(double sum, double factor, double value, double dt) {
  return sum + factor * value * dt;
}

// Amplitude of a cell from its cosine and sine sums over a window of
// windowSeconds: 2·√(C² + S²)/window.
inline double AmplitudeFromSums(double cosSum, double sinSum, double windowSeconds) {
  return 2.0 * std::sqrt(cosSum * cosSum + sinSum * sinSum) / windowSeconds;
}

// Phase of a cell in the task's angle unit: atan2(S, C) / angleUnitFactor
// (radians per angle unit).
inline double PhaseFromSums(double cosSum, double sinSum, double angleUnitFactor) {
  return std::atan2(sinSum, cosSum) / angleUnitFactor;
}

// Opens path with mode, retrying every 10 ms, 2001 attempts in all. Null
// when every attempt failed.
std::FILE* OpenDistributionFileWithRetry(const std::string& path, const char* mode);

// Closes the files given (null ones are skipped) and sets "Can't open file %s
// of FIELD_DISTRIBUTION: the file is used by another program or the folder
// is read-only" with name.
void ReportDistributionOpenFailure(CKorLibError& error, const std::string& name,
                                   std::FILE* first = nullptr, std::FILE* second = nullptr,
                                   std::FILE* third = nullptr);

// Creates path holding header and nX·nY zeros. False with error set.
bool CreateZeroDistributionFile(const std::string& path, const FieldFileHeader& header,
                                CKorLibError& error);

// Adds AddIntegrationTerm(stored, factor, values[n·stride], dt) to every
// stored value n (row by row over the grid of header) in place. The file must
// be the one CreateZeroDistributionFile made with this header; a file of any
// other length, a failed read or a failed write is an error.
bool AddToDistributionSumFile(const std::string& path, const FieldFileHeader& header,
                              const double* values, int64_t stride, double factor, double dt,
                              CKorLibError& error);

// Fills one row (nX values) of the amplitude and the phase; false (with the
// error set by the source) stops the writing.
using AmplitudePhaseRowSource = std::function<bool(int row, double* amplitude, double* phase)>;

// Writes .FAZ and .AMP (same header) from rows that source gives. Both files
// are replaced only when both were written whole. False with error set.
bool WriteAmplitudePhaseFiles(const std::string& ampPath, const std::string& fazPath,
                              const FieldFileHeader& header, const AmplitudePhaseRowSource& source,
                              CKorLibError& error);

// Reads the .SIN and .COS files of one grid row by row.
class DistributionSumReader {
 public:
  DistributionSumReader() = default;
  ~DistributionSumReader();
  DistributionSumReader(const DistributionSumReader&) = delete;
  DistributionSumReader& operator=(const DistributionSumReader&) = delete;

  // Opens both (with retries) and checks that each holds the grid of
  // header. False with error set.
  bool Open(const std::string& sinPath, const std::string& cosPath, const FieldFileHeader& header,
            CKorLibError& error);
  // The nX cosine and sine sums of one row. False with error set.
  bool ReadRow(int row, double* cosSums, double* sinSums, CKorLibError& error);
  void Close();

 private:
  std::FILE* sin_ = nullptr;
  std::FILE* cos_ = nullptr;
  int64_t sinOffset_ = 0;
  int64_t cosOffset_ = 0;
  int nX_ = 0;
  std::string sinPath_;
  std::string cosPath_;
};

// Reads the header of a distribution file: "can't open data file {%s}" or
// "bad data file" on failure.
bool ReadDistributionHeader(const std::string& path, FieldFileHeader& header, CKorLibError& error);

// Reads the nX·nY amplitudes and phases of .AMP and .FAZ (grid of nX, nY)
// into amplitude and phase (cell j·nX + i). When the memory for them is not
// available both stay empty and the result is true: callers then read single
// values with ReadDistributionValueAt.
bool ReadDistributionArrays(const std::string& ampPath, const std::string& fazPath, int nX, int nY,
                            std::vector<double>& amplitude, std::vector<double>& phase,
                            CKorLibError& error);

// The stored amplitude and phase of node (i, j) read from the files (grid
// of nX nodes per row). A node outside [0, nX) × [0, nY) gives 0 and 0.
bool ReadDistributionValueAt(const std::string& ampPath, const std::string& fazPath, int nX, int nY,
                             int i, int j, double& amplitude, double& phase, CKorLibError& error);

// Marks path as a frame the field viewer has not shown yet.
void MarkDistributionFileAsNew(const std::string& path);

// Test hooks: the number of open attempts (0 restores 2001) and a failure of
// the next sum-file write.
void SetDistributionOpenAttemptsForTest(int attempts);
void FailNextDistributionSumWriteForTest();

}  // namespace kor
