// The one-bit text images: the packing as a pure function against bytes
// worked out by hand, and a rendered text's size.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "field_viewer/render/gl_text.h"
#include "field_viewer/render/mono_bitmap.h"
#include "field_viewer/render/tests/render_test_support.h"

using namespace kor;

namespace {

TEST(MonoBitmap, RowsBottomUpPaddedTo32Bits) {
  // 10 × 3, top row: pixels 0 and 9; middle: 1..8; bottom: none.
  const int stride = 12;
  std::vector<std::uint8_t> pixels(stride * 3, 0);
  pixels[0] = 255;
  pixels[9] = 1;
  for (int x = 1; x <= 8; ++x) pixels[stride + x] = 200;
  pixels[10] = 255;  // beyond the width: not part of the image
  const MonoBitmap b = PackMonoBitmap(pixels.data(), 10, 3, stride);
  EXPECT_EQ(b.width, 32);
  EXPECT_EQ(b.height, 3);
  const std::vector<std::uint8_t> expected = {
      0x00, 0x00, 0x00, 0x00,  // bottom row first
      0x7F, 0x80, 0x00, 0x00,  // pixels 1..8
      0x80, 0x40, 0x00, 0x00,  // pixels 0 and 9
  };
  EXPECT_EQ(b.bits, expected);
}

TEST(MonoBitmap, WidthsRoundUpToWholeWords) {
  std::vector<std::uint8_t> pixels(64, 1);
  EXPECT_EQ(PackMonoBitmap(pixels.data(), 32, 1, 64).width, 32);
  EXPECT_EQ(PackMonoBitmap(pixels.data(), 33, 1, 64).width, 64);
  EXPECT_EQ(PackMonoBitmap(pixels.data(), 33, 1, 64).bits.size(), 8u);
  EXPECT_TRUE(PackMonoBitmap(pixels.data(), 0, 1, 64).bits.empty());
  EXPECT_TRUE(PackMonoBitmap(nullptr, 4, 1, 64).bits.empty());
}

TEST(GLText, RendersATextIntoBits) {
  render_test::EnsureGuiApplication();
  const CKorGLText text(96);
  const MonoBitmap b = text.RenderTextBitmap("Inp 1");
  ASSERT_FALSE(b.bits.empty());
  EXPECT_EQ(b.width % 32, 0);
  // 12 pt at 96 dpi is 16 pixels; the line is a little higher.
  EXPECT_GE(b.height, 16);
  EXPECT_LE(b.height, 24);
  int set = 0;
  for (std::uint8_t byte : b.bits) set += __builtin_popcount(byte);
  EXPECT_GT(set, 20);
  EXPECT_TRUE(text.RenderTextBitmap("").bits.empty());
}

TEST(GLText, FontOfADescription) {
  render_test::EnsureGuiApplication();
  LogFont f = DefaultAxisFont(0);
  EXPECT_EQ(FontFromLogFont(f, 96).pixelSize(), 16);  // size 0: 12 pt
  EXPECT_EQ(FontFromLogFont(f, 96).styleHint(), QFont::Serif);
  f.height = -30;
  f.weight = 700;
  f.italic = 1;
  const QFont q = FontFromLogFont(f, 96);
  EXPECT_EQ(q.pixelSize(), 30);
  EXPECT_EQ(q.weight(), QFont::Bold);
  EXPECT_TRUE(q.italic());
}

}  // namespace
