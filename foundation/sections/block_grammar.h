#pragma once
// The block grammar: turns the text of one BLOCK of "#TOPOLOGY" into a
// BlockEntry. Internal to the block list; its callers are
// CKorVXH_BlockList::AddBlockLine and the parsers of the block kinds.

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/sections/block_entry.h"
#include "foundation/sections/indan_param.h"

namespace kor {

// Longest block text that the rectangle, circle, moving polygon, input and
// FILE parsers take.
constexpr size_t kMaxBlockTextLength = 19999;

// Everything a block parser works with. entry.keyword holds the block text
// (the lines after "BLOCK n;") when the parser starts.
struct BlockParseContext {
  BlockEntry& entry;
  int n;  // the block number as written (positive)
  const CKorVXH_IndanParam& param;
  CKorLibError& error;
};

// Dispatches on the keyword at the start of entry.keyword. param may be null
// (an error then).
void ParseBlockText(BlockEntry& entry, int n, const CKorVXH_IndanParam* param, CKorLibError& error);

// The parsers of the block kinds. keyword is the form's keyword with its
// trailing blank as it begins the text. materialRead tells the caller
// whether the first field was taken (the material checks of the "_N", "_B",
// "_Y" and "_S" forms need it).
void ParseRectOrCircle(BlockParseContext& c, const char* keyword, bool circle, bool moving,
                       bool& materialRead);
void ParsePolygon(BlockParseContext& c, const char* keyword, bool moving, bool& materialRead);
void ParseInput(BlockParseContext& c, bool alongX);
void ParseFileBlock(BlockParseContext& c);

// Shared steps of the parsers.
// Sets "Block %d is too long..." and returns true for a text above the limit.
bool BlockTextTooLong(BlockParseContext& c);
// Type by material: exactly METAL, ABSORBER or MAGNETIC, else dielectric.
int MaterialType(const std::string& material);
// Takes the next field of stripped at pos, evaluates it and stores value
// times factor. work (keyword and stripped text) names the block in the
// messages.
bool TakeBlockNumber(BlockParseContext& c, const std::string& work, const std::string& stripped,
                     size_t& pos, double factor, double& value);
// Evaluates field; on failure sets "In{%s}%s{%s}" with where, the
// evaluator's text and the field.
bool EvaluateBlockField(BlockParseContext& c, const std::string& where, const std::string& field,
                        double& value);

}  // namespace kor
