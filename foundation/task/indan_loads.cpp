// CKorVXH_Indan: loading the sections of a step into the records, and the
// S-matrix rules that need the whole step.

#include <cmath>

#include "foundation/task/indan.h"
#include "platform/c_locale.h"

namespace kor {

using platform::FormatC;

namespace {

// The keyword text is used here only to name the S-matrix line inside error messages.
constexpr const char* kSMatrixKeyword = "SMATRIX";

// Builds the error text for a step that lacks a required section; step is the 1-based step number,
// as in step_.
std::string MissingSection(const char* tag, int step) {
  return FormatC("Missing section %s in %d step", tag, step);
}

// A step is wideband when an input takes its signal from a port signal
// file ("[" name).
bool HasWidebandInput(const CKorVXH_BlockList* head) {
  // A null head gives false, so a step without blocks is treated as narrowband; the walk stops at
  // the first input signal whose text begins with '['.
  for (const CKorVXH_BlockList* node = head; node != nullptr; node = node->GetNext()) {
    const std::string& signal = node->GetInputSignal();
    if (!signal.empty() && signal[0] == '[') return true;
  }
  return false;
}

}  // namespace

// Only step 1 resets the parameter record, so the record for step_ is built by parsing the #PARM
// sections of steps 1 to step_ in order; the loop stops at the first error.
void CKorVXH_Indan::LoadParmUpToStep() {
  for (int k = 1; k <= step_ && !error_.IsError(); ++k) LoadParm(k);
}

void CKorVXH_Indan::LoadParm(int step) {
  if (error_.IsError()) return;
  if (step == 1) param_.Reset();
  SeekStep(step);
  // Beyond step 1 a missing #PARM gets the longer message, because each step has to carry its own
  // parameter section.
  if (FindSection("#PARM", "#END_PARM") != 0) {
    if (step == 1)
      Fail(MissingSection("#PARM", step));
    else
      Fail(
          FormatC("Missing section %s in %d step. Every step is an independent task: write X_MIN, "
                  "X_MAX, Y_MIN, "
                  "Y_MAX, DELTA, TIME, FREQ in the section %s of every step",
                  "#PARM", step, "#PARM"));
  } else {
    param_.ClearSeenMask();
    std::string line;
    while (ReadSectionLine(line) == 0) param_.ParseLine(line, error_);
    param_.Validate(error_);
  }
  // Both branches end with the file closed and DropTextAfterError run, as every loader here does,
  // so the next loader starts with the file closed.
  ClosePreprFile();
  DropTextAfterError();
}

void CKorVXH_Indan::LoadTopology() {
  if (error_.IsError()) return;
  // Unlike the parameter record, the topology is rebuilt from this step alone, and it is handed
  // the parameter record before any block line is read.
  topology_.Reset();
  topology_.SetParam(&param_);
  SeekStep(step_);
  if (FindSection("#TOPOLOGY", "#END_TOPOLOGY") != 0) {
    Fail(MissingSection("#TOPOLOGY", step_));
  } else {
    std::string text;
    while (ReadBlockText(text) == 0) topology_.AddBlockLine(text, error_);
    topology_.CheckDuplicateBlocks(error_);
    ClosePreprFile();
    // Block paths are made absolute against the task folder only when reading and the duplicate
    // check left no error.
    if (!error_.IsError()) topology_.MakeBlockPathsAbsolute(taskFolder_);
  }
  ClosePreprFile();
  DropTextAfterError();
}

void CKorVXH_Indan::LoadLinkList() {
  if (error_.IsError()) return;
  // There is no Reset here: links are added to the topology that LoadTopology just built, so
  // LoadLinkList must run after it.
  topology_.SetParam(&param_);
  SeekStep(step_);
  if (FindSection("#LINK_LIST", "#END_LINK") != 0) {
    Fail(MissingSection("#LINK_LIST", step_));
  } else {
    std::string line;
    while (ReadSectionLine(line) == 0) topology_.ParseLinkLine(line, error_);
    topology_.CheckAllLinked(error_);
  }
  ClosePreprFile();
  DropTextAfterError();
}

void CKorVXH_Indan::LoadOutput() {
  if (error_.IsError()) return;
  output_.Reset();
  // The factors must be set before any line is parsed, because the SMATRIX and FIELD_DISTRIBUTION
  // handlers multiply by them; after Reset they are 0, and every frequency would then fail the ">
  // 0" check.
  output_.SetUnitFactors(param_.GetFreqUnitFactor(), param_.GetTimeUnitFactor());
  SeekStep(step_);
  if (FindSection("#OUTPUT", "#END_OUTPUT") != 0) {
    Fail(MissingSection("#OUTPUT", step_));
  } else {
    std::string line;
    while (ReadSectionLine(line) == 0) output_.ParseLine(line, error_);
    output_.CheckSection(error_);
    if (!error_.IsError()) output_.MakePathsAbsolute(taskFolder_);
  }

  if (!error_.IsError() && output_.IsSMatrixRequested()) {
    // The wideband test reads the topology, so LoadOutput must follow LoadTopology.
    const bool wideband = HasWidebandInput(topology_.GetBlockList());
    const double unit = param_.GetFreqUnitFactor();
    const char* unitWord = param_.GetFreqUnitName().c_str();
    const double frequency = output_.GetSMatrixFrequency();
    // A window end below zero means the SMATRIX line gave no window. A wideband step then gets the
    // window from 0 to the step's Tmax; a single-frequency step fails.
    if (output_.GetSMatrixWindowEnd() < 0.0) {
      if (wideband)
        output_.SetSMatrixWindow(0.0, param_.GetTmax());
      else
        Fail(
            FormatC("%s: with one frequency the window is required - %s name; %lg; Tmin; Tmax; "
                    "with Tmin in the "
                    "steady state",
                    kSMatrixKeyword, kSMatrixKeyword, frequency / unit));
    }
    const double freq = param_.GetFreq();
    // The tolerance is relative to FREQ. With FREQ 1e9 Hz, an SMATRIX frequency of 1e9+0.5 Hz
    // passes and 1e9+2 Hz fails. Wideband steps skip this check.
    if (!wideband && !error_.IsError() && std::fabs(frequency - freq) > std::fabs(freq) * 1e-9) {
      Fail(FormatC(
          "%s: the frequency %lg %s differs from FREQ %lg %s of step %d. With one frequency the "
          "S-matrix is "
          "calculated at FREQ - set the frequency in %s equal to FREQ (%s name; %lg; Tmin; Tmax;)",
          kSMatrixKeyword, frequency / unit, unitWord, freq / unit, unitWord, step_,
          kSMatrixKeyword, kSMatrixKeyword, freq / unit));
    }
  }
  ClosePreprFile();
  DropTextAfterError();
}

// Counting runs first and checks the whole file; only then are the parameters of steps 1 to n, the
// topology, the links and the output loaded, in that order.
void CKorVXH_Indan::LoadStep(const std::string& taskFile, int n) {
  if (taskFile.empty()) {
    Reset();
    Fail("bad file name (lenght of file name < 1)");
    return;
  }
  SetTaskFile(taskFile);
  const int count = CountSteps();
  if (error_.IsError()) return;
  // n must lie in 1..count. For a file of 3 steps, n = 4 or n = 0 reports "from 1 to 3".
  if (n > 0 && count >= n) {
    SetStepNumber(n);
    LoadParmUpToStep();
    LoadTopology();
    LoadLinkList();
    LoadOutput();
  } else {
    Fail(FormatC("bad step number %d (in file %s step number must be from 1 to %d) ", n,
                 taskFile.c_str(), count));
    DropTextAfterError();
  }
}

}  // namespace kor
