#pragma once
// The size of texts drawn in a plot's font, in logical units: the same on a
// screen, an image or a printer, since the font's height is given in
// logical units too.

#include <QFont>
#include <string>
#include <vector>

#include "plot_framework/lists/parameter_block.h"

namespace kor {

class TextExtent {
 public:
  explicit TextExtent(const FontSpec& font);
  int Width(const std::string& text) const;
  // The widest of texts; 0 for none.
  int Widest(const std::vector<std::string>& texts) const;
  int Height() const { return height_; }

 private:
  QFont font_;
  double unitsPerPixel_ = 1.0;
  int height_ = 0;
};

}  // namespace kor
