#pragma once
// Frames and outlines made by the scene tests.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "field_viewer/kor_boundary_tpl.h"
#include "field_viewer/scene/field_frame.h"
#include "field_viewer/tests/viewer_test_files.h"
#include "foundation/sections/block_list.h"

using namespace kor;

namespace scene_test {

// A frame of nX × nY values value(i, j) with its own storage.
struct OwnedFrame {
  std::vector<double> values;
  FieldFrame frame;
  OwnedFrame(int nX, int nY, double delta, const std::function<double(int, int)>& value) {
    values.resize(static_cast<std::size_t>(nX) * nY);
    for (int j = 0; j < nY; ++j) {
      for (int i = 0; i < nX; ++i) values[i + static_cast<std::size_t>(nX) * j] = value(i, j);
    }
    frame.nX = nX;
    frame.nY = nY;
    frame.delta = delta;
    frame.values = values.data();
    frame.longUnitScale = 0.001;
    frame.longUnitName = "mm";
  }
};

// The outlines of a block list given in its text form.
inline std::vector<CKorBoundaryTpl> OutlinesOf(const std::vector<viewer_test::BlockText>& blocks,
                                               double delta) {
  std::string text = viewer_test::BlockListText(blocks);
  text = text.substr(text.find('\n') + 1);
  CKorVXH_BlockList list;
  std::FILE* stream = fmemopen(text.data(), text.size(), "r");
  CKorLibError error;
  list.ReadBlockList(stream, error);
  if (stream) std::fclose(stream);
  std::vector<CKorBoundaryTpl> outlines;
  BuildBlockOutlines(list, delta, error, outlines);
  return outlines;
}

}  // namespace scene_test
