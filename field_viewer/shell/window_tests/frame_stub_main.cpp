// A stand-in for a running solver: publishes `frames` frames of a wave
// travelling along X on an nX × nY grid of 0.5 mm, each written whole and
// renamed in, and with synchronisation on waits before each frame until
// the viewer has shown the previous one. Exit code 1 when a wait timed out.
//
//   field_frame_stub <field file> <frames> <nX> <nY>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/fields/field_file_header.h"
#include "solver/core/results/field_file_writer.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string path = argv[1];
  const int frames = std::atoi(argv[2]);
  const int nX = std::atoi(argv[3]);
  const int nY = std::atoi(argv[4]);
  if (frames < 1 || nX < 2 || nY < 2 || nX > 1000 || nY > 1000) return 2;
  std::atomic<int32_t> timedOut{0};
  kor::core::FieldHandOff handOff;
  handOff.waitForViewer = true;
  handOff.timedOut = &timedOut;
  kor::FieldFileHeader header;
  header.delta = 0.0005;
  header.nX = nX;
  header.nY = nY;
  header.longUnitName = "mm";
  header.longUnitFactor = 0.001;
  header.timeUnitName = "ns";
  header.timeUnitFactor = 1e-9;
  std::vector<double> values(static_cast<size_t>(nX) * nY);
  for (int nT = 0; nT < frames; ++nT) {
    header.stepNumber = nT;
    header.time = nT * 1e-11;
    for (int j = 0; j < nY; ++j) {
      for (int i = 0; i < nX; ++i) {
        const double phase = 2 * std::numbers::pi * (i / 20.0 - nT / 10.0);
        values[i + static_cast<size_t>(nX) * j] =
            std::sin(phase) * std::sin(std::numbers::pi * j / (nY - 1));
      }
    }
    if (kor::core::WriteFieldFile(path, kor::FormatFieldFileHeader(header), values.data(), 1, nX,
                                  nY, "", handOff) != kor::core::FieldFrameResult::kWritten)
      return 1;
  }
  // The last frame too must be taken before the stub counts as done.
  kor::core::WaitForFieldViewer(path, handOff);
  return timedOut.load() ? 1 : 0;
}
