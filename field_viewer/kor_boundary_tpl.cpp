/*
 * Builds the drawn outline of one block, and of every block in a list. BuildFromBlock copies the
 * block's identity and link position, picks a shape builder by keyword prefix, then shifts the
 * result by the link position. Builders fill eight parallel corner arrays through AddCell, so each
 * array gains one entry per cell. BuildBlockOutlines runs this for each list node and numbers the
 * inputs.
 */
#include "field_viewer/kor_boundary_tpl.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>

#include "foundation/sections/block_list.h"

namespace kor {

namespace {

// Compares at most prefix.size() leading characters; a shorter text compares unequal, so "FILE"
// alone does not match "FILE ".
bool HasPrefix(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsInputKind(int kind) {
  return kind >= kBlockInputLeft && kind <= kBlockInputBottom;
}

}  // namespace

// Assigning a default object sets the kind back to 101 and the input number to 0, and empties
// every array and text.
void CKorBoundaryTpl::Clear() {
  *this = CKorBoundaryTpl();
}

bool CKorBoundaryTpl::BeginShape(const CKorVXH_BlockList* block, CKorLibError& error) {
  if (error.IsError()) return false;
  if (block == nullptr) {
    error.SetError("pointer for BlockList is NULL");
    return false;
  }
  // Only the geometry is emptied and its memory released; keyword, kind and link position stay as
  // BuildFromBlock set them.
  for (auto* corners : {&x1_, &x2_, &x3_, &x4_, &y1_, &y2_, &y3_, &y4_}) {
    corners->clear();
    corners->shrink_to_fit();
  }
  extraSizes_.clear();
  extraSizes_.shrink_to_fit();
  return true;
}

bool CKorBoundaryTpl::Reserve(size_t cells, size_t arrows, CKorLibError& error) {
  try {
    for (auto* corners : {&x1_, &x2_, &x3_, &x4_, &y1_, &y2_, &y3_, &y4_}) corners->reserve(cells);
    extraSizes_.reserve(arrows);
  } catch (const std::bad_alloc&) {
    // A failed reservation wipes the whole outline, keyword and kind included.
    Clear();
    error.SetError("memory allocation in BlockList Tpl array");
    return false;
  }
  return true;
}

void CKorBoundaryTpl::AddCell(Point c1, Point c2, Point c3, Point c4) {
  x1_.push_back(c1.x);
  y1_.push_back(c1.y);
  x2_.push_back(c2.x);
  y2_.push_back(c2.y);
  x3_.push_back(c3.x);
  y3_.push_back(c3.y);
  x4_.push_back(c4.x);
  y4_.push_back(c4.y);
}

void CKorBoundaryTpl::AddEdgeStrip(Point p, Point q, double h) {
  const Point c1{p.x - h, p.y - h};
  // A mostly vertical edge is widened by h in x and lengthened by h past both ends, e.g. p=(0,0),
  // q=(0,1), h=0.5 gives (-0.5,-0.5), (-0.5,1.5), (0.5,1.5), (0.5,-0.5); a mostly horizontal one
  // is widened in y.
  if (std::fabs(p.y - q.y) > std::fabs(p.x - q.x)) {
    AddCell(c1, {q.x - h, q.y + h}, {q.x + h, q.y + h}, {p.x + h, p.y - h});
  } else {
    AddCell(c1, {p.x - h, p.y + h}, {q.x + h, q.y + h}, {q.x + h, q.y - h});
  }
}

void CKorBoundaryTpl::AddArcBox(double r, double a, double b) {
  const double ca = r * std::cos(a), sa = r * std::sin(a);
  const double cb = r * std::cos(b), sb = r * std::sin(b);
  AddCell({ca, sa}, {ca, sb}, {cb, sb}, {cb, sa});
}

void CKorBoundaryTpl::AddArc(double r, double a, double end, double step, int count) {
  // The last box is cut at end: a=0, step=0.4, end=1, count=3 gives 0–0.4, 0.4–0.8, 0.8–1.
  for (int k = 0; k < count; ++k, a += step) AddArcBox(r, a, std::min(end, a + step));
}

void CKorBoundaryTpl::AddExtraSize(Point from, Point to, double length) {
  CKorTopSize arrow;
  arrow.Set(from.x, from.y, to.x, to.y, length);
  extraSizes_.push_back(arrow);
}

void CKorBoundaryTpl::Offset() {
  for (auto* xs : {&x1_, &x2_, &x3_, &x4_}) {
    for (double& x : *xs) x += linkX0_;
  }
  for (auto* ys : {&y1_, &y2_, &y3_, &y4_}) {
    for (double& y : *ys) y += linkY0_;
  }
  for (CKorTopSize& arrow : extraSizes_) arrow.Offset(linkX0_, linkY0_);
}

void CKorBoundaryTpl::BuildFromBlock(const CKorVXH_BlockList* block, CKorLibError& error,
                                     double delta) {
  if (error.IsError()) return;
  if (block == nullptr) {
    error.SetError("pointer for BlockList is NULL");
    return;
  }
  Clear();
  kind_ = block->GetBlockType();
  blockNumber_ = block->GetBlockNumber();
  keyword_ = block->GetKeyword();
  materialText_ = block->GetMaterial();
  linkX0_ = block->GetX0();
  linkY0_ = block->GetY0();
  // Both dimension arrows run from the origin along one axis to the link coordinate, which is also
  // their length; Offset does not move them.
  sizeX_.Set(0.0, linkY0_, linkX0_, linkY0_, linkX0_);
  sizeY_.Set(0.0, 0.0, 0.0, linkY0_, linkY0_);

  const std::string& k = keyword_;
  if (HasPrefix(k, "RECT_STAT ") || HasPrefix(k, "RECT_MOVE ")) {
    BuildRect(block, error, delta);
  } else if (HasPrefix(k, "FILE ") || HasPrefix(k, "FILE_N ") || HasPrefix(k, "FILE_B ") ||
             HasPrefix(k, "FILE_Y ")) {
    // File blocks are drawn as rectangles but given the dielectric kind.
    kind_ = kBlockDielectric;
    BuildRect(block, error, delta);
  } else if (HasPrefix(k, "POLYGON_STAT ") || HasPrefix(k, "POLYGON_MOVE ")) {
    BuildPolygon(block, error, delta);
  } else if (HasPrefix(k, "CIRCLE_STAT ") || HasPrefix(k, "CIRCLE_MOVE ")) {
    BuildCircle(block, error, delta);
  } else if (HasPrefix(k, "INPUT_X ")) {
    BuildInputX(block, error, delta);
  } else if (HasPrefix(k, "INPUT_Y ")) {
    BuildInputY(block, error, delta);
  } else {
    // An unknown keyword keeps the identity fields, gets no cells and skips Offset.
    return;  // a block this viewer cannot outline: no cells
  }
  // Builders work relative to the link position, so the shift happens once, after a successful
  // build.
  if (!error.IsError()) Offset();
}

void BuildBlockOutlines(const CKorVXH_BlockList& list, double delta, CKorLibError& error,
                        std::vector<CKorBoundaryTpl>& outlines) {
  outlines.clear();
  if (error.IsError()) return;
  const int count = list.CountBlocks();
  if (count < 1) {
    error.SetError("Block Numbers < 1");
    return;
  }
  try {
    outlines.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    outlines.clear();
    error.SetError("memory allocation error for boundary topology array");
    return;
  }
  int inputs = 0;
  size_t index = 0;
  // Stops at the list's end, at a node with block number 0, or after count outlines; slots not
  // reached stay default outlines.
  for (const CKorVXH_BlockList* node = &list;
       node && node->GetBlockNumber() != 0 && index < outlines.size();
       node = node->GetNext(), ++index) {
    CKorBoundaryTpl& outline = outlines[index];
    outline.BuildFromBlock(node, error, delta);
    if (error.IsError()) return;
    if (IsInputKind(outline.GetKind())) outline.SetInputNumber(++inputs);
  }
}

}  // namespace kor
