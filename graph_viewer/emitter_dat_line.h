#pragma once
// An emitter as its .DAT line: millimetres, degrees, "1." for no element
// expression.

#include <cstdint>

#include "foundation/fields/dat_file_format.h"
#include "graph_viewer/emitter.h"

namespace kor {

DatEmitterLine EmitterDatLine(const cIzl& emitter, int64_t number);

}  // namespace kor
