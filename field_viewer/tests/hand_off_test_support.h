#pragma once
// A field view without a window for the hand-off tests, and frames written
// by the solver's own field-file writer.

#include <string>
#include <vector>

#include "field_viewer/field_view_steps.h"
#include "field_viewer/ornavu_doc.h"
#include "foundation/fields/field_file_header.h"
#include "solver/core/results/field_file_writer.h"

using namespace kor;
using namespace kor::core;

namespace viewer_test {

class RecordingView : public FieldViewSink {
 public:
  explicit RecordingView(COrnavuDoc& doc) : doc_(doc) {}
  CKorLibError& ViewError() override { return error; }
  void FreeScene() override { ++scenesFreed; }
  // Notes the frame; a set buildError stands for a failing topology load.
  void BuildScene() override {
    seen.push_back(doc_.GetStepNumber());
    if (!buildError.empty()) error.SetErrorString(buildError);
  }
  void DrawScene() override { ++draws; }
  void RedrawNow() override { ++errorScreens; }
  void FrameRefused(const CKorLibError& documentError) override {
    refusals.push_back(documentError.GetText());
  }

  CKorLibError error;
  std::vector<int> seen;  // nT of every frame the scene was built from
  std::string buildError;
  int scenesFreed = 0;
  int draws = 0;
  int errorScreens = 0;
  std::vector<std::string> refusals;  // the frames refused while a picture stayed

 private:
  COrnavuDoc& doc_;
};

inline constexpr int kFrameNX = 4;
inline constexpr int kFrameNY = 3;

// Frame nT through the solver's writer (renamed in, flag clear), its values
// written with format ("": raw).
inline FieldFrameResult PublishFrame(const std::string& path, int nT,
                                     const FieldHandOff& handOff = {},
                                     const std::string& format = "") {
  FieldFileHeader header;
  header.stepNumber = nT;
  header.time = nT * 1e-12;
  header.delta = 0.001;
  header.nX = kFrameNX;
  header.nY = kFrameNY;
  std::vector<double> values(kFrameNX * kFrameNY, static_cast<double>(nT));
  return WriteFieldFile(path, FormatFieldFileHeader(header), values.data(), 1, kFrameNX, kFrameNY,
                        format, handOff);
}

}  // namespace viewer_test
