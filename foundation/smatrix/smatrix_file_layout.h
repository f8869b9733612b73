#pragma once
// The binary S-matrix file (".s"): one record per frequency, each a square
// matrix of complex S values, with an index of the frequencies in the header.
// The byte layout is an interface shared with the Windows build, so it is
// spelled out here once and written by one encoder:
//
//   0  "SMT" 0          4  "102" 0          8  CR LF
//   10 int16 L = 2P+7   12 CR LF            14 L counted lines, then records
//
// A counted line is int16 N, N bytes, CR LF. The lines are: a version text
// (16 bytes), a producer text (50 bytes), the port table (int16 P and P+1
// entries of three doubles), the two names of every port entry, the frequency
// index (int16 K and M entries {double Hz, int32 record offset}, unused
// entries zero) and a second index block of the same size that holds zeros.
// A record is: double Hz, int16 I, I int16 mode counts, int16 D, CR LF,
// D x D complex doubles row-major, CR LF. All numbers little-endian.

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

namespace kor {

// One port entry of a file. The names are blocks of kSMatrixNameBufferSize
// bytes from SmtAlloc when they come from ReadSMatrixFile.
struct SMatrixPortRecord {
  char* firstName = nullptr;
  char* secondName = nullptr;
  double values[3] = {0, 0, 0};
};

// The head of one frequency record: 22 int16 values.
struct SMatrixRecordHead {
  int16_t inputCount;     // I, at most kSMatrixMaxInputs
  int16_t modeCount[20];  // modes of inputs 1..I (the solvers write 1)
  int16_t dimension;      // D, 1..kSMatrixMaxDimension
};

// What a read tells about the frequencies, with the library's unit table.
struct SMatrixFrequencyInfo {
  int count = 0;                  // records read
  double* frequencies = nullptr;  // Hz, one per record, from SmtAlloc
  int unitIndex = 3;
  double unitFactors[4] = {1, 1000, 1000000, 1000000000};
  const char* unitNames[4] = {"_Hz", "KHz", "MHz", "GHz"};
};

inline constexpr int kSMatrixVersion = 102;
inline constexpr int kSMatrixMaxInputs = 20;
inline constexpr int kSMatrixMaxDimension = 255;
inline constexpr int kSMatrixMaxPortIndex = 2;        // P of a readable file
inline constexpr int kSMatrixMaxCountedString = 259;  // longest name a reader takes
inline constexpr int kSMatrixNameBufferSize = 260;
inline constexpr int kSMatrixFrequencyTableSize = 100;
inline constexpr int kSMatrixSignatureSize = 14;

// Texts this library writes; readers do not interpret them.
inline constexpr char kSMatrixVersionText[] = "KOR SMatrix 1.02";  // 16
inline constexpr char kSMatrixProducerText[] =
    "KOR Zedud, planar time-domain field suite, 2024   ";                         // 50
inline constexpr char kSMatrixPortProducerName[] = "KORSIG signal viewer tool ";  // 26

// One record to encode; the pointers are borrowed.
struct SMatrixRecordView {
  double frequency;
  const SMatrixRecordHead* head;
  const std::complex<double>* matrix;  // head->dimension squared values
};

// The bytes of a whole file: the header with the port table of portIndexMax+1
// entries, an index of indexEntries entries (at least records.size()) of
// which the first records.size() are used, then the records in order.
// A name longer than kSMatrixMaxCountedString keeps its last bytes, so that
// every reader can take the file back.
std::string EncodeSMatrixFile(const SMatrixPortRecord* ports, int portIndexMax,
                              const std::vector<SMatrixRecordView>& records, int indexEntries);

// The name a counted line stores for text (see above).
std::string ClipSMatrixName(const std::string& text);

}  // namespace kor
