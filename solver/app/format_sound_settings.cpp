/*
 * Reads and writes the six output-format values and "SoundEffectsFlag" of a settings section. Each
 * format goes through kFormatValues, which pairs its key with the services' getter and setter and
 * with its signal-file column. When a format is loaded, the setter validates it, and text that the
 * setter did not keep as given becomes a refusal line. "SoundEffectsFlag" is one text of
 * blank-separated integers: the flag, two intervals, then twelve step notes and twelve final
 * notes, parsed by ReadNumbers before anything is applied.
 */
#include "solver/app/format_sound_settings.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "foundation/services/solver_services.h"
#include "foundation/smatrix/signal_format_check.h"
#include "platform/c_locale.h"

namespace kor::app {

namespace {

constexpr int kNotes = 12;
// 3 + 2 * 12 = 27 numbers: flag, step interval, final interval, then both note rows.
constexpr size_t kSoundNumbers = 3 + 2 * kNotes;

using signal_file::Column;

struct FormatValue {
  const char* name;
  std::string (*get)();
  void (*set)(const std::string&);
  Column column;
};

constexpr std::array<FormatValue, 6> kFormatValues = {{
    {"OutputFormatnT", &GetFormatnT, &SetFormatnT, Column::kStepNumber},
    {"OutputFormatdT", &GetFormatdT, &SetFormatdT, Column::kTime},
    {"OutputFormatnB", &GetFormatnB, &SetFormatnB, Column::kBlockNumber},
    {"OutputFormatdInp", &GetFormatdInp, &SetFormatdInp, Column::kIncident},
    {"OutputFormatdOut", &GetFormatdOut, &SetFormatdOut, Column::kOutgoing},
    {"OutputFormatdOutField", &GetFormatdOutField, &SetFormatdOutField, Column::kField},
}};

// Why the setter did not keep text, and what it keeps instead.
std::string StoredFormatRefusal(const FormatValue& value, const std::string& text) {
  // The specific read-back reason is preferred; only when it is empty does the general length or
  // width rule become the reason.
  std::string why = signal_file::FormatReadBackProblem(value.column, text);
  if (why.empty())
    why = platform::FormatC(
        "The format \"%s\" of \"%s\" is refused: it has more than 99 characters, or a width "
        "or precision of more than 2 digits",
        text.c_str(), signal_file::ColumnName(value.column));
  // After the setter ran, get() returns what it kept instead; an empty kept format is shown as raw
  // 8-byte values.
  const std::string kept = value.get();
  const std::string shown = kept.empty() ? "(raw 8-byte values)" : "\"" + kept + "\"";
  return platform::FormatC("%s: %s; the default %s is used", value.name, why.c_str(),
                           shown.c_str());
}

// The first count decimal integers, separated by blanks or tabs; what
// follows them is not read. False when fewer can be read.
bool ReadNumbers(const std::string& text, size_t count, std::vector<int>& numbers) {
  const char* p = text.c_str();
  // Reading stops once count numbers are held, so any further text is ignored.
  while (*p && numbers.size() < count) {
    if (*p == ' ' || *p == '\t') {
      ++p;
      continue;
    }
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(p, &end, 10);
    // strtol skips leading whitespace itself; no digits, a value beyond long or beyond int rejects
    // the whole text.
    if (end == p || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    // A number must end at a blank, a tab or the end of text, so "12x" fails rather than reading
    // 12.
    if (*end && *end != ' ' && *end != '\t') return false;
    numbers.push_back(static_cast<int>(value));
    p = end;
  }
  return numbers.size() == count;
}

}  // namespace

std::string FormatSoundEffectsFlag(int soundFlag) {
  // Each array takes the twelve notes the services fill in.
  std::array<int, kNotes> step{}, final_notes{};
  GetStepMelodyNotes(step.data());
  GetFinalMelodyNotes(final_notes.data());
  std::string text = std::to_string(soundFlag) + " " + std::to_string(GetStepMelodyInterval()) +
                     " " + std::to_string(GetFinalMelodyInterval());
  for (int n : step) text += " " + std::to_string(n);
  for (int n : final_notes) text += " " + std::to_string(n);
  return text;
}

bool ApplySoundEffectsFlag(const std::string& text, int& soundFlag) {
  std::vector<int> numbers;
  // All 27 numbers are read before any setter runs, so a short text such as "1 200" changes
  // nothing.
  if (!ReadNumbers(text, kSoundNumbers, numbers)) return false;
  soundFlag = numbers[0];
  SetStepMelodyInterval(numbers[1]);
  SetFinalMelodyInterval(numbers[2]);
  SetStepMelodyNotes(numbers.data() + 3);
  SetFinalMelodyNotes(numbers.data() + 3 + kNotes);
  return true;
}

void LoadFormatAndSoundSettings(const platform::SettingsStore& store, const std::string& section,
                                int& soundFlag, std::vector<std::string>* refusals) {
  for (const FormatValue& value : kFormatValues) {
    const std::optional<std::string> text = store.ReadString(section, value.name);
    if (!text) continue;
    value.set(*text);
    // An empty stored format is not reported; a refusal is detected by comparing the kept value
    // with the stored text.
    if (refusals && !text->empty() && value.get() != *text)
      refusals->push_back(StoredFormatRefusal(value, *text));
  }
  // The result is ignored: an unreadable value leaves soundFlag and the melodies as they were.
  if (std::optional<std::string> text = store.ReadString(section, "SoundEffectsFlag"))
    ApplySoundEffectsFlag(*text, soundFlag);
}

void SaveFormatAndSoundSettings(platform::SettingsStore& store, const std::string& section,
                                int soundFlag) {
  for (const FormatValue& value : kFormatValues)
    store.WriteString(section, value.name, value.get());
  store.WriteString(section, "SoundEffectsFlag", FormatSoundEffectsFlag(soundFlag));
}

}  // namespace kor::app
