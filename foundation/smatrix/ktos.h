#pragma once
// CKorTtoS: the single-frequency S-matrix extraction that the output section
// runs after a step: the window of the signal file becomes the excited
// input's column of the S-matrix file (through CKorSMatrix). The first error
// stops it and becomes its error text; on success the member's note text
// holds remarks to show as a warning.

#include <string>

#include "foundation/smatrix/ksmatrix.h"

namespace kor {

class CKorTtoS {
 public:
  CKorTtoS();
  virtual ~CKorTtoS() = default;
  CKorTtoS(const CKorTtoS&) = delete;
  CKorTtoS& operator=(const CKorTtoS&) = delete;

  // Reset, then the column of the samples with Tmin <= t <= Tmax (s) of
  // signalFile is stored into sMatrixFile at frequencyHz.
  void Compute(const std::string& signalFile, const std::string& sMatrixFile, double Tmin,
               double Tmax, double frequencyHz);
  int HasError() const { return errorFlag; }
  const std::string& GetErrorText() const { return errorText; }
  const std::string& GetNoteText() const { return sMatrix.GetNoteText(); }
  const CKorSMatrix& GetSMatrix() const { return sMatrix; }
  // Rows without notes, as the pattern viewer's export stores them.
  void SuppressNotes() { sMatrix.SetNotesSuppressed(true); }
  // A signal that ends before the window is an error, not a shorter window.
  void RequireWholeWindow() { sMatrix.SetWholeWindowRequired(true); }

  // Names empty, "No error", window, frequency and flag 0, member cleared.
  void Reset();
  void Run();
  void LoadWindow();
  void SaveRow();

 private:
  void TakeMemberError();

  CKorSMatrix sMatrix;
  std::string sMatrixFileName;
  std::string signalFileName;
  std::string errorText;
  double Tmin;
  double Tmax;
  double FREQ;
  int errorFlag;
};

}  // namespace kor
