// Ornavux's rows of the programs' table met by Ornavux's own reads: every
// kind of file planted at the frame, topology and profile names (see
// platform/tests/planted_nodes.h).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_viewer/kor_block_tpl.h"
#include "field_viewer/ornavu_doc.h"
#include "field_viewer/tests/viewer_test_files.h"
#include "platform/profile_settings_store.h"
#include "platform/program_files.h"
#include "platform/tests/planted_nodes.h"

namespace {

namespace door = kor_test::door;
namespace files = platform::files;
using door::Outcome;

// Builds one driver for each kind of file Ornavux touches; each driver runs the program's own code
// on a given path and turns the result into an Outcome of success and error text.
std::vector<door::RowDriver> OrnavuxDrivers() {
  std::vector<door::RowDriver> drivers;
  // A frame counts as opened when OpenFieldFile leaves the document's error unset; that error's
  // text goes into the Outcome.
  door::RowDriver frame{&files::kFieldFrameShown, [](const std::string& path) {
                          kor::COrnavuDoc doc;
                          doc.SetPathName(path);
                          doc.OpenFieldFile();
                          return Outcome{!doc.GetError().IsError(), doc.GetError().GetText()};
                        }};
  // Frame contents the viewer opens without error: a header with default values, followed by grid
  // rows.
  frame.readable =
      viewer_test::FieldHeader({}) + viewer_test::GridRows(2, 2, 8, viewer_test::Pattern);
  drivers.push_back(frame);
  // The topology is loaded through CKorBlockTpl, and the Outcome reports the error that Load
  // filled in.
  door::RowDriver topology{&files::kTopologyShown, [](const std::string& path) {
                             kor::CKorBlockTpl tpl;
                             kor::CKorLibError error;
                             tpl.Load(path, error);
                             return Outcome{!error.IsError(), error.GetText()};
                           }};
  // Topology contents that load: a header naming the block list, followed by grid rows.
  topology.readable = viewer_test::TopologyHeader(viewer_test::BlockListText({}), "2", "2") +
                      viewer_test::GridRows(2, 2, 8, viewer_test::Pattern);
  drivers.push_back(topology);
  // The profile is met by a write, not a read: success is WriteString's result, and notKept()
  // gives the text. No readable contents are set for it.
  drivers.push_back({&files::kFieldViewerProfile, [](const std::string& path) {
                       platform::ProfileSettingsStore store(path);
                       const bool stored = store.WriteString("Door", "Value", "WRITTEN");
                       return Outcome{stored, store.notKept()};
                     }});
  return drivers;
}

// Runs the "Ornavux" rows of the table with these drivers, under the test's temporary directory.
TEST(OrnavuxFiles, EveryKindOfFileAtEveryNameIsMetByTheNamesRule) {
  door::DriveProgramRows({"Ornavux"}, OrnavuxDrivers(), KOR_TEST_TMP_DIR);
}

}  // namespace
