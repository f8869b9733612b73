// Wideband S-matrix extraction of a 4-port signal file of 100,000 samples:
// a transient pulse (spectrum scan, Fourier sums), a steady run with a list
// of 99 tones (one least-squares fit of every series) and a steady run of 5
// tones found by the scan (two windowed scans, then the fit).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/wideband/wideband.h"
#include "platform/c_locale.h"

using namespace kor;

namespace {

constexpr int kSamples = 100000;
constexpr int kPorts = 4;
// 100000 samples of this step span about 1.455 microseconds, and the highest frequency the
// sampling can represent is 2^35 Hz, about 34.4 GHz, above every tone used here.
constexpr double kDt = 1.0 / 68719476736.0;  // 2^-36 s
constexpr double kTwoPi = 6.283185307179586;

std::string Folder() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_wideband";
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Gives a Gaussian envelope of width 0.5 ns centred at 5 ns on a 5 GHz carrier. Where x squared
// exceeds 69 the envelope is below exp(-69), about 1e-30, and 0 is returned instead. At t = 5 ns,
// x = 0 and the value is 1.
double Pulse(double t) {
  const double x = (t - 5e-9) / 0.5e-9;
  return x * x > 69 ? 0 : std::exp(-x * x) * std::cos(kTwoPi * 5e9 * (t - 5e-9));
}

enum class Kind { kPulse, kListedTones, kScannedTones };

// Sums count unit cosines at spacing, 2 times spacing and so on, with phase 0.1 j. With 99 tones
// at 1e8 they run from 0.1 to 9.9 GHz; with 5 at 1.3e9 they run from 1.3 to 6.5 GHz.
double Tones(double t, int count, double spacing) {
  double sum = 0;
  for (int j = 0; j < count; ++j) sum += std::cos(kTwoPi * spacing * (j + 1) * t + 0.1 * j);
  return sum;
}

double Incident(Kind kind, double t) {
  switch (kind) {
    case Kind::kPulse:
      return Pulse(t);
    case Kind::kListedTones:
      return Tones(t, 99, 1e8);
    case Kind::kScannedTones:
      return Tones(t, 5, 1.3e9);
  }
  return 0;
}

// Port 0 is driven; every port sees a delayed, scaled copy.
std::string WriteSignalFile(const char* name, Kind kind) {
  const std::string path = Folder() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  platform::FprintfC(file, "#KOR_GraphicsOutputSignalFile FormVer2.0 2000 \r\n!File name %s\r\n",
                     path.c_str());
  platform::FprintfC(file,
                     "#KOR_GROTS_Freq 5e+09\r\n#KOR_GROTS_InpNum -2\r\n!nT\tnBlock\tUp\tUo\r\n");
  platform::FprintfC(file, "#KOR_GROTS_Wideband 1");
  // Only the listed-tone file names its 99 frequencies; the other two leave the tones to be found.
  if (kind == Kind::kListedTones) {
    platform::FprintfC(file, "\r\n#KOR_GROTS_SigFreq ");
    for (int j = 0; j < 99; ++j) platform::FprintfC(file, " %.10lg", 1e8 * (j + 1));
  }
  // Ports are numbered 2 to 5.
  for (int k = 0; k < kPorts; ++k)
    platform::FprintfC(file, "\r\n#KOR_GROTS_Port %d %.10lg %.10lg %.10lg 1 1", k + 2, 1e-4, 0.02,
                       5e9);
  for (int n = 0; n < kSamples; ++n) {
    const double t = n * kDt;
    platform::FprintfC(file, "\r\n%9d%15.7g", n, t);
    for (int k = 0; k < kPorts; ++k) {
      // Port k receives the incident signal delayed by 50 (k+1) samples and scaled by 0.5/(k+1).
      // Port 2 gets 50 samples and 0.5, and port 5 gets 200 samples and 0.125; only port 2 has a
      // nonzero Up.
      const double delayed = (n - 50 * (k + 1)) * kDt;
      const double up = k == 0 ? Incident(kind, t) : 0;
      const double uo = 0.5 / (k + 1) * Incident(kind, delayed);
      platform::FprintfC(file, "%4d%15.7g%15.7g", k + 2, up, uo);
    }
  }
  std::fclose(file);
  return path;
}

void Run(benchmark::State& state, Kind kind, const char* name) {
  const std::string signal = WriteSignalFile((std::string(name) + ".t").c_str(), kind);
  const std::string smatrix = Folder() + "/" + name + ".s";
  int tones = 0;
  for (auto _ : state) {
    // The signal file is written once, before timing. The S-matrix file is removed at the start of
    // each iteration, so every run writes it anew.
    std::filesystem::remove(smatrix);
    CKorWideband wideband;
    wideband.Compute(signal, smatrix, 0, 0);
    if (wideband.HasError()) state.SkipWithError(wideband.GetErrorText().c_str());
    tones = static_cast<int>(wideband.GetTones().size());
  }
  state.counters["tones"] = tones;
  state.counters["samples"] = kSamples;
  state.counters["ports"] = kPorts;
}

void BM_WidebandPulse(benchmark::State& state) {
  Run(state, Kind::kPulse, "pulse");
}
void BM_WidebandSteady99ListedTones(benchmark::State& state) {
  Run(state, Kind::kListedTones, "listed");
}
void BM_WidebandSteadyScannedTones(benchmark::State& state) {
  Run(state, Kind::kScannedTones, "scanned");
}

BENCHMARK(BM_WidebandPulse)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WidebandSteady99ListedTones)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WidebandSteadyScannedTones)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
