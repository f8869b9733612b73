/*
 * Builds the model name and the output-flags text; Topology and Sinchronization appear only when
 * field output is on.
 */
#include "solver/core/calculation/status_texts.h"

namespace kor::core {

std::string ModelName() {
  return std::string("Double ") + "Advanced";
}

std::string OutputFlagsText(int topology, int field, int sync) {
  std::string text = "Output: Signal";
  if (field && topology) text += " + Topology";
  if (field) text += " + Field";
  if (field && sync) text += " + Sinchronization";
  return text;
}

}  // namespace kor::core
