/*
 * Wraps one c2DArray pattern engine per loader. Load opens the emitter file, computes the pattern
 * and sets the angle range from the plot's X range. Recompute only resets that range on the engine
 * already computed. Both return Points, which turns the engine's angles and amplitudes into graph
 * points, or gives its error text. The emitter count is mirrored in an atomic so it can be read
 * while Load runs.
 */
#include "graph_viewer/korlobe/emitter_pattern_loader.h"

#include "graph_viewer/flavour/korlobe_flavour.h"
#include "plot_framework/plot_view/reload_worker.h"

namespace kor {

// The worker's stop flag ends the computation; the graphs after it stop at
// their first point.
EmitterPatternLoader::EmitterPatternLoader() : pattern_(std::make_unique<c2DArray>()) {
  pattern_->SetStopFlag(&CalcStopFlag);
}

GraphPoints EmitterPatternLoader::Load(const std::string& path, const GraphNumbers& numbers,
                                       const GraphRange& range, LoadProgress&) {
  // Zero until the file is read, so a new load does not show the previous count.
  emitterCount_.store(0);
  pattern_->SetSectorFlag(numbers.Mod1 != 0);
  pattern_->OpenInput(path);
  emitterCount_.store(pattern_->GetEmitterCount());
  pattern_->ComputePattern();
  pattern_->SetOutputName(path + "~~tempDia");
  // An error of the computation counts no emitters.
  emitterCount_.store(pattern_->GetEmitterCount());
  double from = 0.0, to = 0.0;
  // PatternAngleRange turns the plot's X range into the from and to angles that bound the points
  // Points reads.
  PatternAngleRange(range, from, to);
  pattern_->SetAngleRange(from, to);
  return Points();
}

GraphPoints EmitterPatternLoader::Recompute(const GraphNumbers&, const GraphRange& range) {
  // After a failed load the engine is left as it is, and Points returns its error text again.
  if (pattern_->HasError()) return Points();
  double from = 0.0, to = 0.0;
  PatternAngleRange(range, from, to);
  pattern_->SetAngleRange(from, to);
  return Points();
}

GraphPoints EmitterPatternLoader::Points() const {
  GraphPoints points;
  if (pattern_->HasError()) {
    points.errorText = pattern_->GetErrorText();
    return points;
  }
  const int count = pattern_->GetAngleCount();
  // With no angles the points are empty and carry no error text and no frequency.
  if (count < 1) return points;
  points.x.reserve(static_cast<size_t>(count));
  points.y.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    points.x.push_back(pattern_->GetAngle(k));
    // Each amplitude becomes the real part of a point, with zero imaginary part.
    points.y.push_back({pattern_->GetAmplitude(k), 0.0});
  }
  // The engine reports GHz and the graph carries Hz, e.g. 2.5 becomes 2.5e9.
  points.frequencyHz = pattern_->GetFrequencyGHz() * 1e9;
  return points;
}

GraphFigures EmitterPatternLoader::Figures() const {
  GraphFigures figures;
  // On error the figures stay default-constructed.
  if (pattern_->HasError()) return figures;
  figures.knd = pattern_->GetKnd();
  figures.kip = pattern_->GetKip();
  figures.normalization = pattern_->GetNormalization();
  figures.largeArray = pattern_->IsLargeArray() != 0;
  return figures;
}

int EmitterPatternLoader::ProgressPercent() const {
  return pattern_->GetProgressPercent();
}

void EmitterPatternLoader::RestoreRemovedFiles() {
  pattern_->RestoreRemovedFiles();
}

std::string EmitterPatternLoader::FileFailureText() const {
  return pattern_->GetFileFailureText();
}

int EmitterPatternLoader::EmitterCount() const {
  return emitterCount_.load();
}

}  // namespace kor
