/*
 * Turns the deviation dialogs' typed fields into checked inputs and drives the pattern engine,
 * c2DArray, for the two tools. BuildDeviationInputs and CheckDeviationPatternNames return the
 * first problem they find as text. MakeDeviationFile and CalculateDeviationPattern run the engine
 * and hand back its error text. Every function reports through a string that is empty on success.
 */
#include "graph_viewer/deviation_tools.h"

#include <cmath>

#include "graph_viewer/pattern_array.h"
#include "platform/c_locale.h"
#include "platform/ui/field_checks/field_checks.h"

namespace kor {

namespace {

// Names up to the limit give an empty text; a name of 1000 characters gives "File name is too long
// (1000 characters)".
std::string NameTooLong(const std::string& name) {
  if (name.size() <= kDeviationNameLimit) return std::string();
  return platform::FormatC("File name is too long (%d characters)", static_cast<int>(name.size()));
}

}  // namespace

std::string BuildDeviationInputs(const DeviationFields& fields, DeviationInputs& inputs) {
  // Both names are checked before any number, so a name that is too long is reported even when a
  // number field is bad as well.
  for (const std::string* name : {&fields.source, &fields.destination}) {
    if (std::string message = NameTooLong(*name); !message.empty()) return message;
  }
  // Each entry binds a field label, its text and the output double by reference, so one loop reads
  // all four numbers; the label only prefixes the message.
  const struct {
    const char* field;
    const std::string& text;
    double& value;
  } numbers[] = {{"X mm", fields.xRangeMm, inputs.xRangeMm},
                 {"Y mm", fields.yRangeMm, inputs.yRangeMm},
                 {"Amplitude %", fields.amplitudePercent, inputs.amplitudePercent},
                 {"Faza degree", fields.phaseDegrees, inputs.phaseDegrees}};
  // Reading stops at the first unreadable number, but the fields read before it are already
  // written into inputs; the names are copied only after all four succeed.
  for (const auto& number : numbers) {
    if (std::string message = ReadDoubleField(number.text, number.value); !message.empty())
      return NameFieldMessage(number.field, message);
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

// The names are checked before the engine is given any of them.
std::string CalculateDeviationPattern(const DeviationPatternInputs& inputs) {
  if (std::string message = CheckDeviationPatternNames(inputs); !message.empty()) return message;
  c2DArray emitters;
  c2DArray required;
  emitters.OpenInput(inputs.emitterFile);
  if (emitters.HasError()) return emitters.GetErrorText();
  const int count = emitters.GetEmitterCount();
  // The required pattern is read for exactly as many emitters as the emitter file declares.
  required.ReadRequiredPattern(inputs.requiredPatternFile, count);
  if (required.HasError()) return required.GetErrorText();
  // The required array takes the emitter file's frequency and array expression, then takes each
  // emitter in turn.
  required.SetFrequencyGHz(emitters.GetFrequencyGHz());
  required.SetArrayExpression(emitters.GetArrayExpression());
  for (int i = 0; i < count; ++i) {
    double xMm = 0, yMm = 0, amplitude = 0, phaseDegrees = 0;
    emitters.GetEmitter(i, xMm, yMm, amplitude, phaseDegrees);
    required.SetEmitter(i, xMm, yMm, amplitude, phaseDegrees);
    required.CopyEmitterShape(emitters, i);
    // Both arrays' error states are checked after each emitter, so the first failing index ends
    // the loop before anything is written.
    if (emitters.HasError()) return emitters.GetErrorText();
    if (required.HasError()) return required.GetErrorText();
  }
  required.WriteDeviationFile(inputs.deviationFile);
  return required.HasError() ? required.GetErrorText() : std::string();
}

}  // namespace kor
