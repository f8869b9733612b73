// CKorVXH_IndanOutput: the S-matrix after a step, and the columns of zeros
// after a failed one.

#include <complex>
#include <new>
#include <vector>

#include "foundation/sections/block_list.h"
#include "foundation/sections/block_type_code.h"
#include "foundation/smatrix/ktos.h"
#include "foundation/smatrix/smatrix_store.h"
#include "foundation/task/indan_output.h"
#include "foundation/wideband/wideband.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

bool IsInputBlock(int type) {
  return type >= kBlockInputLeft && type <= kBlockInputBottom;
}

}  // namespace

void CKorVXH_IndanOutput::ComputeSMatrix() {
  sMatrixErrorText_.clear();
  sMatrixWarningText_.clear();
  if (!sMatrixRequested_) return;
  const std::string& signal = GetSignalFileName();
  const std::string& sMatrix = GetSMatrixFileName();

  if (IsWidebandSignalFile(signal)) {
    CKorWideband wideband;
    wideband.Compute(signal, sMatrix, windowStart_, windowEnd_);
    sMatrixWarningText_ = wideband.GetWarningText();
    if (wideband.HasError()) {
      sMatrixErrorText_ = "S-matrix (wideband): " + wideband.GetErrorText();
      error_.SetErrorString(sMatrixErrorText_);
    }
    return;
  }

  CKorTtoS extraction;
  extraction.Compute(signal, sMatrix, windowStart_, windowEnd_, sMatrixFrequency_);
  if (extraction.HasError())
    sMatrixErrorText_ = "S-matrix: " + extraction.GetErrorText();
  else
    sMatrixWarningText_ = extraction.GetNoteText();
}

int CKorVXH_IndanOutput::WriteZeroSMatrixColumns(const CKorVXH_BlockList* head) const {
  const std::string& sMatrix = GetSMatrixFileName();
  if (!sMatrixRequested_ || !(sMatrixFrequency_ > 0.0) || sMatrix.empty() || head == nullptr)
    return 0;

  // Only the columns of the inputs this step drives are its own: another
  // step (or run) of the same frequency owns the others, and their computed
  // values must stay. An input whose signal is the number 0 is not driven.
  int inputs = 0;
  std::vector<int> drivenColumns;
  for (const CKorVXH_BlockList* node = head; node != nullptr; node = node->GetNext()) {
    if (!IsInputBlock(node->GetBlockType())) continue;
    // A wideband step has no one frequency to put zeros at.
    if (!node->GetInputSignal().empty() && node->GetInputSignal()[0] == '[') return 0;
    ++inputs;
    if (!platform::IsZeroNumberText(node->GetInputSignal())) drivenColumns.push_back(inputs);
  }
  if (drivenColumns.empty()) return 0;

  std::vector<std::complex<double>> zeros;
  try {
    zeros.assign(static_cast<size_t>(inputs), std::complex<double>(0.0, 0.0));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (int column : drivenColumns) {
    if (StoreSMatrixColumn(column, sMatrix, zeros.data(), sMatrixFrequency_, inputs) != 0)
      return -1;
  }
  return 1;
}

}  // namespace kor
