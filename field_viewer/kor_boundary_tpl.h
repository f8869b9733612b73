#pragma once
// CKorBoundaryTpl: the outline of one block of a topology file as the view
// draws it: quadrilateral cells one grid step wide along the block's edges
// (corners 1, 2, 3, 4 around each cell) and size arrows for its dimensions.
// Coordinates are metres in grid coordinates once the block's link position
// has been added (Offset, done by BuildFromBlock).

#include <string>
#include <vector>

#include "field_viewer/kor_top_size.h"
#include "foundation/errors/kor_lib_error.h"

namespace kor {

class CKorVXH_BlockList;

// Most cells one outline may have; a block asking for more is bad data.
inline constexpr double kMaxOutlineCells = 1 << 20;

class CKorBoundaryTpl {
 public:
  CKorBoundaryTpl() = default;
  virtual ~CKorBoundaryTpl() = default;

  // Builds the outline of block with the grid step delta. Nothing while
  // error is set; a failure sets it.
  void BuildFromBlock(const CKorVXH_BlockList* block, CKorLibError& error, double delta);
  // The shape builders (coordinates relative to the link position).
  void BuildRect(const CKorVXH_BlockList* block, CKorLibError& error, double delta);
  void BuildPolygon(const CKorVXH_BlockList* block, CKorLibError& error, double delta);
  void BuildCircle(const CKorVXH_BlockList* block, CKorLibError& error, double delta);
  void BuildInputX(const CKorVXH_BlockList* block, CKorLibError& error, double delta);
  void BuildInputY(const CKorVXH_BlockList* block, CKorLibError& error, double delta);
  // Moves the cells and the extra arrows by the link position.
  void Offset();
  void Clear();
  void SetInputNumber(int number) { inputNumber_ = number; }

  int GetInputNumber() const { return inputNumber_; }
  int GetKind() const { return kind_; }
  int GetBlockNumber() const { return blockNumber_; }
  int GetCellCount() const { return static_cast<int>(x1_.size()); }
  // Corner arrays of the cells; null when there are no cells.
  const double* GetCellX1() const { return Data(x1_); }
  const double* GetCellX2() const { return Data(x2_); }
  const double* GetCellX3() const { return Data(x3_); }
  const double* GetCellX4() const { return Data(x4_); }
  const double* GetCellY1() const { return Data(y1_); }
  const double* GetCellY2() const { return Data(y2_); }
  const double* GetCellY3() const { return Data(y3_); }
  const double* GetCellY4() const { return Data(y4_); }
  const CKorTopSize& GetSizeX() const { return sizeX_; }
  const CKorTopSize& GetSizeY() const { return sizeY_; }
  const CKorTopSize* GetExtraSizes() const {
    return extraSizes_.empty() ? nullptr : extraSizes_.data();
  }
  int GetExtraSizeCount() const { return static_cast<int>(extraSizes_.size()); }
  const std::string& GetKeyword() const { return keyword_; }
  const std::string& GetParamText() const { return materialText_; }

 private:
  struct Point {
    double x;
    double y;
  };
  static const double* Data(const std::vector<double>& v) { return v.empty() ? nullptr : v.data(); }
  // Starts a shape: false (error set as needed) when it must not be built.
  bool BeginShape(const CKorVXH_BlockList* block, CKorLibError& error);
  // Room for count cells and arrows; false (outline cleared, error set)
  // when the memory is not there.
  bool Reserve(size_t cells, size_t arrows, CKorLibError& error);
  void AddCell(Point c1, Point c2, Point c3, Point c4);
  // The strip one grid step wide along the edge p → q (h = delta / 2).
  void AddEdgeStrip(Point p, Point q, double h);
  // The box of the arc piece at radius r from angle a to angle b.
  void AddArcBox(double r, double a, double b);
  // count boxes at radius r from angle a on, step `step`, none beyond end.
  void AddArc(double r, double a, double end, double step, int count);
  void AddExtraSize(Point from, Point to, double length);

  int inputNumber_ = 0;
  CKorTopSize sizeX_;
  CKorTopSize sizeY_;
  std::vector<CKorTopSize> extraSizes_;
  double linkX0_ = 0.0;
  double linkY0_ = 0.0;
  int blockNumber_ = 0;
  std::string keyword_;
  std::string materialText_;
  std::vector<double> y1_, y2_, y3_, y4_;
  std::vector<double> x1_, x2_, x3_, x4_;
  int kind_ = 101;
};

// The outlines of every block of a list (only nodes that hold a block), in
// list order; inputs (kinds 102 to 105) are numbered 1, 2, ... as they are
// added. "Block Numbers < 1" for a list without blocks; the first error of
// a block stops the building.
void BuildBlockOutlines(const CKorVXH_BlockList& list, double delta, CKorLibError& error,
                        std::vector<CKorBoundaryTpl>& outlines);

}  // namespace kor
