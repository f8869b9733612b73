// KORLOBE's refusals of the files it reads and writes name the system's
// reason after its own text, at places that refuse also as root.

#include <gtest/gtest.h>

#include <string>

#include "graph_viewer/deviation_tools.h"
#include "graph_viewer/random_sequence.h"
#include "pattern_test_files.h"
#include "platform/tests/refusing_places.h"

using namespace kor;
using namespace patterntest;

namespace {

const char* kEmitters =
    "Frequence = 1.5 Ghz;\r\nN = 1;\r\n1.\r\n"
    "1   X = 10 mm; Y = -2.5 mm; Amplitude = 2; Faza = 30 degree;\r\n";

TEST(KorlobeRefusals, EachFileRefusedNamesTheSystemsReason) {
  const std::string source = Scratch("emitters.dat");
  WriteText(source, kEmitters);
  const std::string required = Scratch("required.opt");
  WriteText(required, "0 1\n90 1\n");
  for (const kor_test::RefusingPlace& place :
       kor_test::RefusingPlaces(Scratch("places"), "d8.dat")) {
    SCOPED_TRACE(place.what);
    const std::string reason = std::string(": ") + place.reason;
    RandomSequence random;
    // An emitter file read there, a deviation file written there.
    EXPECT_EQ(MakeDeviationFile({place.path, Scratch("never.dat"), 0, 0, 0, 0}, random),
              "Error when open input data file " + place.path + reason);
    EXPECT_EQ(MakeDeviationFile({source, place.path, 0, 0, 0, 0}, random),
              "Error when open output data file " + place.path + reason);
    // A required pattern read there.
    EXPECT_EQ(CalculateDeviationPattern({Scratch("never.dev"), source, place.path}),
              "Error when open optimization file " + place.path + reason);
  }
}

}  // namespace
