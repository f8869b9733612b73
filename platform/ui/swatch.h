#pragma once
// A control area painted by a function (colour swatches, level stripes) and
// the common colour dialog on a 0x00BBGGRR colour.

#include <QWidget>
#include <cstdint>
#include <functional>

class QPaintEvent;
class QPainter;

namespace kor {

// A control area that paints itself with paint (in its own coordinates).
class Swatch : public QWidget {
 public:
  Swatch(int width, int height, std::function<void(QPainter&)> paint, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void(QPainter&)> paint_;
};

// The common colour dialog on colour; false when it was cancelled.
bool ChooseColor(QWidget* parent, std::uint32_t& colour);

}  // namespace kor
