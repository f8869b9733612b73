/*
 * Packs a top-down 8-bit image into glBitmap's one-bit, bottom-up layout.
 */
#include "field_viewer/render/mono_bitmap.h"

namespace kor {

MonoBitmap PackMonoBitmap(const std::uint8_t* pixels, int width, int height, int stride) {
  MonoBitmap b;
  if (!pixels || width <= 0 || height <= 0) return b;
  // Rounded up to a whole 32 bits: a width of 50 gives 64, so each row is 8 bytes.
  b.width = (width + 31) / 32 * 32;
  b.height = height;
  const int rowBytes = b.width / 8;
  b.bits.assign(static_cast<std::size_t>(rowBytes) * height, 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = pixels + static_cast<std::size_t>(y) * stride;
    // glBitmap's first row is the bottom one.
    std::uint8_t* dst = b.bits.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      // Bit 0x80 is the leftmost: x = 10 sets 0x20 in byte 1.
      if (src[x]) dst[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
    }
  }
  return b;
}

}  // namespace kor
