#pragma once
// What the two deviation dialogs do, without the dialogs: checking their
// fields, making a perturbed copy of an emitter file, and writing the
// pattern of an emitter file at the angles of a required pattern (.dev).

#include <string>

namespace kor {

class RandomSequence;

// The dialogs' edit texts, as typed.
struct DeviationFields {
  std::string source;
  std::string destination;
  std::string xRangeMm;
  std::string yRangeMm;
  std::string amplitudePercent;
  std::string phaseDegrees;
};

struct DeviationInputs {
  std::string source;
  std::string destination;
  double xRangeMm = 0.0;
  double yRangeMm = 0.0;
  double amplitudePercent = 0.0;
  double phaseDegrees = 0.0;
};

struct DeviationPatternInputs {
  std::string deviationFile;
  std::string emitterFile;
  std::string requiredPatternFile;
};

// The longest name the tools take (their names went through buffers of
// 1000 characters).
inline constexpr size_t kDeviationNameLimit = 999;

// Checks the fields and fills inputs; the message of the first bad field
// (numbers are read by the dialogs' one rule), or an empty text.
std::string BuildDeviationInputs(const DeviationFields& fields, DeviationInputs& inputs);
// The message for a name that is too long, or an empty text.
std::string CheckDeviationPatternNames(const DeviationPatternInputs& inputs);

// Writes the perturbed copy; the engine's error text, or an empty text.
std::string MakeDeviationFile(const DeviationInputs& inputs, RandomSequence& random);
// Writes the deviation file; the engine's error text, or an empty text.
std::string CalculateDeviationPattern(const DeviationPatternInputs& inputs);

}  // namespace kor
