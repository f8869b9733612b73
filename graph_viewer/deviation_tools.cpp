#include "graph_viewer/deviation_tools.h"

#include <cctype>
#include <cmath>

#include "graph_viewer/pattern_array.h"
#include "platform/c_locale.h"

namespace kor {

namespace {

std::string NameTooLong(const std::string& name) {
  if (name.size() <= kDeviationNameLimit) return std::string();
  return platform::FormatC("File name is too long (%d characters)", static_cast<int>(name.size()));
}

}  // namespace

bool ParseFieldNumber(const std::string& text, double& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double parsed = platform::StrtodC(begin, &end);
  if (end == begin) return false;
  while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (*end != '\0' || static_cast<size_t>(end - begin) != text.size() || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

std::string BuildDeviationInputs(const DeviationFields& fields, DeviationInputs& inputs) {
  for (const std::string* name : {&fields.source, &fields.destination}) {
    if (std::string message = NameTooLong(*name); !message.empty()) return message;
  }
  const struct {
    const std::string& text;
    double& value;
  } numbers[] = {{fields.xRangeMm, inputs.xRangeMm},
                 {fields.yRangeMm, inputs.yRangeMm},
                 {fields.amplitudePercent, inputs.amplitudePercent},
                 {fields.phaseDegrees, inputs.phaseDegrees}};
  for (const auto& number : numbers) {
    if (!ParseFieldNumber(number.text, number.value)) return "Please enter a number.";
  }
  inputs.source = fields.source;
  inputs.destination = fields.destination;
  return std::string();
}

std::string CheckDeviationPatternNames(const DeviationPatternInputs& inputs) {
  for (const std::string* name :
       {&inputs.deviationFile, &inputs.emitterFile, &inputs.requiredPatternFile}) {
    if (std::string message = NameTooLong(*name); !message.empty()) return message;
  }
  return std::string();
}

std::string MakeDeviationFile(const DeviationInputs& inputs, RandomSequence& random) {
  c2DArray array;
  array.MakeDeviation(inputs.source, inputs.destination, inputs.xRangeMm, inputs.yRangeMm,
                      inputs.amplitudePercent, inputs.phaseDegrees, random);
  return array.HasError() ? array.GetErrorText() : std::string();
}

std::string CalculateDeviationPattern(const DeviationPatternInputs& inputs) {
  if (std::string message = CheckDeviationPatternNames(inputs); !message.empty()) return message;
  c2DArray emitters;
  c2DArray required;
  emitters.OpenInput(inputs.emitterFile);
  if (emitters.HasError()) return emitters.GetErrorText();
  const int count = emitters.GetEmitterCount();
  required.ReadRequiredPattern(inputs.requiredPatternFile, count);
  if (required.HasError()) return required.GetErrorText();
  required.SetFrequencyGHz(emitters.GetFrequencyGHz());
  required.SetArrayExpression(emitters.GetArrayExpression());
  for (int i = 0; i < count; ++i) {
    double xMm = 0, yMm = 0, amplitude = 0, phaseDegrees = 0;
    emitters.GetEmitter(i, xMm, yMm, amplitude, phaseDegrees);
    required.SetEmitter(i, xMm, yMm, amplitude, phaseDegrees);
    required.CopyEmitterShape(emitters, i);
    if (emitters.HasError()) return emitters.GetErrorText();
    if (required.HasError()) return required.GetErrorText();
  }
  required.WriteDeviationFile(inputs.deviationFile);
  return required.HasError() ? required.GetErrorText() : std::string();
}

}  // namespace kor
