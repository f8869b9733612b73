/*
 * Sets up, resets, marks errors for and stores a CKorSMatrix row. Save checks that a row, at least
 * one input and an excited input exist, then hands the row to StoreSMatrixColumn as the excited
 * input's 1-based column at FREQ. SaveTo and SaveAt first set the target file, and SaveAt also
 * replaces FREQ with the given frequency. Every saving path returns at once while the error flag
 * is set.
 */
#include "foundation/smatrix/ksmatrix.h"

#include <cmath>

#include "foundation/smatrix/smatrix_store.h"
#include "platform/c_locale.h"

namespace kor {

// nLineInSMatrix starts at -1, meaning no excited input is known.
CKorSMatrix::CKorSMatrix()
    : nLineInSMatrix(-1),
      errorText("No error"),
      Tmin(0),
      Tmax(0),
      FREQ(0),
      errorFlag(0),
      nInput(0),
      nPoint(0) {}

// The notesSuppressed and wholeWindowRequired choices are left as they are.
void CKorSMatrix::Clear() {
  nLineInSMatrix = -1;
  sMatrixFileName.clear();
  sRow = {};
  pdTsignal = {};
  pdTime = {};
  errorText = "No error";
  noteText.clear();
  TFileName.clear();
  Tmin = Tmax = FREQ = 0;
  errorFlag = 0;
  nInput = nPoint = 0;
}

void CKorSMatrix::SetError(const std::string& text) {
  errorFlag = 1;
  errorText = text;
}

std::string CKorSMatrix::InFile(const char* format) const {
  // The format must take the file name as its one %s argument.
  return platform::FormatC(format, TFileName.c_str());
}

void CKorSMatrix::SaveAt(const std::string& sMatrixFile, double frequencyHz) {
  if (errorFlag) return;
  sMatrixFileName = sMatrixFile;
  // The note is added only when the difference exceeds 1e-5 of FREQ, so FREQ 1e9 and frequencyHz
  // 1.00002e9 differ by 2e4, more than 1e4, and get a note.
  if (!notesSuppressed && FREQ > 0 && std::fabs(frequencyHz - FREQ) > FREQ * 1e-5) {
    if (!noteText.empty()) noteText += "; ";
    noteText += platform::FormatC(
        "S of file {%s} is calculated at FREQ = %lg Hz of the .t, but is written under the "
        "frequency %lg Hz (the X "
        "value of the row); if X is a frequency, put the FREQ of the task there",
        TFileName.c_str(), FREQ, frequencyHz);
  }
  FREQ = frequencyHz;
  Save();
}

void CKorSMatrix::SaveTo(const std::string& sMatrixFile) {
  if (errorFlag) return;
  sMatrixFileName = sMatrixFile;
  Save();
}

void CKorSMatrix::Save() {
  if (errorFlag) return;
  if (sRow.empty())
    return SetError(InFile("Save: Init error S-matrix pointer is NULL in file {%s}"));
  if (nInput < 1) return SetError(InFile("Save: Init error nInput < 1 in file {%s}"));
  if (nLineInSMatrix < 0)
    return SetError(InFile("Save: Init error nLineInSMatrix < 0 in file {%s}"));
  // A nonzero return from the store counts as failure.
  if (StoreSMatrixColumn(nLineInSMatrix + 1, sMatrixFileName, sRow.data(), FREQ, nInput) != 0) {
    SetError(platform::FormatC("Save: error when save to %s from file {%s}",
                               sMatrixFileName.c_str(), TFileName.c_str()));
  }
}

}  // namespace kor
