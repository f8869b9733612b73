#include "graph_viewer/emitter_dat_line.h"

#include "graph_viewer/pattern_constants.h"

namespace kor {

DatEmitterLine EmitterDatLine(const cIzl& emitter, int64_t number) {
  using pattern::kPi;
  const std::string& element = emitter.GetElementExpression();
  return DatEmitterLine{number,
                        emitter.GetX() * 1000,
                        emitter.GetY() * 1000,
                        emitter.GetAmplitude(),
                        emitter.GetPhase() * 180 / kPi,
                        emitter.GetFiMin() * 180 / kPi,
                        emitter.GetFiMax() * 180 / kPi,
                        element.empty() ? "1." : element};
}

}  // namespace kor
