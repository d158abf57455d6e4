#include "device/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dvx {
namespace {

constexpr int kHeights[] = {8, 14, 16};

bool Blank(std::span<const uint8_t> glyph) {
  return std::all_of(glyph.begin(), glyph.end(), [](uint8_t b) { return b == 0; });
}

uint8_t Mirror(uint8_t b) {
  uint8_t m = 0;
  for (int i = 0; i < 8; ++i) m = static_cast<uint8_t>(m | (((b >> i) & 1) << (7 - i)));
  return m;
}

TEST(Fonts, EveryCodeHasAGlyphAndOnlyTheBlanksAreEmpty) {
  for (int h : kHeights) {
    for (int code = 0; code < 256; ++code) {
      const auto glyph = Glyph(h, static_cast<uint8_t>(code));
      ASSERT_EQ(glyph.size(), static_cast<size_t>(h));
      const bool blank = code == 0 || code == 32 || code == 255;
      EXPECT_EQ(Blank(glyph), blank) << "8 x " << h << " code " << code;
    }
  }
}

TEST(Fonts, BlockAndLineGlyphsLookRight) {
  for (int h : kHeights) {
    SCOPED_TRACE(h);
    const auto full = Glyph(h, 0xDB), lower = Glyph(h, 0xDC), upper = Glyph(h, 0xDF);
    const auto left = Glyph(h, 0xDD), right = Glyph(h, 0xDE);
    // The half blocks split the cell at about the middle and fit together.
    const auto upperLines = std::count(upper.begin(), upper.end(), 0xFF);
    EXPECT_GE(upperLines, h / 2 - 1);
    EXPECT_LE(upperLines, h / 2);
    for (int s = 0; s < h; ++s) {
      EXPECT_EQ(full[s], 0xFF);
      EXPECT_EQ(upper[s], s < upperLines ? 0xFF : 0x00);
      EXPECT_EQ(lower[s], static_cast<uint8_t>(~upper[s]));
      EXPECT_EQ(left[s], 0xF0);
      EXPECT_EQ(right[s], 0x0F);
    }
    // Lines reach the cell edges so that boxes join: the horizontal line is
    // one full-width row band, the vertical line the same bits on every row.
    const auto horizontal = Glyph(h, 0xC4), vertical = Glyph(h, 0xB3), cross = Glyph(h, 0xC5);
    EXPECT_EQ(std::count(horizontal.begin(), horizontal.end(), 0xFF) +
                  std::count(horizontal.begin(), horizontal.end(), 0),
              h);
    EXPECT_GT(std::count(horizontal.begin(), horizontal.end(), 0xFF), 0);
    EXPECT_TRUE(
        std::all_of(vertical.begin(), vertical.end(), [&](uint8_t b) { return b == vertical[0] && b != 0; }));
    for (int s = 0; s < h; ++s) EXPECT_EQ(cross[s], horizontal[s] | vertical[s]);
    // Shades get darker.
    auto ink = [&](uint8_t code) {
      int n = 0;
      for (uint8_t b : Glyph(h, code)) n += __builtin_popcount(b);
      return n;
    };
    EXPECT_LT(ink(0xB0), ink(0xB1));
    EXPECT_LT(ink(0xB1), ink(0xB2));
  }
}

TEST(Fonts, GuillemetsMirrorEachOther) {
  // » (AFh) comes from a different font than « (AEh) in the 8- and 14-line
  // sets; the pair still matches: » is « mirrored, give or take a pixel's
  // shift.
  for (int h : kHeights) {
    const auto open = Glyph(h, 0xAE), close = Glyph(h, 0xAF);
    bool matches = false;
    for (int shift = -1; shift <= 1 && !matches; ++shift) {
      matches = true;
      for (int s = 0; s < h; ++s) {
        const unsigned m = Mirror(open[s]);
        const auto shifted = static_cast<uint8_t>(shift < 0 ? m << 1 : m >> shift);
        matches = matches && shifted == close[s];
      }
    }
    EXPECT_TRUE(matches) << "8 x " << h;
    EXPECT_FALSE(Blank(open));
  }
}

TEST(Fonts, NearestSetForOtherHeights) {
  EXPECT_EQ(Glyph(9, 'A').size(), 8u);
  EXPECT_EQ(Glyph(15, 'A').size(), 14u);
  EXPECT_EQ(Glyph(19, 'A').size(), 16u);
  EXPECT_EQ(Glyph(0, 'A').size(), 8u);
}

}  // namespace
}  // namespace dvx
