/*
 * Converts each medium's summed node properties into the per-medium admittance coefficients of the
 * node update, for both solver modes. Each SetNodeAdmittance checks the inputs and groups the
 * nodes by medium through NodeMedium. It then converts one table entry per medium on pool threads
 * in contiguous chunks and hands the table to FinishAdmittances. The X mode also counts nodes
 * whose sums mix a positive epsilon addition with plasma N or field B and warns about them. It
 * rejects the whole table when any coefficient is not finite.
 */
#include "solver/core/loop/node_admittance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "platform/c_locale.h"
#include "solver/core/grid/step_parameters.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/loop/node_pass_pool.h"

namespace kor::core {

namespace {

constexpr double kMaxHalfPhasePerStep = 1.0471975511963334;  // pi/3

// Common checks of both modes; true when the conversion may start.
template <class Mode>
bool CheckAdmittanceInputs(const NodeMedium<Mode>& medium, const AdmittanceSetup& setup,
                           double halfPhasePerStep, CKorLibError& error) {
  if (error.IsError()) return false;
  if (setup.blockCount <= 0) {
    error.SetError("InitDielArray Number of Block < 1");
    return false;
  }
  if (!medium.HasSumColumns() || medium.NodeCount() <= 0) {
    error.SetError("InitDielArray isn't initial");
    return false;
  }
  // Half the phase advance per step, w*dT/2, must lie in [0, pi/3]; a negative value fails as
  // well.
  if (halfPhasePerStep > kMaxHalfPhasePerStep || halfPhasePerStep < 0) {
    error.SetError("InitDielArray isn't initial very big Delta*Frequence");
    return false;
  }
  return true;
}

// f(begin, end, chunk) over [0, count) in contiguous chunks, one per pool
// thread (a graded grid has a medium per node); returns the chunk count.
template <class F>
int ForMediumChunks(int64_t count, F f) {
  constexpr int64_t kMediaPerThread = 65536;
  // One thread per 65536 media, at least one and at most the usable processors; e.g. 200000 media
  // give 3 chunks, [0, 66666), [66666, 133333) and [133333, 200000).
  const int threads =
      static_cast<int>(std::clamp<int64_t>(count / kMediaPerThread, 1, UsableProcessorCount()));
  // The integer bounds count*c/threads make consecutive chunks meet with no gap or overlap.
  auto chunk = [&](int c) { f(count * c / threads, count * (c + 1) / threads, c); };
  if (threads == 1) {
    chunk(0);
  } else {
    NodePassPool pool(threads);
    RunOnEachThread(pool, chunk);
  }
  // Callers index per-chunk accumulators by this chunk number, so they sum only the returned count
  // of them.
  return threads;
}

bool AllFinite(const double* y, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(y[i])) return false;
  return true;
}

}  // namespace

SNodeAdmittance ConvertMediumX(const std::array<double, 5>& sums, double dT, double c) {
  double g = sums[0];
  double n = sums[1];
  const double loss = sums[2];
  const double s = sums[3];
  const double b = sums[4];
  SNodeAdmittance a;
  double* y = a.y;
  y[2] = loss;
  // A nonzero s adds a term proportional to 2*dT on top of the loss in y[2].
  if (std::fabs(s) > 0) y[2] = s * (2 * dT) / kEpsilon0 + loss;
  // When g equals n*c exactly, the node gets neither plasma nor epsilon addition and takes the
  // dielectric branch with g = 0.
  if (std::fabs(n) > DBL_MIN && g - n * c == 0) {
    n = 0;
    g = 0;
  }
  double d;
  // Plasma branch: a negative g alone, or any nonzero n.
  if (g < 0 || std::fabs(n) > DBL_MIN) {
    const double e =
        std::fabs(n) > DBL_MIN ? -(g - n * c) / c * kPlasmaConstant : -g / c * kPlasmaConstant;
    const double o = b * b * kCyclotronConstant;
    const double f = o + e;
    y[1] = -(dT * dT * e * e / f);
    // y[3] is forced to 0 when the magnetic-plasma term is below DBL_MIN in magnitude; with b = 0,
    // o is 0 and so is y[3].
    y[3] = std::fabs(dT * dT * o * e / f + 4 * o * e / (f * f)) < DBL_MIN
               ? 0
               : 8 * dT * dT * o * e / ((dT * dT * f + 4) * f);
    y[4] = 2 * (4 - dT * dT * f) / (dT * dT * f + 4);
    y[5] = y[4] * y[3] * 0.25;
    d = std::fabs(y[1]) + 4 + y[2] + 0.5 * y[3];
  } else {
    // g within 0.004 of 4 is moved to 3.996 or 4.004; e.g. g = 4.001 becomes 4.004 and y[1] =
    // 16.016.
    if (std::fabs(g - 4) < 0.004) g = g < 4 ? 3.996 : 4.004;
    y[1] = 4 * g;
    y[3] = 0;
    y[4] = -2;
    y[5] = 0;
    d = std::fabs(y[1]) + 4 + y[2];
  }
  // For example a dielectric g = 2 with no loss gives y[1] = 8, d = 8 + 4 = 12 and y[0] = 1/6.
  y[0] = 2 / d;
  return a;
}

double HModeNegativeScale(double deltaM, double freqHz) {
  // k = 2*pi*deltaM*freqHz / c; the result k*k/2 is the scale ConvertMediumH applies to negative
  // values.
  const double k = (deltaM * freqHz * 2 * kPiTruncated) / kSpeedOfLight;
  return k * k * 0.5;
}

SNodeAdmittanceH ConvertMediumH(double g, double e) {
  double v = g;
  // A negative value is scaled by e; any other value gets the same shift away from 4 as the X mode
  // and is multiplied by 4.
  if (v < 0) {
    v = v * e;
  } else {
    if (std::fabs(v - 4) < 0.004) v = v < 4 ? 3.996 : 4.004;
    v = v * 4;
  }
  SNodeAdmittanceH a;
  a.y[0] = v;
  a.y[1] = 2 / (std::fabs(v) + 4);
  return a;
}

bool SetNodeAdmittance(NodeMedium<XModeTraits>& medium, const AdmittanceSetup& setup,
                       const std::atomic<int>& running, CalculationHost& messages,
                       CKorLibError& error) {
  // Angular frequency w; the checks take w*dT/2, and c below uses its square.
  const double w = setup.freqHz * 2 * kPiTruncated;
  if (!CheckAdmittanceInputs(medium, setup, w * setup.dT * 0.5, error)) return false;
  const double c = kPlasmaConstant / w / w;
  messages.StatusPane0("Set node admitance");
  // No table is built when the grouping does not finish.
  if (!medium.GroupNodesByMedium(running, messages)) return false;

  // Census over the nodes, before any conversion (sums of whole node
  // counts: exact in any order).
  double bothCount = 0, divergingCount = 0, fieldWithoutPlasma = 0;
  const int64_t media = medium.MediumCount();
  struct Census {
    double both = 0, diverging = 0, fieldOnly = 0;
  };
  // Sized for the largest chunk count, since ForMediumChunks never uses more threads than
  // UsableProcessorCount.
  std::vector<Census> census(static_cast<size_t>(UsableProcessorCount()));
  const int censusChunks = ForMediumChunks(media, [&](int64_t begin, int64_t end, int chunk) {
    Census& sum = census[chunk];
    for (int64_t m = begin; m < end; ++m) {
      const auto& v = medium.MediumSums(static_cast<uint32_t>(m));
      const double nodes = static_cast<double>(medium.MediumNodeCount(static_cast<uint32_t>(m)));
      const double g = v[0], n = v[1], b = v[4];
      if (g > 0 && std::fabs(n) > DBL_MIN) {
        sum.both += nodes;
        if (g - n * c > 0) sum.diverging += nodes;
      }
      if (g > 0 && std::fabs(n) <= DBL_MIN && std::fabs(b) > DBL_MIN) sum.fieldOnly += nodes;
    }
  });
  // Only the chunks actually used hold sums.
  for (int chunk = 0; chunk < censusChunks; ++chunk) {
    bothCount += census[chunk].both;
    divergingCount += census[chunk].diverging;
    fieldWithoutPlasma += census[chunk].fieldOnly;
  }
  if (bothCount > 0) {
    messages.Warning(platform::FormatC(
        "WARNING: %.0f nodes have a positive addition of epsilon and the plasma N at once - "
        "such a node is calculated as a plasma, the addition of epsilon is right only at FREQ%s; "
        "put the dielectric and the plasma in different nodes",
        bothCount,
        divergingCount > 0 ? "; in some of them the addition is larger than the plasma part - "
                             "the equivalent concentration is negative and the calculation "
                             "DIVERGES"
                           : ""));
  }
  if (fieldWithoutPlasma > 0) {
    messages.Warning(platform::FormatC(
        "WARNING: %.0f nodes have a positive addition of epsilon and the magnetic field B - B "
        "is not used in a dielectric node (only in a plasma)",
        fieldWithoutPlasma));
  }

  // Indexed by medium number; each entry is written by exactly one chunk.
  HugePageVector<SNodeAdmittance> table(static_cast<size_t>(media));
  std::vector<double> nonFinite(static_cast<size_t>(UsableProcessorCount()), 0.0);
  const int chunks = ForMediumChunks(media, [&](int64_t begin, int64_t end, int chunk) {
    for (int64_t m = begin; m < end; ++m) {
      table[m] = ConvertMediumX(medium.MediumSums(static_cast<uint32_t>(m)), setup.dT, c);
      // Counts nodes, not media, so the message reports how many grid nodes are affected.
      if (!AllFinite(table[m].y, 6))
        nonFinite[chunk] += static_cast<double>(medium.MediumNodeCount(static_cast<uint32_t>(m)));
    }
  });
  double nonFiniteNodes = 0;
  for (int chunk = 0; chunk < chunks; ++chunk) nonFiniteNodes += nonFinite[chunk];
  if (nonFiniteNodes > 0) {
    // A plasma whose terms cancel (F = O + E = 0) or overflow has no finite
    // update; stepping it would only spread NaN values.
    error.SetErrorString(platform::FormatC(
        "Error : %.0f nodes have a plasma whose admittance is not finite (the plasma and "
        "magnetic terms cancel or overflow at this dT) - change N, B or the addition of "
        "epsilon there",
        nonFiniteNodes));
    return false;
  }
  // Reached only when every entry is finite; the table is moved into the medium.
  medium.FinishAdmittances(std::move(table));
  messages.StatusPane1(" ");
  return true;
}

bool SetNodeAdmittance(NodeMedium<HModeTraits>& medium, const AdmittanceSetup& setup,
                       const std::atomic<int>& running, CalculationHost& messages,
                       CKorLibError& error) {
  // The same half phase as the X mode, 2*freqHz*pi*dT/2.
  if (!CheckAdmittanceInputs(
          medium, setup, ((setup.freqHz + setup.freqHz) * kPiTruncated * setup.dT) * 0.5, error))
    return false;
  const double e = HModeNegativeScale(setup.dDelta, setup.freqHz);
  messages.StatusPane0("Set node admitance");
  if (!medium.GroupNodesByMedium(running, messages)) return false;
  const int64_t media = medium.MediumCount();
  HugePageVector<SNodeAdmittanceH> table(static_cast<size_t>(media));
  // Only the first medium sum is used in H mode, and no finiteness check follows.
  ForMediumChunks(media, [&](int64_t begin, int64_t end, int) {
    for (int64_t m = begin; m < end; ++m)
      table[m] = ConvertMediumH(medium.MediumSums(static_cast<uint32_t>(m))[0], e);
  });
  medium.FinishAdmittances(std::move(table));
  messages.StatusPane1(" ");
  return true;
}

}  // namespace kor::core
