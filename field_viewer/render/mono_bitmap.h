#pragma once
// A one-bit image of a text as glBitmap takes it: rows bottom-up, each
// padded to 32 bits, the most significant bit of a byte leftmost, a set
// bit where the text is.

#include <cstdint>
#include <vector>

namespace kor {

struct MonoBitmap {
  int width = 0;                   // pixels, a multiple of 32
  int height = 0;                  // pixels
  std::vector<std::uint8_t> bits;  // width / 8 · height bytes
};

// Packs a top-down 8-bit image (pixel != 0 is text) of width × height
// pixels whose rows are stride bytes apart. Empty for an empty image.
MonoBitmap PackMonoBitmap(const std::uint8_t* pixels, int width, int height, int stride);

}  // namespace kor
