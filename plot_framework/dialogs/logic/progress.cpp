/*
 * Formats what the polling progress display shows. ReadProgress loads the atomic counters, checks
 * them and reads the loader's percent and emitter count; FormatProgress turns these into texts and
 * bar positions.
 */
#include "plot_framework/dialogs/logic/progress.h"

#include "platform/c_locale.h"

namespace kor {

using platform::FormatC;

std::string ElapsedText(int64_t seconds) {
  const int s = static_cast<int>(seconds);
  if (s <= 60) return FormatC("%2d", s);
  // 3725 s gives hours 1, minutes 62 - 60 = 2 and seconds 5; exactly 3600 s stays in the minutes
  // form as 60 and 0.
  if (s > 3600) return FormatC("%2d:%2d:%2d", s / 3600, s / 60 - (s / 3600) * 60, s % 60);
  return FormatC("%2d:%2d", s / 60, s % 60);
}

ProgressTexts FormatProgress(double percent, int index, int count, int emitters,
                             int64_t elapsedSeconds) {
  ProgressTexts texts;
  const double total = (percent + index * 100.0) / count;
  texts.currentPercent = FormatC("%#5.3g%%", percent);
  texts.totalPercent = FormatC("%#5.3g%%", total);
  texts.patternNumber = index + 1;
  texts.patternCount = count;
  texts.emitterCount = emitters;
  texts.elapsed = ElapsedText(elapsedSeconds);
  texts.currentBar = static_cast<int>(percent);
  // The sum is cut to an integer before a division that is also integer: percent 50 of graph index
  // 1 of 4 gives 150 / 4 = 37, while the text shows 37.5%.
  texts.totalBar = static_cast<int>(percent + index * 100.0) / count;
  return texts;
}

std::optional<ProgressTexts> ReadProgress(const CalculationProgress& progress, int64_t nowSeconds) {
  if (!progress.load) return std::nullopt;
  const int count = progress.load->count.load();
  const int index = progress.load->index.load();
  if (count < 1 || index < 0 || index >= count) return std::nullopt;
  // The loader stays alive until the reload's graphs are released on this
  // thread, so reading it here is safe.
  const FileGraphLoader* loader = progress.load->loader.load();
  const double percent = loader ? loader->ProgressPercent() : 0.0;
  const int emitters = loader ? loader->EmitterCount() : 0;
  return FormatProgress(percent, index, count, emitters, nowSeconds - progress.startSeconds.load());
}

}  // namespace kor
