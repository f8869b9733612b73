#pragma once
// CKorSMatrix: one column of the S-matrix at one frequency from a time window
// of a signal file (".t"). For every port it fits a sine of the file's
// frequency through each pair of consecutive samples of the incident (Up) and
// outgoing (Uo) wave, averages the complex amplitudes A e^(i phi) of
// A sin(w t + phi), divides the outgoing amplitudes by the incident amplitude
// of the one excited port and stores them as that port's column.
//
// Errors are texts kept here ("No error" while clear); every operation except
// the accessors, Clear and SetError returns at once while the flag is set.
// Remarks that do not stop the result collect in the note text.

#include <complex>
#include <cstdio>
#include <string>
#include <vector>

namespace kor {

class CKorSMatrix {
 public:
  CKorSMatrix();
  virtual ~CKorSMatrix() = default;
  CKorSMatrix(const CKorSMatrix&) = delete;
  CKorSMatrix& operator=(const CKorSMatrix&) = delete;

  // Empty names and note, "No error", numbers 0, arrays freed, no excited input.
  void Clear();
  // Clear, then loads the samples of signalFile with Tmin <= t <= Tmax (s).
  void Open(const std::string& signalFile, double Tmin, double Tmax);
  // The S row, the excited input and the note from the loaded window.
  void Calculate();
  // Stores the row as the excited input's column at FREQ.
  void Save();
  void SaveTo(const std::string& sMatrixFile);
  // Stores the row at frequencyHz (noting when that is not the file's FREQ).
  void SaveAt(const std::string& sMatrixFile, double frequencyHz);

  int HasError() const { return errorFlag; }
  const std::string& GetErrorText() const { return errorText; }
  void SetError(const std::string& text);
  const std::string& GetNoteText() const { return noteText; }
  // The pattern viewer's export stores rows without any note: neither the
  // zero-pair note nor the one on a row stored at another frequency. Clear
  // keeps this choice.
  void SetNotesSuppressed(bool suppressed) { notesSuppressed = suppressed; }
  // The pattern viewer's export refuses a signal that ends before Tmax (a
  // solver still writing it) instead of using the part that is there.
  // Clear keeps this choice.
  void SetWholeWindowRequired(bool required) { wholeWindowRequired = required; }

  // Results: the S row (one value per input), the 0-based excited input (-1
  // while unknown), FREQ of the file (Hz), inputs and points of the window.
  const std::vector<std::complex<double>>& GetRow() const { return sRow; }
  int GetLineInSMatrix() const { return nLineInSMatrix; }
  double GetFrequency() const { return FREQ; }
  int GetInputCount() const { return nInput; }
  int GetPointCount() const { return nPoint; }

 private:
  void Load();
  int CountPoints();
  // With the whole window required: an error when the samples read by
  // CountPoints end more than one sampling step before Tmax.
  void CheckSignalCoversWindow(double lastTime, double step);
  int CountInputs();
  void AllocSignalArrays();
  void ReadSignals();
  double ReadTime(const std::string& line);
  void ReadSignalLine(size_t cursor, const std::string& line);
  size_t ReadValue(size_t cursor, const char* text);
  std::FILE* OpenSignalFile(const char* failureFormat);
  static bool IsDataLine(const std::string& line) { return !line.empty() && line[0] == ' '; }
  void ReadFrequencyLine(const std::string& line);

  void AllocRow();
  void TtoS();
  void TtoSOne(int input);
  int FitSinePair(std::complex<double>& accumulator, double s1, double t1, double s2,
                  double t2) const;
  // The average complex amplitude of one input's Up (wave 0) or Uo (wave 1)
  // samples; false when no pair counts.
  bool AverageAmplitude(int input, int wave, std::complex<double>& average) const;
  int IsInputExcite(int input);
  void SetnLineInSMatrix();
  void Normalise();
  void NoteZeroPairs();
  void CheckFinite();
  double Sample(int point, int input, int wave) const {
    return pdTsignal[(static_cast<size_t>(input) + static_cast<size_t>(nInput) * point) * 2 + wave];
  }
  std::string InFile(const char* format) const;

  int nLineInSMatrix;
  std::string sMatrixFileName;
  std::vector<std::complex<double>> sRow;
  std::vector<double> pdTsignal;  // nPoint x nInput x {Up, Uo}
  std::vector<double> pdTime;     // nPoint times (s)
  std::string errorText;
  std::string noteText;
  std::string TFileName;
  double Tmin;
  double Tmax;
  double FREQ;
  int errorFlag;
  int nInput;
  int nPoint;
  bool notesSuppressed = false;
  bool wholeWindowRequired = false;
};

}  // namespace kor
