#pragma once
// Reading whole S-matrix files (layout in smatrix_file_layout.h). The solvers'
// merge, the S-matrix viewer and the pattern viewer read through here.

#include <complex>
#include <string>

#include "foundation/smatrix/smatrix_file_layout.h"

namespace kor {

// Reads the whole file. On success (0) the caller owns: *ports (P+1 entries,
// *portIndexMax = P), *matrices (info->count pointers to D x D values),
// info->frequencies and *heads (info->count entries), all from SmtAlloc; the
// record frequencies come from the index. Failures: -1 a failed or short
// read, a malformed or truncated file, matrices that together would be
// larger than the file (index entries that share a record), a limit, or no
// memory for a matrix;
// -2 the file cannot be opened, has no "SMT" signature or a version below
// 102, or no memory for the port table; -3 no memory for the frequency
// arrays. After a failure nothing stays allocated and info->count is 0.
int ReadSMatrixFile(const std::string& fileName, SMatrixPortRecord** ports, int* portIndexMax,
                    std::complex<double>*** matrices, SMatrixFrequencyInfo* info,
                    SMatrixRecordHead** heads);

// Frees what a successful read gave: the heads, the frequencies (info keeps
// a null array and count 0), every matrix with the array and the port table.
void FreeSMatrixFile(SMatrixPortRecord* ports, int portIndexMax, std::complex<double>** matrices,
                     SMatrixFrequencyInfo* info, SMatrixRecordHead* heads, int recordCount);
// Frees the names of every entry and the table (null is ignored).
void FreeSMatrixPortTable(SMatrixPortRecord* ports, int portIndexMax);
// Frees every matrix and the array (null is ignored).
void FreeSMatrixMatrices(std::complex<double>** matrices, int recordCount);

// One read owned for C++ callers: frees itself.
class SMatrixFileContents {
 public:
  SMatrixFileContents() = default;
  ~SMatrixFileContents() { Release(); }
  SMatrixFileContents(const SMatrixFileContents&) = delete;
  SMatrixFileContents& operator=(const SMatrixFileContents&) = delete;

  // ReadSMatrixFile into this object (anything held before is freed first).
  int Read(const std::string& fileName);
  void Release();

  int recordCount() const { return info_.count; }
  int portIndexMax() const { return portIndexMax_; }
  const SMatrixPortRecord* ports() const { return ports_; }
  double frequency(int record) const { return info_.frequencies[record]; }
  const SMatrixRecordHead& head(int record) const { return heads_[record]; }
  std::complex<double>* matrix(int record) const { return matrices_[record]; }

 private:
  SMatrixPortRecord* ports_ = nullptr;
  int portIndexMax_ = 0;
  std::complex<double>** matrices_ = nullptr;
  SMatrixFrequencyInfo info_;
  SMatrixRecordHead* heads_ = nullptr;
};

}  // namespace kor
