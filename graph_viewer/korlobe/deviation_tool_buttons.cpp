/*
 * Builds the two deviation tools for the Characteristics dialog; each is a label, an id and a
 * callback that opens its modal dialog over the given parent.
 */
#include "graph_viewer/korlobe/deviation_tool_buttons.h"

#include "graph_viewer/korlobe/deviation_dialog.h"
#include "graph_viewer/korlobe/deviation_pattern_dialog.h"

namespace kor {

std::vector<CharacteristicsTool> DeviationToolButtons(RandomSequence& random) {
  // random is captured by reference, so it must outlive the tools. Each press starts a fresh
  // dialog with amplitude and phase ranges of 10 and the other values defaulted.
  CharacteristicsTool make{"    Make Distribution   Deviation", 1041, [&random](QWidget* dialog) {
                             cDeviation deviation(random, dialog);
                             DeviationInputs inputs;
                             inputs.amplitudePercent = 10;
                             inputs.phaseDegrees = 10;
                             deviation.SetValues(inputs);
                             deviation.exec();
                           }};
  CharacteristicsTool calculate{" Calculate Directional      Pattern   Deviation", 1042,
                                [](QWidget* dialog) {
                                  // Opens with empty file names; nothing is kept from an earlier
                                  // run.
                                  CDeviatDirPat pattern(dialog);
                                  pattern.exec();
                                }};
  return {std::move(make), std::move(calculate)};
}

}  // namespace kor
