/*
 * Stores one size arrow's ends and length and shifts its ends.
 */
#include "field_viewer/kor_top_size.h"

namespace kor {

void CKorTopSize::Set(double x1, double y1, double x2, double y2, double length) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  length_ = length;
}

// Only the ends move; the length stays as set.
void CKorTopSize::Offset(double dx, double dy) {
  x1_ += dx;
  x2_ += dx;
  y1_ += dy;
  y2_ += dy;
}

}  // namespace kor
