/*
 * Parses a graph expression's text into the pieces around its top-level bracketed file names and
 * holds each file's points. Parse clears the old parts, and CountBrackets then validates the
 * brackets and gives the file count. items_ is sized to that count, and Split fills the names and
 * pieces. The accessors return null or 0 for an index outside the files. SetItemPoints drops the
 * cached unwrapped phases so they are recomputed for the new points.
 */
#include <cmath>
#include <new>

#include "plot_framework/expressions/gr_expression.h"

namespace kor {

CKORGrExpression::CKORGrExpression(std::string text) : text_(std::move(text)) {}

// "[" at depth 0 counts one file; a "]" at depth 0 or an unclosed "[" makes
// the text unusable (0 files). Nested brackets belong to the outer name.
int CKORGrExpression::CountBrackets(const std::string& text) {
  // Example: "{[a.s]-[b.s]}" gives 2, "{[a[1]]}" gives 1, and "{a]}" or "{[a}" gives 0.
  int count = 0;
  int depth = 0;
  for (char c : text) {
    if (c == '[') {
      if (depth == 0) ++count;
      ++depth;
    } else if (c == ']') {
      if (depth == 0) return 0;
      --depth;
    }
  }
  return depth > 0 ? 0 : count;
}

// Relies on CountBrackets having accepted the text and sized items_, so depth never falls below 0
// and item stays in range. For "{[a.s]-[b.s]}" the pieces are "{", "-" and "}", and the names are
// a.s and b.s.
void CKORGrExpression::Split() {
  size_t pieceStart = 0;
  size_t nameStart = 0;
  int depth = 0;
  size_t item = 0;
  for (size_t k = 0; k < text_.size(); ++k) {
    const char c = text_[k];
    if (c == '[') {
      if (depth == 0) {
        pieces_.push_back(text_.substr(pieceStart, k - pieceStart));
        nameStart = k + 1;
      }
      ++depth;
    } else if (c == ']') {
      --depth;
      if (depth == 0) {
        items_[item++].fileName = text_.substr(nameStart, k - nameStart);
        pieceStart = k + 1;
      }
    }
  }
  pieces_.push_back(text_.substr(pieceStart));
}

void CKORGrExpression::FreeParts() {
  pieces_.clear();
  items_.clear();
}

std::string CKORGrExpression::Parse() {
  FreeParts();
  const int count = CountBrackets(text_);
  // A text without brackets also returns here, since it counts 0 files.
  if (count < 1) return "Bad_Nvar_or_Bad_Bracket[]";
  try {
    items_.resize(static_cast<size_t>(count));
    pieces_.reserve(static_cast<size_t>(count) + 1);
    Split();
  } catch (const std::bad_alloc&) {
    FreeParts();
    return "memory_allocation_error";
  }
  return {};
}

const std::string* CKORGrExpression::GetFileName(int i) const {
  if (i < 0 || i >= GetFileCount()) return nullptr;
  return &items_[static_cast<size_t>(i)].fileName;
}

int CKORGrExpression::GetPointCount(int i) const {
  if (i < 0 || i >= GetFileCount()) return 0;
  return static_cast<int>(items_[static_cast<size_t>(i)].x.size());
}

const std::vector<double>* CKORGrExpression::GetXArray(int i) const {
  if (i < 0 || i >= GetFileCount()) return nullptr;
  return &items_[static_cast<size_t>(i)].x;
}

const std::vector<ComplexValue>* CKORGrExpression::GetYArray(int i) const {
  if (i < 0 || i >= GetFileCount()) return nullptr;
  return &items_[static_cast<size_t>(i)].y;
}

bool CKORGrExpression::SetItemPoints(int i, std::vector<double> x, std::vector<ComplexValue> y) {
  if (i < 0 || i >= GetFileCount() || x.size() != y.size()) return false;
  Item& item = items_[static_cast<size_t>(i)];
  item.x = std::move(x);
  item.y = std::move(y);
  item.unwrapped.clear();
  return true;
}

int CKORGrExpression::HasEqualXArrays() const {
  if (items_.size() < 2) return 1;
  const std::vector<double>& x0 = items_[0].x;
  for (size_t i = 1; i < items_.size(); ++i) {
    const std::vector<double>& xi = items_[i].x;
    if (xi.size() != x0.size()) return 0;
    for (size_t k = 0; k < x0.size(); ++k) {
      // A comparison that is not a number counts as equal.
      if (std::fabs((xi[k] - x0[k]) / x0[k]) > 1e-15) return 0;
    }
  }
  return 1;
}

}  // namespace kor
