#pragma once
// CKorTopSize: a size arrow of a topology drawing, from (X1, Y1) to (X2, Y2)
// with the Length written at it. Outlines hold it in metres; the scene moves
// the ends into drawing coordinates and Length into length units. The label
// is copied with the record but never drawn.

#include <string>

namespace kor {

class CKorTopSize {
 public:
  double GetX1() const { return x1_; }
  double GetX2() const { return x2_; }
  double GetY1() const { return y1_; }
  double GetY2() const { return y2_; }
  double GetLength() const { return length_; }
  void SetX1(double v) { x1_ = v; }
  void SetX2(double v) { x2_ = v; }
  void SetY1(double v) { y1_ = v; }
  void SetY2(double v) { y2_ = v; }
  void SetLength(double v) { length_ = v; }
  const std::string& GetLabel() const { return label_; }
  void SetLabel(const std::string& label) { label_ = label; }

  // The arrow (x1, y1) → (x2, y2) with its length.
  void Set(double x1, double y1, double x2, double y2, double length);
  void CopyFrom(const CKorTopSize& other) { *this = other; }
  // Numbers 0, label empty.
  void Clear() { *this = CKorTopSize(); }
  // Moves both ends by (dx, dy).
  void Offset(double dx, double dy);

 private:
  double x1_ = 0.0;
  double x2_ = 0.0;
  double y1_ = 0.0;
  double y2_ = 0.0;
  double length_ = 0.0;
  std::string label_;
};

}  // namespace kor
