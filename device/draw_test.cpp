/*
 * Checks the drawing services by drawing into a context of the test's own and reading the picture
 * back. Shapes are compared as the full set of lit pixels, so a stray pixel fails a test just as a
 * missing one does, while GetPixel confirms colours. A lit pixel is one whose colour is not 0,
 * which is why expected sets leave out pixels that XOR has returned to 0. Clipping tests also look
 * at video memory beyond the visible rows, where a wrong row would land unseen.
 */
#include "device/draw.h"

#include <gtest/gtest.h>

#include "device/display_test_support.h"
#include "device/fonts.h"
#include "device/screen_copy.h"

namespace dvx {
namespace {

using test::GraphicsContext;
using test::LitPixels;
using test::MemoryPastScreenIsZero;
using test::Points;

// Points is a set, so the order in which a line visits its pixels is not compared. Direction shows
// only where it changes which pixels are hit.
struct LineCase {
  int x1, y1, x2, y2;
  Points pixels;  // worked out by stepping the rule by hand
};

// The two lines between (0, 0) and (4, 1) differ at x = 2. Going right, the error runs -2, 0, so y
// steps after the second pixel and gives (2, 1); going left, the same step gives (2, 0). Swapping
// the end points inside DrawLine would therefore break a case.
TEST(DrawLine, FollowsTheBresenhamRuleFromTheFirstEndPoint) {
  const LineCase cases[] = {
      {3, 4, 3, 4, {{3, 4}}},                                          // one pixel
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},  // shallow
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},                  // steep
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},          // error 0 steps
      {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},          // same line, other way
      {2, 5, 2, 1, {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}},          // vertical
      {6, 2, 1, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},  // horizontal
      {0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},                  // diagonal up
  };
  for (const auto& c : cases) {
    // A new context for each case keeps earlier lines out of the comparison.
    auto ctx = GraphicsContext();
    DrawLine(ctx, c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(LitPixels(ctx), c.pixels) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST(DrawLine, CombinesTheColourByTheRasterOperation) {
  struct Case {
    int16_t colourOp;
    int16_t expected;
  } cases[] = {
      {6, 6},                  // replace
      {6 + rop::And, 10 & 6},  // 2
      {6 + rop::Or, 10 | 6},   // 14
      {6 + rop::Xor, 10 ^ 6},  // 12
      {6 + 0x0700, 6},         // rotation bits are not an operation
  };
  for (const auto& c : cases) {
    auto ctx = GraphicsContext();
    // Colour 10 lies underneath so that the four operations give four different results with 6.
    FillBox(ctx, 0, 0, 20, 3, 10);
    // Columns 2 to 17 touch three bytes: a left edge with mask 3Fh, a whole byte in the middle and
    // a right edge with mask C0h. Pixel 18 shares the last byte and must stay 10.
    DrawLine(ctx, 2, 1, 17, 1, c.colourOp);  // a run across byte edges
    // Column 1 stays clear of the run, which starts at 2; a crossing would apply the operation
    // twice and cancel an XOR.
    DrawLine(ctx, 1, 0, 1, 3, c.colourOp);   // a vertical line
    EXPECT_EQ(GetPixel(ctx, 2, 1), c.expected) << c.colourOp;
    EXPECT_EQ(GetPixel(ctx, 17, 1), c.expected) << c.colourOp;
    EXPECT_EQ(GetPixel(ctx, 1, 3), c.expected) << c.colourOp;
    EXPECT_EQ(GetPixel(ctx, 18, 1), 10);
    EXPECT_EQ(GetPixel(ctx, 1, 1), c.expected);
  }
}

TEST(DrawLine, KeepsOnlyTheOnScreenPartOfALine) {
  auto ctx = GraphicsContext(video_mode::Ega);
  // The EGA screen has rows 0 to 349. The walk still starts at (-10, -10) and drops pixels singly,
  // so the visible ones are those of the unclipped line.
  DrawLine(ctx, -10, -10, 5, 5, 15);
  DrawLine(ctx, 600, 349, 700, 349, 15);
  DrawLine(ctx, 639, 340, 639, 32000, 15);
  // The ends span the whole int16_t range, so their difference, 65535, fits only because the
  // arithmetic is done in int.
  DrawLine(ctx, -32768, 200, 32767, 200, 15);
  DrawLine(ctx, 100, -5, 100, -1, 15);  // wholly above the screen
  Points expected;
  for (int i = 0; i <= 5; ++i) expected.insert({i, i});
  for (int x = 600; x <= 639; ++x) expected.insert({x, 349});
  for (int y = 340; y <= 349; ++y) expected.insert({639, y});
  for (int x = 0; x <= 639; ++x) expected.insert({x, 200});
  EXPECT_EQ(LitPixels(ctx), expected);
  EXPECT_TRUE(MemoryPastScreenIsZero(ctx));
}

TEST(FillBox, FillsEveryPixelOfTheRectangleOnce) {
  auto ctx = GraphicsContext();
  FillBox(ctx, 21, 7, 3, 2, 12);  // corners in either order; edges mid-byte
  Points expected;
  for (int y = 2; y <= 7; ++y) {
    for (int x = 3; x <= 21; ++x) expected.insert({x, y});
  }
  EXPECT_EQ(LitPixels(ctx), expected);
  EXPECT_EQ(GetPixel(ctx, 3, 2), 12);

  FillBox(ctx, 0, 0, 30, 10, 5 + rop::Xor);
  FillBox(ctx, 0, 0, 30, 10, 5 + rop::Xor);
  EXPECT_EQ(LitPixels(ctx), expected);  // XOR twice restores
  // One XOR pass is needed here: 12 ^ 12 is 0 only if a pixel is written an odd number of times.
  // The double pass above would restore the picture even if pixels were written twice per call.
  FillBox(ctx, 3, 2, 21, 7, 12 + rop::Xor);
  EXPECT_TRUE(LitPixels(ctx).empty());  // XOR inverted each pixel exactly once
}

TEST(FillBox, IsClippedToTheScreen) {
  auto ctx = GraphicsContext();
  FillBox(ctx, -50, 470, 9, 900, 7);
  Points expected;
  for (int y = 470; y < 480; ++y) {
    for (int x = 0; x <= 9; ++x) expected.insert({x, y});
  }
  EXPECT_EQ(LitPixels(ctx), expected);
  FillBox(ctx, -32768, -32768, 32767, 32767, 7);
  EXPECT_EQ(LitPixels(ctx).size(), 640u * 480u);
  EXPECT_TRUE(MemoryPastScreenIsZero(ctx));
}

TEST(DrawBox, XorLeavesTheCornersAndTwiceRestoresEverything) {
  auto ctx = GraphicsContext();
  DrawBox(ctx, 10, 20, 30, 40, 3 + rop::Xor);
  Points edges;
  // The loops stop short of the corners, since 3 ^ 3 = 0 there.
  for (int x = 11; x < 30; ++x) edges.insert({x, 20}), edges.insert({x, 40});
  for (int y = 21; y < 40; ++y) edges.insert({10, y}), edges.insert({30, y});
  EXPECT_EQ(LitPixels(ctx), edges);  // corners drawn twice: back to 0
  DrawBox(ctx, 10, 20, 30, 40, 3 + rop::Xor);
  EXPECT_TRUE(LitPixels(ctx).empty());

  DrawBox(ctx, 10, 20, 30, 40, 3);
  EXPECT_EQ(GetPixel(ctx, 10, 20), 3);
  // Replace is indifferent to the second write, so the four corners are lit: 76 + 4 = 80 pixels.
  EXPECT_EQ(LitPixels(ctx).size(), edges.size() + 4);
}

TEST(GetPixel, ReadsThePlanesAsBitsOfTheIndex) {
  auto ctx = GraphicsContext();
  ctx.display.memory.SetPlaneByte(0, 0, 0x80);  // pixel 0: 1
  ctx.display.memory.SetPlaneByte(1, 0, 0x40);  // pixel 1: 2
  ctx.display.memory.SetPlaneByte(2, 0, 0x20);  // pixel 2: 4
  // 30h has the bits of pixels 2 and 3, so pixel 2 collects 4 from plane 2 and 8 from plane 3,
  // giving 12.
  ctx.display.memory.SetPlaneByte(3, 0, 0x30);  // pixel 2: +8, pixel 3: 8
  EXPECT_EQ(GetPixel(ctx, 0, 0), 1);
  EXPECT_EQ(GetPixel(ctx, 1, 0), 2);
  EXPECT_EQ(GetPixel(ctx, 2, 0), 12);
  EXPECT_EQ(GetPixel(ctx, 3, 0), 8);
  EXPECT_EQ(GetPixel(ctx, -1, 0), 0);
  EXPECT_EQ(GetPixel(ctx, 0, 480), 0);
}

TEST(GetPixel, ReturnsTheColourJustDrawnWhateverCameBefore) {
  auto ctx = GraphicsContext();
  for (int16_t c = 0; c < 16; ++c) {
    // The XOR and OR leave bits behind that the final replace must clear as well as set. For c = 2
    // the pixel goes from 1 to 1 ^ 2 = 3, then 3 | 13 = 15, then 2.
    DrawLine(ctx, 5, 5, 5, 5, static_cast<int16_t>(c + rop::Xor));
    DrawLine(ctx, 5, 5, 5, 5, static_cast<int16_t>((15 - c) + rop::Or));
    DrawLine(ctx, 5, 5, 5, 5, c);
    EXPECT_EQ(GetPixel(ctx, 5, 5), c);
  }
}

// The colour of each pixel of a text cell, as the glyph bits give it.
void ExpectCell(DeviceContext& ctx, int row, int col, uint8_t code, int fg, int bg) {
  const int h = ctx.display.charHeight;
  const auto glyph = Glyph(h, code);
  for (int s = 0; s < h; ++s) {
    for (int b = 0; b < 8; ++b) {
      const int expected = (glyph[static_cast<size_t>(s)] & (0x80 >> b)) ? fg : bg;
      // ASSERT_EQ returns from this helper at the first wrong pixel, which spares a flood of
      // messages; the calling test carries on.
      ASSERT_EQ(
          GetPixel(ctx, static_cast<int16_t>(8 * (col - 1) + b), static_cast<int16_t>(h * (row - 1) + s)),
          expected)
          << "cell " << row << "," << col << " line " << s << " pixel " << b;
    }
  }
}

TEST(DrawText, PaintsWholeCellsWithBackgroundThenGlyph) {
  auto ctx = GraphicsContext();
  FillBox(ctx, 0, 0, 639, 479, 5);           // the picture underneath
  DrawText(ctx, 2, 3, "A\xC4\xDB", 0x010E);  // yellow on blue
  ExpectCell(ctx, 2, 3, 'A', 14, 1);
  ExpectCell(ctx, 2, 4, 0xC4, 14, 1);
  ExpectCell(ctx, 2, 5, 0xDB, 14, 1);
  EXPECT_EQ(GetPixel(ctx, 8 * 2 - 1, 16), 5);  // left of the text
  EXPECT_EQ(GetPixel(ctx, 8 * 5, 16), 5);      // right of it
  EXPECT_EQ(GetPixel(ctx, 16, 15), 5);         // above

  // With equal colours the glyph bits make no difference, so the cells of row 5 (y 64 to 79) come
  // out as solid 4.
  DrawText(ctx, 5, 1, "xyz", 0x0404);  // foreground = background: solid
  for (int x = 0; x < 24; ++x) EXPECT_EQ(GetPixel(ctx, static_cast<int16_t>(x), 64 + 7), 4);
}

TEST(DrawText, WrapsAfterColumn80) {
  auto ctx = GraphicsContext(video_mode::Ega);
  // Six cells fit in columns 75 to 80 and the other four go on in row 4. The glyphs are 14 lines
  // high in this mode, so row 3 covers y 28 to 41.
  DrawText(ctx, 3, 75, std::string(10, ' '), 0x0900);  // blanks on light blue
  Points expected;
  auto cell = [&](int row, int col) {
    for (int y = 14 * (row - 1); y < 14 * row; ++y) {
      for (int x = 8 * (col - 1); x < 8 * col; ++x) expected.insert({x, y});
    }
  };
  for (int col = 75; col <= 80; ++col) cell(3, col);
  for (int col = 1; col <= 4; ++col) cell(4, col);
  EXPECT_EQ(LitPixels(ctx), expected);

  DrawText(ctx, 10, 10, "", 0x0F0F);
  EXPECT_EQ(LitPixels(ctx), expected);  // empty text draws nothing
}

TEST(DrawText, UsesTheCurrentCharacterHeight) {
  auto ctx = GraphicsContext(video_mode::Ega);
  SetTextRows(ctx, 43);
  DrawText(ctx, 2, 1, "g", 0x0F);
  ExpectCell(ctx, 2, 1, 'g', 15, 0);
  // Background 0 leaves only glyph bits lit, and with 8-line characters row 2 is y 8 to 15.
  for (const auto& [x, y] : LitPixels(ctx)) {
    EXPECT_GE(y, 8);
    EXPECT_LT(y, 16);
  }
}

TEST(DrawText, DropsCellsOffTheScreen) {
  auto ctx = GraphicsContext(video_mode::Ega);
  SetTextRows(ctx, 43);  // row 44 would be y 344..351 on a 350-line screen
  // Two cells end row 43, the next 80 fill row 44, of which 6 lines are visible, and the remaining
  // 218 are dropped because row 45 would start at y 352.
  DrawText(ctx, 43, 79, std::string(300, '\xDB'), 0x0F);
  // The first cell is number -80, so 80 characters are skipped and the last 10 land in row 1.
  DrawText(ctx, 0, 1, std::string(90, '\xDB'), 0x0F);     // row 0 is above row 1
  DrawText(ctx, 1, -200, std::string(10, '\xDB'), 0x0F);  // ends before the screen
  DrawText(ctx, 32000, 32000, "\xDB", 0x0F);
  Points expected;
  for (int y = 336; y < 344; ++y) {
    for (int x = 78 * 8; x < 640; ++x) expected.insert({x, y});  // row 43, columns 79 and 80
  }
  for (int y = 344; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) expected.insert({x, y});  // the visible top of row 44
  }
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 80; ++x) expected.insert({x, y});  // row 0 wrapped into row 1, columns 1..10
  }
  EXPECT_EQ(LitPixels(ctx), expected);
  EXPECT_TRUE(MemoryPastScreenIsZero(ctx));
}

TEST(DrawStyledLine, DrawsWherePatternBitsAreSet) {
  struct Case {
    int x1, y1, x2, y2;
    uint16_t pattern;
    Points pixels;
  } cases[] = {
      {0, 0, 5, 0, 0xFFFF, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {0, 0, 5, 0, 0x0000, {}},
      {0, 0, 5, 0, 0x5555, {{1, 0}, {3, 0}, {5, 0}}},
      {5, 0, 0, 0, 0xAAAA, {{0, 0}, {2, 0}, {4, 0}}},  // starts at the smaller x
      {0, 4, 0, 0, 0xAAAA, {{0, 4}, {0, 2}, {0, 0}}},  // vertical: at the first end point
      {0, 0, 0, 4, 0x5555, {{0, 1}, {0, 3}}},
      {0, 0, 17, 0, 0x8000, {{0, 0}, {16, 0}}},  // the pattern repeats every 16 pixels
  };
  for (const auto& c : cases) {
    auto ctx = GraphicsContext();
    // Pixel n tests bit 15 - n % 16, so AAAAh draws even n and 5555h odd n. The line given from x
    // = 5 to 0 lights 0, 2 and 4 because its ends are swapped first; counted from 5 it would light
    // 5, 3 and 1.
    DrawStyledLine(ctx, c.x1, c.y1, c.x2, c.y2, 7, c.pattern);
    EXPECT_EQ(LitPixels(ctx), c.pixels) << std::hex << c.pattern;
  }
}

TEST(DrawStyledLine, NeighbouringLinesOfBothPatternsMakeACheckerboard) {
  auto ctx = GraphicsContext();
  // Both rows start counting at x = 0, which keeps the two patterns exactly one pixel out of step.
  DrawStyledLine(ctx, 0, 0, 15, 0, 7, 0xAAAA);
  DrawStyledLine(ctx, 0, 1, 15, 1, 7, 0x5555);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 16; ++x) EXPECT_EQ(GetPixel(ctx, x, y) != 0, (x + y) % 2 == 0) << x << "," << y;
  }
}

TEST(DrawFrame, DrawsSolidOutlinesAndFills) {
  auto ctx = GraphicsContext();
  FillBox(ctx, 0, 0, 10, 10, 9);
  // Were XOR applied, the outline would read 9 ^ 4 = 13 rather than 4; likewise OR in the fill
  // below would leave 9 | 1 = 9.
  DrawFrame(ctx, 2, 2, 6, 5, 4 + rop::Xor);  // the colour word's operation is ignored
  EXPECT_EQ(GetPixel(ctx, 2, 2), 4);
  EXPECT_EQ(GetPixel(ctx, 4, 5), 4);
  EXPECT_EQ(GetPixel(ctx, 3, 3), 9);
  FillFrame(ctx, 3, 3, 5, 4, 1 + rop::Or);
  EXPECT_EQ(GetPixel(ctx, 3, 3), 1);
  EXPECT_EQ(GetPixel(ctx, 5, 4), 1);
  EXPECT_EQ(GetPixel(ctx, 6, 4), 4);
}

TEST(Drawing, DoesNothingInTextMode) {
  // A default context is in text mode, where the screen height in pixels is 0. Comparing the whole
  // memory catches a write at any offset.
  DeviceContext ctx;
  DrawText(ctx, 1, 1, "abc", 0x0F);
  FillBox(ctx, 0, 0, 639, 479, 15);
  DrawLine(ctx, 0, 0, 100, 100, 15);
  DrawStyledLine(ctx, 0, 0, 100, 0, 15, 0xFFFF);
  EXPECT_EQ(ctx.display.memory, VideoMemory{});
}

TEST(ResetGraphics, RestoresTheDefaultDrawingState) {
  auto ctx = GraphicsContext();
  std::vector<uint8_t> buffer;
  CopyScreenArea(ctx, 1, 0, 2, 2, buffer, 0);
  // Guards the test itself: the mask has to differ from its default here, or the check after the
  // reset would prove nothing.
  EXPECT_NE(ctx.display.registers.mapMask, 0x0F);  // left changed, as documented
  ctx.display.registers.bitMask = 0x0F;
  ctx.display.registers.function = 24;
  ctx.display.registers.enableSetReset = 3;
  ResetGraphics(ctx);
  const GraphicsRegisters& r = ctx.display.registers;
  EXPECT_EQ(r.mapMask, 0x0F);
  EXPECT_EQ(r.bitMask, 0xFF);
  EXPECT_EQ(r.function, 0);
  EXPECT_EQ(r.enableSetReset, 0);
  EXPECT_EQ(r.colourDontCare, 0x0F);
}

}  // namespace
}  // namespace dvx
