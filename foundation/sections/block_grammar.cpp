// Adding a block text to the list and dispatching it to the parser of its
// keyword.

#include "foundation/sections/block_grammar.h"

#include <cctype>
#include <climits>
#include <new>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/block_list.h"
#include "foundation/sections/section_fields.h"
#include "platform/c_locale.h"

namespace kor {

using platform::FormatC;

namespace {

// Chooses which parser ParseForm calls. The resting rectangle, circle and polygon kinds share one
// path that has the material check; the moving, input and FILE kinds go straight to their own
// parser.
enum class BlockKind {
  kFile,
  kRect,
  kCircle,
  kPolygon,
  kRectMove,
  kCircleMove,
  kPolygonMove,
  kInputX,
  kInputY
};

// One row of the keyword table: the text that must begin the block, the parser to use, and the
// BlockForm stored in the entry. For the suffixed resting forms it also holds the keyword and
// printf-style message used when the material is not dielectric.
struct GrammarForm {
  const char* keyword;
  BlockKind kind;
  BlockForm form;
  // For the "_N", "_B", "_Y" and "_S" forms: the keyword the material
  // message names and the message itself; null for the other forms.
  const char* checkKeyword;
  const char* materialMessage;
};

// Each material message takes the "BLOCK " head, the block number and the check keyword, in the
// order ParseForm passes them.
constexpr const char* kOnlyN =
    "In{%s%d;} for type {%s} must be only concentration of electron distribution ";
constexpr const char* kOnlyB = "In{%s%d;} for type {%s} must be only B(Tl) distribution ";
constexpr const char* kOnlyY = "In{%s%d;} for type {%s} must be only Y (loss) distribution ";

constexpr BlockShape kRect = BlockShape::kRect;
constexpr BlockShape kCircle = BlockShape::kCircle;
constexpr BlockShape kPolygon = BlockShape::kPolygon;
constexpr BlockShape kFileShape = BlockShape::kFile;
constexpr BlockMotion kStat = BlockMotion::kStationary;
constexpr BlockMotion kMove = BlockMotion::kMoving;
constexpr BlockMediumKind kG = BlockMediumKind::kPermittivity;
constexpr BlockMediumKind kN = BlockMediumKind::kElectrons;
constexpr BlockMediumKind kY = BlockMediumKind::kLoss;
constexpr BlockMediumKind kS = BlockMediumKind::kConductivity;
constexpr BlockMediumKind kB = BlockMediumKind::kMagnetisation;

// Compared in this order against the start of the block text.
constexpr GrammarForm kForms[] = {
    {"FILE ", BlockKind::kFile, {kFileShape, kStat, kG}, nullptr, nullptr},
    {"FILE_N ", BlockKind::kFile, {kFileShape, kStat, kN}, nullptr, nullptr},
    {"FILE_B ", BlockKind::kFile, {kFileShape, kStat, kB}, nullptr, nullptr},
    {"FILE_Y ", BlockKind::kFile, {kFileShape, kStat, kY}, nullptr, nullptr},
    {"RECT_STAT ", BlockKind::kRect, {kRect, kStat, kG}, nullptr, nullptr},
    {"RECT_STAT_N ", BlockKind::kRect, {kRect, kStat, kN}, "RECT_STAT_N ", kOnlyN},
    {"RECT_STAT_B ", BlockKind::kRect, {kRect, kStat, kB}, "RECT_STAT_B ", kOnlyB},
    {"RECT_STAT_Y ", BlockKind::kRect, {kRect, kStat, kY}, "RECT_STAT_Y ", kOnlyY},
    {"CIRCLE_STAT ", BlockKind::kCircle, {kCircle, kStat, kG}, nullptr, nullptr},
    {"CIRCLE_STAT_N ", BlockKind::kCircle, {kCircle, kStat, kN}, "CIRCLE_STAT_N ", kOnlyN},
    {"CIRCLE_STAT_B ", BlockKind::kCircle, {kCircle, kStat, kB}, "CIRCLE_STAT_B ", kOnlyB},
    {"CIRCLE_STAT_Y ", BlockKind::kCircle, {kCircle, kStat, kY}, "CIRCLE_STAT_Y ", kOnlyY},
    {"POLYGON_STAT ", BlockKind::kPolygon, {kPolygon, kStat, kG}, nullptr, nullptr},
    {"POLYGON_STAT_N ", BlockKind::kPolygon, {kPolygon, kStat, kN}, "POLYGON_STAT_N ", kOnlyN},
    {"POLYGON_STAT_B ", BlockKind::kPolygon, {kPolygon, kStat, kB}, "POLYGON_STAT_B ", kOnlyB},
    {"POLYGON_STAT_Y ", BlockKind::kPolygon, {kPolygon, kStat, kY}, "POLYGON_STAT_Y ", kOnlyY},
    {"RECT_STAT_S ", BlockKind::kRect, {kRect, kStat, kS}, "RECT_STAT_Y ", kOnlyY},
    {"CIRCLE_STAT_S ", BlockKind::kCircle, {kCircle, kStat, kS}, "CIRCLE_STAT_Y ", kOnlyY},
    {"POLYGON_STAT_S ", BlockKind::kPolygon, {kPolygon, kStat, kS}, "POLYGON_STAT_Y ", kOnlyY},
    {"RECT_MOVE ", BlockKind::kRectMove, {kRect, kMove, kG}, nullptr, nullptr},
    {"CIRCLE_MOVE ", BlockKind::kCircleMove, {kCircle, kMove, kG}, nullptr, nullptr},
    {"POLYGON_MOVE ", BlockKind::kPolygonMove, {kPolygon, kMove, kG}, nullptr, nullptr},
    {"INPUT_X ", BlockKind::kInputX, {BlockShape::kEdge, kStat, kG}, nullptr, nullptr},
    {"INPUT_Y ", BlockKind::kInputY, {BlockShape::kEdge, kStat, kG}, nullptr, nullptr},
};

// Returns the first row whose keyword begins text, or null. Every keyword ends in a blank, so none
// is a prefix of another: "RECT_STAT_N ..." matches only its own row, never "RECT_STAT ".
const GrammarForm* FindForm(std::string_view text) {
  for (const GrammarForm& form : kForms)
    if (StartsWith(text, form.keyword)) return &form;
  return nullptr;
}

// entry.keyword still holds the whole block text here, so the message quotes all of it, followed
// by the block number and the keyword list.
void ReportUnknownKeyword(const BlockEntry& entry, int n, CKorLibError& error) {
  error.SetErrorString(FormatC(
      "Unknown keyword {%s} in %s %d; use following keywords "
      "{%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s}",
      entry.keyword.c_str(), "BLOCK ", n, "RECT_STAT ", "CIRCLE_STAT ", "POLYGON_STAT ",
      "RECT_STAT_N ", "CIRCLE_STAT_N ", "POLYGON_STAT_N ", "RECT_STAT_B ", "CIRCLE_STAT_B ",
      "POLYGON_STAT_B ", "RECT_STAT_Y ", "CIRCLE_STAT_Y ", "POLYGON_STAT_Y ", "RECT_MOVE ",
      "CIRCLE_MOVE ", "POLYGON_MOVE ", "INPUT_X ", "INPUT_Y ", "FILE ", "FILE_N ", "FILE_B "));
}

void ParseForm(const GrammarForm& form, BlockParseContext& c) {
  bool materialRead = false;
  // The row's form is stored before any parsing, so the entry carries it even when the parser then
  // fails.
  c.entry.form = form.form;
  switch (form.kind) {
    case BlockKind::kFile:
      ParseFileBlock(c);
      return;
    case BlockKind::kRectMove:
      ParseRectOrCircle(c, form.keyword, false, true, materialRead);
      return;
    case BlockKind::kCircleMove:
      ParseRectOrCircle(c, form.keyword, true, true, materialRead);
      return;
    case BlockKind::kPolygonMove:
      ParsePolygon(c, form.keyword, true, materialRead);
      return;
    case BlockKind::kInputX:
      ParseInput(c, true);
      return;
    case BlockKind::kInputY:
      ParseInput(c, false);
      return;
    case BlockKind::kRect:
    case BlockKind::kCircle:
    case BlockKind::kPolygon:
      break;
  }
  // The resting forms: the shape parser works with a holder of its own so
  // that the material check can replace its message.
  CKorLibError shapeError;
  // Shares entry, number and param with c but sends errors to shapeError, so c.error is untouched
  // until the check below decides which message wins.
  BlockParseContext shape{c.entry, c.n, c.param, shapeError};
  if (form.kind == BlockKind::kPolygon) {
    ParsePolygon(shape, form.keyword, false, materialRead);
  } else {
    ParseRectOrCircle(shape, form.keyword, form.kind == BlockKind::kCircle, false, materialRead);
  }
  // After parsing, the block text is replaced by the bare keyword with its blank, e.g.
  // "CIRCLE_STAT_B ".
  c.entry.keyword = form.keyword;
  // For a suffixed form whose material field was read, any type other than dielectric gives the
  // material message and hides any shape error. For example, RECT_STAT_N with material METAL,
  // which MaterialType maps to kBlockMetal, fails here.
  if (form.checkKeyword && materialRead && c.entry.type != kBlockDielectric) {
    c.error.SetErrorString(FormatC(form.materialMessage, "BLOCK ", c.n, form.checkKeyword));
  } else if (shapeError.IsError()) {
    c.error.CopyFrom(shapeError);
  }
}

}  // namespace

void ParseBlockText(BlockEntry& entry, int n, const CKorVXH_IndanParam* param,
                    CKorLibError& error) {
  // An error already set makes this a no-op, so a run of calls stops at the first failure. The
  // keyword is looked up before param is checked, so an unknown keyword is reported even when
  // param is null.
  if (error.IsError()) return;
  const GrammarForm* form = FindForm(entry.keyword);
  if (form == nullptr) {
    ReportUnknownKeyword(entry, n, error);
    return;
  }
  if (param == nullptr) {
    error.SetError("pointer for parametrs is NULL");
    return;
  }
  BlockParseContext c{entry, n, *param, error};
  ParseForm(*form, c);
}

// The keyword must carry its trailing blank: "RECT_STAT" without it matches no row and returns
// false, leaving form unchanged.
bool BlockFormOfKeyword(std::string_view keyword, BlockForm& form) {
  const GrammarForm* found = FindForm(keyword);
  if (found == nullptr) return false;
  form = found->form;
  return true;
}

// Measures entry.keyword, which still holds the whole block text at this point. A text of 19999
// characters passes; one of 20000 fails.
bool BlockTextTooLong(BlockParseContext& c) {
  const size_t length = c.entry.keyword.size();
  if (length <= kMaxBlockTextLength) return false;
  c.error.SetErrorString(FormatC("Block %d is too long: %zu characters (max %d)", c.n, length,
                                 static_cast<int>(kMaxBlockTextLength)));
  return true;
}

// The match is exact and case-sensitive, so "metal" or "METAL " gives a dielectric.
int MaterialType(const std::string& material) {
  if (material == "METAL") return kBlockMetal;
  if (material == "ABSORBER") return kBlockAbsorber;
  if (material == "MAGNETIC") return kBlockMagnetic;
  return kBlockDielectric;
}

bool EvaluateBlockField(BlockParseContext& c, const std::string& where, const std::string& field,
                        double& value) {
  // A return of 0 from EvaluateFieldText means success. On failure value is left unchanged, and
  // the message joins where, the evaluator's text and the field.
  if (EvaluateFieldText(field, value) == 0) return true;
  c.error.SetErrorString(
      FormatC("In{%s}%s{%s}", where.c_str(), GetExpressionErrorText(), field.c_str()));
  return false;
}

// pos moves past the field taken. value changes only on success; for example, field "2.5" with
// factor 1e-3 stores 0.0025. A missing field is reported as a missing ';' and quotes the whole
// work text.
bool TakeBlockNumber(BlockParseContext& c, const std::string& work, const std::string& stripped,
                     size_t& pos, double factor, double& value) {
  std::string field;
  if (!NextSectionField(stripped, pos, field)) {
    c.error.SetErrorString(FormatC("Missing separator ';' in {%s}", work.c_str()));
    return false;
  }
  double v = 0.0;
  if (!EvaluateBlockField(c, work, field, v)) return false;
  value = v * factor;
  return true;
}

namespace {

// The block number between "BLOCK " and the ';' read like atoi (leading
// blanks, a sign, digits up to the first other character); values outside
// int are reported as such instead of wrapping.
bool ReadBlockNumber(std::string_view digits, long long& n) {
  size_t i = 0;
  while (i < digits.size() && std::isspace(static_cast<unsigned char>(digits[i]))) ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
  long long value = 0;
  bool inRange = true;
  for (; i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])); ++i) {
    // Once value is past INT_MAX, further digits are skipped instead of added. This keeps the long
    // long far from overflow while inRange records the excess.
    if (value > INT_MAX) {
      inRange = false;
      continue;
    }
    value = value * 10 + (digits[i] - '0');
  }
  // Catches the last digit pushing value over. "2147483648" gives false, and so does
  // "-2147483648", because only the magnitude is checked. "3x" reads as 3.
  if (value > INT_MAX) inRange = false;
  n = negative ? -value : value;
  return inRange;
}

}  // namespace

// Fills the first node whose number is 0. Each successful add creates a fresh empty node after the
// one it filled, so the free node is always at the tail.
void CKorVXH_BlockList::AddBlockLine(std::string_view text, CKorLibError& error,
                                     const CKorVXH_IndanParam* param) {
  if (error.IsError()) return;
  CKorVXH_BlockList* node = this;
  while (node->entry_.number != 0) {
    // A filled node with no successor leaves nowhere to add.
    if (!node->next_) {
      error.SetError("BlockList add next");
      return;
    }
    node = node->next_.get();
  }
  const std::string whole(text);
  constexpr size_t kHead = 6;  // "BLOCK "
  // The search starts after the 6-character head, and the head's own text is not checked. A
  // newline before the ';' is an error, e.g. "BLOCK 3\n;".
  const size_t semicolon = text.size() < 7 ? std::string_view::npos : text.find(';', kHead);
  const size_t lineFeed = text.size() < 7 ? std::string_view::npos : text.find('\n', kHead);
  if (semicolon == std::string_view::npos || lineFeed < semicolon) {
    error.SetErrorString(
        FormatC("Missing separator ';' at {%s}, must be %s n;", whole.c_str(), "BLOCK "));
    return;
  }
  BlockEntry& entry = node->entry_;
  long long n = 0;
  const std::string digits(text.substr(kHead, semicolon - kHead));
  if (!ReadBlockNumber(digits, n)) {
    error.SetErrorString(FormatC("%s number at {%s%s;}, must be from 1 to %d", "BLOCK ", "BLOCK ",
                                 digits.c_str(), INT_MAX));
    return;
  }
  // Zero and negative numbers are rejected here, after ReadBlockNumber has accepted them as in
  // range.
  if (n < 1) {
    error.SetErrorString(
        FormatC("%s number at {%s %d;}, must be >= 1", "BLOCK ", "BLOCK ", static_cast<int>(n)));
    return;
  }
  const int number = static_cast<int>(n);
  // The negative sign marks the node as parsed but not yet linked.
  entry.number = -number;
  // The body starts on the line after "BLOCK n;", so any text after the ';' on that line is
  // dropped. With no later newline, whatever follows the ';' becomes the body.
  const size_t bodyLineFeed = text.find('\n', semicolon + 1);
  const std::string_view body = bodyLineFeed == std::string_view::npos
                                    ? text.substr(semicolon + 1)
                                    : text.substr(bodyLineFeed + 1);
  // Resetting number to 0 keeps this node as the free tail for the next add.
  if (body.empty()) {
    error.SetErrorString(FormatC("Missing string at %s %d ", "BLOCK ", number));
    entry.number = 0;
    return;
  }
  // The text copy and the next node are allocated together. On failure, number goes back to 0 so
  // the node still counts as empty.
  try {
    entry.keyword.assign(body);
    node->next_ = std::make_unique<CKorVXH_BlockList>();
  } catch (const std::bad_alloc&) {
    error.SetErrorString(FormatC("Memory allocation at %s %d list", "BLOCK ", number));
    entry.number = 0;
    return;
  }
  // Runs after the next node exists, so a parse error still leaves this entry filled with the
  // negative number. Later adds then return at once because error is set.
  ParseBlockText(entry, number, param, error);
}

}  // namespace kor
