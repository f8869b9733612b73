/*
 * Drives one extraction. Compute resets all state, stores the names, window and frequency, then
 * Run loads and calculates the window through the member CKorSMatrix and saves a row. Each step
 * returns at once when the flag is set. After every member call, TakeMemberError copies the
 * member's error into this object's flag and text.
 */
#include "foundation/smatrix/ktos.h"

namespace kor {

CKorTtoS::CKorTtoS() : errorText("No error"), Tmin(0), Tmax(0), FREQ(0), errorFlag(0) {}

void CKorTtoS::Reset() {
  sMatrixFileName.clear();
  signalFileName.clear();
  errorText = "No error";
  Tmin = Tmax = FREQ = 0;
  errorFlag = 0;
  sMatrix.Clear();
}

void CKorTtoS::Compute(const std::string& signalFile, const std::string& sMatrixFile,
                       double windowStart, double windowEnd, double frequencyHz) {
  Reset();
  signalFileName = signalFile;
  sMatrixFileName = sMatrixFile;
  Tmin = windowStart;
  Tmax = windowEnd;
  FREQ = frequencyHz;
  Run();
}

void CKorTtoS::Run() {
  if (errorFlag) return;
  LoadWindow();
  SaveRow();
}

void CKorTtoS::TakeMemberError() {
  if (!sMatrix.HasError()) return;
  errorFlag = 1;
  errorText = sMatrix.GetErrorText();
}

void CKorTtoS::LoadWindow() {
  if (errorFlag) return;
  sMatrix.Open(signalFileName, Tmin, Tmax);
  TakeMemberError();
  if (errorFlag) return;
  // Calculate runs only after Open succeeded, so it never sees a half-loaded window.
  sMatrix.Calculate();
  TakeMemberError();
}

void CKorTtoS::SaveRow() {
  if (errorFlag) return;
  sMatrix.SaveAt(sMatrixFileName, FREQ);
  TakeMemberError();
}

}  // namespace kor
