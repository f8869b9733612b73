/*
 * Converts an emitter back into file units: metres to millimetres, and radians to degrees with the
 * same truncated pi the reader uses, so an angle that is read and then written again returns
 * unchanged up to rounding.
 */
#include "graph_viewer/emitter_dat_line.h"

#include "graph_viewer/pattern_constants.h"

namespace kor {

DatEmitterLine EmitterDatLine(const cIzl& emitter, int64_t number) {
  const std::string& element = emitter.GetElementExpression();
  return DatEmitterLine{number,
                        emitter.GetX() * 1000,
                        emitter.GetY() * 1000,
                        emitter.GetAmplitude(),
                        emitter.GetPhase() * 180 / kPiTruncated,
                        emitter.GetFiMin() * 180 / kPiTruncated,
                        emitter.GetFiMax() * 180 / kPiTruncated,
                        element.empty() ? "1." : element};
}

}  // namespace kor
