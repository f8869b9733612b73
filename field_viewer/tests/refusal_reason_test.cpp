// Ornavux's refusals of the files it reads name the system's reason after
// its own text, at places that refuse also as root.

#include <gtest/gtest.h>

#include <string>

#include "field_viewer/kor_block_tpl.h"
#include "field_viewer/ornavu_doc.h"
#include "field_viewer/tests/viewer_test_files.h"
#include "platform/tests/refusing_places.h"

namespace kor {
namespace {

TEST(OrnavuxRefusals, TheFrameAndTheTopologyNameTheSystemsReason) {
  const std::string folder = viewer_test::ScratchPath("places");
  for (const kor_test::RefusingPlace& place : kor_test::RefusingPlaces(folder, "w.ex")) {
    SCOPED_TRACE(place.what);
    COrnavuDoc frame;
    frame.SetPathName(place.path);
    frame.OpenFieldFile();
    EXPECT_EQ(frame.GetError().GetText(),
              "can't open data file {" + place.path + "}: " + place.reason);

    const std::string topology = place.path.substr(0, place.path.size() - 3) + ".tt";
    CKorBlockTpl tpl;
    CKorLibError error;
    tpl.Load(topology, error);
    EXPECT_EQ(error.GetText(), "Can't open topology file " + topology + ": " + place.reason);
  }
}

}  // namespace
}  // namespace kor
