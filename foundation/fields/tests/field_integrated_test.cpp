/*
 * Tests CFieldIntegrated end to end through the fixture's SinusoidRun, whose Request, Setup and
 * Drive steps run a sinusoidal field with a given amplitude and phase per node. Sums over a time
 * window become the amplitude and phase files (.AMP/.FAZ) and the directional-pattern file (.DAT).
 * The sums may live in files, in memory over the whole grid, or in memory for the contour frame
 * only, and the tests show that all three give the same pattern bytes. They also show that a plane
 * wave radiates only through its outgoing side. Sums allocated for one grid or frequency list end
 * in an error instead of being outrun when the request changes afterwards.
 */
#include "foundation/fields/field_integrated.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "field_integration_fixture.h"
#include "foundation/fields/field_file_header.h"
#include "platform/c_locale.h"
#include "platform/memory.h"

using namespace kor;

using namespace fieldtest;

namespace {

struct GridFile {
  FieldFileHeader header;
  std::vector<double> values;  // row by row
};

// Reads a distribution file with the shared header codec and the documented
// row layout (CR LF before every row).
bool ReadGridFile(const std::string& path, GridFile& out) {
  std::string bytes = ReadFile(path);
  size_t offset = 0;
  if (!ParseFieldFileHeader(bytes, out.header, offset)) return false;
  out.values.clear();
  for (int j = 0; j < out.header.nY; ++j) {
    if (j > 0) {
      // Row 0 needs no separator here, since the header parser's offset already lies past the CR
      // LF that precedes it.
      if (bytes.compare(offset, 2, "\r\n") != 0) return false;
      offset += 2;
    }
    for (int i = 0; i < out.header.nX; ++i) {
      if (offset + 8 > bytes.size()) return false;
      double v;
      std::memcpy(&v, bytes.data() + offset, 8);
      out.values.push_back(v);
      offset += 8;
    }
  }
  return offset == bytes.size();
}

// Angle difference folded into (−π, π].
double AngleGap(double a, double b) {
  // Example: a gap of 3π/2 folds to −π/2.
  return std::atan2(std::sin(a - b), std::cos(a - b));
}

// Amplitude and phase change with both i and j, so swapped indexes or rows show. Worked value:
// node (2, 1) has amplitude 0.54 and phase −2.63.
double NodeAmplitude(int i, int j) {
  return 0.5 + 0.01 * i + 0.02 * j;
}
double NodePhase(int i, int j) {
  return -3.0 + 0.15 * i + 0.07 * j;
}

}  // namespace

TEST(FieldIntegrated, SinusoidGivesAmplitudeAndNegatedPhaseInBothStorages) {
  struct Case {
    const char* name;
    bool memory;
    double angleFactor;  // radians per task angle unit
  } cases[] = {
      {"files_radian", false, 1.0},
      {"memory_radian", true, 1.0},
      {"memory_gradus", true, 0.01745329251993889},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = FreshDir(std::string("sinusoid_") + c.name);
    SinusoidRun run;
    run.amplitude = NodeAmplitude;
    run.phase = NodePhase;
    // Phases are written in the task angle unit; the factor, one degree in radians for the gradus
    // case, turns them back to radians.
    run.units.angleUnitFactor = c.angleFactor;
    run.x0 = -0.1;
    run.y0 = 0.25;
    CFieldIntegrated fi;
    run.Request(fi, dir + "/field", c.memory);
    run.Setup(fi);
    run.Drive(fi);
    ASSERT_EQ(fi.HasError(), 0) << fi.GetErrorText();
    // After the window has ended, the object no longer counts as inside it.
    EXPECT_EQ(fi.IsInsideWindow(), 0);

    GridFile amp, faz;
    ASSERT_TRUE(ReadGridFile(dir + "/field.AMP", amp));
    ASSERT_TRUE(ReadGridFile(dir + "/field.FAZ", faz));
    EXPECT_EQ(amp.header.stepNumber, run.lastWindowStep());
    // The header holds the time as printed with %lg, so the comparison uses that rounded value.
    EXPECT_EQ(amp.header.time, platform::AtofC(platform::FormatC("%lg", run.windowEnd()).c_str()));
    EXPECT_EQ(amp.header.nX, run.nX);
    EXPECT_EQ(amp.header.nY, run.nY);
    EXPECT_EQ(amp.header.xMin, -0.1);
    EXPECT_EQ(amp.header.yMin, 0.25);
    EXPECT_EQ(amp.header.longUnitName, "mm");
    EXPECT_EQ(amp.header, faz.header);
    for (int j = 0; j < run.nY; ++j)
      for (int i = 0; i < run.nX; ++i) {
        const size_t n = static_cast<size_t>(j) * run.nX + i;
        ASSERT_NEAR(amp.values[n], NodeAmplitude(i, j), 1e-9) << i << "," << j;
        // The written phase is the field's phase with its sign turned.
        ASSERT_NEAR(AngleGap(faz.values[n] * c.angleFactor, -NodePhase(i, j)), 0.0, 1e-9)
            << i << "," << j;
      }
    // File storage leaves the .SIN sums file with step 0 and time 0 in its header; memory storage
    // creates none.
    if (!c.memory) {
      GridFile sums;
      ASSERT_TRUE(ReadGridFile(dir + "/field.SIN", sums));
      EXPECT_EQ(sums.header.stepNumber, 0);
      EXPECT_EQ(sums.header.time, 0.0);
    } else {
      EXPECT_FALSE(Exists(dir + "/field.SIN"));
    }
    EXPECT_TRUE(Exists(dir + "/field.DAT"));
  }
}

TEST(FieldIntegrated, FileMemoryAndBorderStorageGiveTheSameBits) {
  SinusoidRun run;
  run.amplitude = NodeAmplitude;
  run.phase = NodePhase;
  std::string files = FreshDir("same_files"), memory = FreshDir("same_memory"),
              border = FreshDir("same_border");
  {
    CFieldIntegrated fi;
    run.Request(fi, files + "/f", false);
    run.Setup(fi);
    run.Drive(fi);
    ASSERT_EQ(fi.HasError(), 0) << fi.GetErrorText();
  }
  {
    CFieldIntegrated fi;
    run.Request(fi, memory + "/f", true);
    run.Setup(fi);
    EXPECT_EQ(fi.IsBorderStorage(), 0);
    run.Drive(fi);
    ASSERT_EQ(fi.HasError(), 0) << fi.GetErrorText();
  }
  {
    CFieldIntegrated fi;
    fi.SetForceBorder(true);
    run.Request(fi, border + "/f", true);
    run.Setup(fi);
    EXPECT_EQ(fi.IsBorderStorage(), 1);
    run.Drive(fi);
    ASSERT_EQ(fi.HasError(), 0) << fi.GetErrorText();
  }
  // File and whole-grid memory storage must agree bit for bit in all three files; the frame run
  // only in the pattern file.
  for (const char* ext : {".AMP", ".FAZ", ".DAT"})
    EXPECT_EQ(ReadFile(files + "/f" + ext), ReadFile(memory + "/f" + ext)) << ext;
  EXPECT_EQ(ReadFile(files + "/f.DAT"), ReadFile(border + "/f.DAT"));
  EXPECT_FALSE(Exists(border + "/f.AMP"));  // the frame alone gives no distribution files
}

TEST(FieldIntegrated, FieldLookupFromFilesEqualsLookupFromArrays) {
  SinusoidRun run;
  run.amplitude = NodeAmplitude;
  run.phase = NodePhase;
  std::string dir = FreshDir("lookup");
  CFieldIntegrated fi;
  run.Request(fi, dir + "/f", false);
  run.Setup(fi);
  run.Drive(fi);
  ASSERT_EQ(fi.HasError(), 0) << fi.GetErrorText();
  const std::string fromArrays = ReadFile(dir + "/f.DAT");
  // Too little memory for the result arrays: every lookup reads the files.
  platform::SetAvailableMemoryForTest(64);
  fi.FinishAndWrite(run.units);
  platform::SetAvailableMemoryForTest(0);
  ASSERT_EQ(fi.HasError(), 0) << fi.GetErrorText();
  EXPECT_EQ(ReadFile(dir + "/f.DAT"), fromArrays);
}

TEST(FieldIntegrated, WindowBeyondTheRunWritesNothing) {
  SinusoidRun run;
  std::string dir = FreshDir("beyond");
  CFieldIntegrated fi;
  run.Request(fi, dir + "/f", true);
  // The window now ends long after the run stops, so the sums never finish and no file is written.
  fi.SetWindowEnd(run.windowEnd() * 100);
  run.Setup(fi);
  run.Drive(fi);
  EXPECT_EQ(fi.HasError(), 0);
  EXPECT_EQ(fi.IsInsideWindow(), 1);
  EXPECT_FALSE(Exists(dir + "/f.AMP"));
  EXPECT_FALSE(Exists(dir + "/f.DAT"));
}

TEST(FieldIntegrated, MultiFrequencyFilesEqualSingleFrequencyFrameRuns) {
  SinusoidRun run;
  run.amplitude = NodeAmplitude;
  run.phase = NodePhase;
  run.samples = 40;
  const double f1 = 1.5e9, f2 = 1.55e9;
  std::string multi = FreshDir("multi");
  CFieldIntegrated fi;
  run.Request(fi, multi + "/p", true);
  run.Setup(fi);
  // Values are in units of 1e9 Hz. The list is given before AllocateIntegrals, so sums exist for
  // both frequencies, and the storage becomes the frame.
  fi.ParseFrequencyList("1.5 1.55", 1e9);
  fi.AllocateIntegrals();
  ASSERT_EQ(fi.IsBorderStorage(), 1);
  run.Drive(fi, f1);
  ASSERT_EQ(fi.HasError(), 0) << fi.GetErrorText();
  // The pattern name keeps the bare base, but the files carry the MHz suffixes instead.
  EXPECT_EQ(fi.GetPatternFileName(), multi + "/p.DAT");
  EXPECT_FALSE(Exists(multi + "/p.DAT"));
  ASSERT_TRUE(Exists(multi + "/p_1500MHz.DAT"));
  ASSERT_TRUE(Exists(multi + "/p_1550MHz.DAT"));

  // Each frequency run alone with forced frame storage must give the same bytes as its file from
  // the list run.
  for (double f : {f1, f2}) {
    SCOPED_TRACE(f);
    std::string single = FreshDir("multi_single");
    CFieldIntegrated one;
    one.SetForceBorder(true);
    run.Request(one, single + "/p", true);
    one.SetFrequency(f);
    run.Setup(one);
    run.Drive(one, f1);
    ASSERT_EQ(one.HasError(), 0) << one.GetErrorText();
    EXPECT_EQ(ReadFile(single + "/p.DAT"),
              ReadFile(multi + (f == f1 ? "/p_1500MHz.DAT" : "/p_1550MHz.DAT")));
  }
}

namespace {

struct Emitter {
  double x = 0, y = 0, amplitude = 0, faza = 0, fiMin = 0, fiMax = 0;
  std::string pattern;
};

// The first three lines (frequency, "N = …", "1.") are skipped, with N taken from the second. Each
// emitter line must match all eight fields and be numbered consecutively from 1.
std::vector<Emitter> ReadEmitters(const std::string& path, int& declared) {
  std::vector<Emitter> emitters;
  std::string text = ReadFile(path);
  int line = 0;
  platform::ForEachLine(text, [&](std::string_view view) {
    std::string s(view);
    if (line == 1) platform::SscanfC(s.c_str(), "N = %d;", &declared);
    if (line++ < 3) return;
    Emitter e;
    int number = 0;
    char pattern[32] = {};
    int got = platform::SscanfC(
        s.c_str(),
        "%d   X = %lg mm; Y = %lg mm; Amplitude = %lg; Faza = %lg degree; FiMin = %lg "
        "degree; FiMax = %lg degree; %31s",
        &number, &e.x, &e.y, &e.amplitude, &e.faza, &e.fiMin, &e.fiMax, pattern);
    EXPECT_EQ(got, 8) << s;
    EXPECT_EQ(number, static_cast<int>(emitters.size()) + 1);
    e.pattern = pattern;
    emitters.push_back(e);
  });
  return emitters;
}

}  // namespace

TEST(FieldIntegrated, PlaneWaveRadiatesOnlyThroughItsOutgoingSide) {
  constexpr double c = 299792458.0;
  SinusoidRun run;
  run.nX = 60;
  run.nY = 40;
  // Wave number 2πf/c; the waves below run along an axis with phase −(kx·x + ky·y).
  const double k = 2 * kPiUsed * run.frequency / c;  // wave number, rad/m
  const double delta = run.delta;
  const double K = std::sqrt(delta / 3 * 0.999996 / 0.9361811) * (run.frequency * delta / c) /
                   std::sqrt(run.frequency / c);
  // Contour 10 steps inside: 40 points along X, 20 along Y.
  const int nx = 40, ny = 20;
  enum Side { kLeft, kRight, kBottom, kTop };
  struct Case {
    const char* name;
    double kx, ky;  // field cos(ωt − kx·x − ky·y)
    Side incoming, outgoing;
    double derivativeTurn;  // the derivative along the axis changes sign with the direction
  } cases[] = {
      {"towards +x", k, 0, kLeft, kRight, 0.0},
      {"towards -x", -k, 0, kRight, kLeft, kPiUsed},
      {"towards +y", 0, k, kBottom, kTop, 0.0},
      {"towards -y", 0, -k, kTop, kBottom, kPiUsed},
  };
  for (const Case& wave : cases) {
    SCOPED_TRACE(wave.name);
    run.phase = [&](int i, int j) { return -(wave.kx * i * delta + wave.ky * j * delta); };
    std::string dir = FreshDir("plane_wave");
    CFieldIntegrated fi;
    run.Request(fi, dir + "/w", true);
    run.Setup(fi);
    run.Drive(fi);
    ASSERT_EQ(fi.HasError(), 0) << fi.GetErrorText();
    int declared = 0;
    std::vector<Emitter> emitters = ReadEmitters(dir + "/w.DAT", declared);
    // 3 emitters per point: ny points on the left and right sides, nx on the bottom and top, 6·(40
    // + 20) = 360 in all.
    ASSERT_EQ(declared, 6 * (nx + ny));
    ASSERT_EQ(emitters.size(), static_cast<size_t>(declared));

    // Side starts in file order: left 0, right 3·20 = 60, bottom 120, top 120 + 3·40 = 240.
    const size_t sideStart[4] = {0, 3u * ny, 6u * ny, 6u * ny + 3u * nx};
    const size_t sidePoints[4] = {ny, ny, nx, nx};
    const double sector[4][2] = {
        {90.001, 269.999}, {-90.001, 89.999}, {180.001, 359.999}, {0.001, 179.999}};
    const bool alongX = wave.ky == 0;
    for (int side = 0; side < 4; ++side) {
      for (size_t p = 0; p < sidePoints[side]; ++p) {
        const Emitter* e = &emitters[sideStart[side] + 3 * p];
        EXPECT_EQ(e[0].pattern, "1.");
        EXPECT_EQ(e[1].pattern, "cos(f)");
        EXPECT_EQ(e[2].pattern, "sin(f)");
        EXPECT_EQ(e[0].fiMin, sector[side][0]);
        EXPECT_EQ(e[0].fiMax, sector[side][1]);
        // Only the two sides the wave crosses are checked for values; the other two only for
        // sector and pattern names.
        const bool sideAcrossWave = alongX ? side <= kRight : side >= kBottom;
        if (!sideAcrossWave) continue;
        const Emitter& uniform = e[0];
        const Emitter& derivative = alongX ? e[1] : e[2];
        const double xm = uniform.x / 1000, ym = uniform.y / 1000;
        // The side the wave comes in through gives zero for both the uniform and the derivative
        // emitter.
        if (side == wave.incoming) {
          EXPECT_EQ(uniform.amplitude, 0.0);
          EXPECT_EQ(derivative.amplitude, 0.0);
          continue;
        }
        // Outgoing: |F| = 1, the derivative emitter sin(kΔ)/(kΔ) of it, both
        // with the phase of the field (k·r) written with its sign turned; the
        // derivative of a wave running towards −x or −y is turned by π.
        EXPECT_NEAR(uniform.amplitude, K, K * 2e-5);
        EXPECT_NEAR(derivative.amplitude, K * std::sin(k * delta) / (k * delta), K * 2e-5);
        const double fieldPhase = wave.kx * xm + wave.ky * ym;
        // Positions were read in mm and converted to metres for fieldPhase; faza is turned from
        // degrees to radians before comparing.
        EXPECT_NEAR(AngleGap(uniform.faza * kPiUsed / 180, -fieldPhase), 0.0, 1e-4);
        EXPECT_NEAR(AngleGap(derivative.faza * kPiUsed / 180, -fieldPhase - wave.derivativeTurn),
                    0.0, 1e-4);
      }
    }
  }
}

// A step stopped inside the window, exported (which takes the grid from the
// .AMP and .FAZ files left by an earlier run on another grid) and continued:
// the memory sums still belong to the step's own grid, so going on must end
// in an error instead of running past them.
TEST(FieldIntegrated, ExportOfFilesFromAnotherGridDoesNotOutgrowTheMemorySums) {
  struct Case {
    const char* name;
    int nextStep;  // first step after the export: inside the window, or the one ending it
  };
  SinusoidRun step;
  for (const Case& c : {Case{"continue_inside", step.firstStep + 6},
                        Case{"continue_at_end", step.lastWindowStep()}}) {
    SCOPED_TRACE(c.name);
    std::string dir = FreshDir("stale_export");
    // A 60×60 run first leaves .AMP/.FAZ files of another grid under the same name.
    SinusoidRun earlier;
    earlier.nX = 60;
    earlier.nY = 60;
    {
      CFieldIntegrated old;
      earlier.Request(old, dir + "/f", true);
      earlier.Setup(old);
      earlier.Drive(old);
      ASSERT_EQ(old.HasError(), 0) << old.GetErrorText();
    }

    CFieldIntegrated fi;
    step.Request(fi, dir + "/f", true);
    step.Setup(fi);
    ASSERT_EQ(fi.IsBorderStorage(), 0);
    // One value of 0.5 per node at stride kStride, offset by kSlot, for the hand-driven steps.
    std::vector<double> nodes(static_cast<size_t>(step.nX) * step.nY * kStride, 0.5);
    for (int k = 0; k < step.firstStep + 5; ++k)
      fi.AccumulateStep(k * step.dt(), k, nodes.data() + kSlot);
    ASSERT_EQ(fi.IsInsideWindow(), 1);
    // Exporting inside the window takes its grid from the 60×60 files, while the memory sums stay
    // sized for this step's grid.
    fi.FinishAndWrite(step.units);
    ASSERT_EQ(fi.HasError(), 0) << fi.GetErrorText();

    // Going on after the export must stop with this error, whether the next step is inside the
    // window or ends it.
    fi.AccumulateStep(c.nextStep * step.dt(), c.nextStep, nodes.data() + kSlot);
    EXPECT_EQ(fi.GetErrorText(), "Isn't initial prSin or prCos Array for Field Integrate");
  }
}

// A frequency list given after the sums were allocated has no sums for its
// later frequencies: the pattern files of those end in the error, and the
// accumulation never writes past the sums.
TEST(FieldIntegrated, FrequencyListWithoutItsSumsEndsInAnError) {
  SinusoidRun run;
  std::string dir = FreshDir("list_late");
  CFieldIntegrated fi;
  fi.SetForceBorder(true);
  run.Request(fi, dir + "/p", true);
  run.Setup(fi);
  ASSERT_EQ(fi.IsBorderStorage(), 1);
  // The list arrives after Setup allocated frame sums for a single frequency.
  fi.ParseFrequencyList("1 1.5 2", 1e9);
  run.Drive(fi);
  EXPECT_EQ(fi.GetErrorText(), "Isn't initial prSin or prCos Array for Field Integrate");
  // The first frequency still gets its file; the next has no sums, so the run stops with the error
  // before writing it.
  EXPECT_TRUE(Exists(dir + "/p_1000MHz.DAT"));
  EXPECT_FALSE(Exists(dir + "/p_1500MHz.DAT"));
}
