#pragma once
// An OpenGL context without a display: Mesa's surfaceless EGL platform with
// a pbuffer of fixed size (RGB 8 bits each, 24-bit depth). For drawing the
// field view into memory in tests and picture exports.

#include <QImage>
#include <string>

namespace kor {

class EglOffscreenContext {
 public:
  EglOffscreenContext() = default;
  ~EglOffscreenContext();
  EglOffscreenContext(const EglOffscreenContext&) = delete;
  EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

  // Makes the context and its surface current; false with Error() set when
  // there is no such platform or context.
  bool Create(int width, int height);
  const std::string& Error() const { return error_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The colour buffer, top row first.
  QImage ReadPixels() const;

 private:
  void Release();
  void* display_ = nullptr;
  void* surface_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::string error_;
};

}  // namespace kor
