#include "device/cursor.h"

#include <gtest/gtest.h>

#include "device/device_context.h"
#include "device/draw.h"
#include "device/mouse.h"
#include "device/video_mode.h"

namespace dvx {
namespace {

// A cursor at the cell of row 3, column 5 of the 480-line screen: x = 32,
// y just below the cell = 48, in insert mode (16 rows), XOR colour 15.
constexpr int16_t kX = 32, kY = 48, kHeight = 16;
constexpr int16_t kColour = 15 + rop::Xor;

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SetVideoMode(ctx, video_mode::Vga));
    FillBox(ctx, 0, 0, 639, 479, 1);  // blue under the cursor
    DrawText(ctx, 3, 5, "W", 14 + 256 * 1);
  }
  int16_t Blink(int16_t period) { return BlinkCursor(ctx, kX, kY, kHeight, shown, period, kColour); }
  // The colour of (x, y) in a copy of the planes (plane p holds bit p).
  static int PixelOf(const VideoMemory& memory, int x, int y) {
    int colour = 0;
    for (int p = 0; p < kPlaneCount; ++p) {
      uint8_t byte = memory.PlaneByte(p, static_cast<uint32_t>(y * kRowBytes + x / 8));
      colour |= ((byte >> (7 - x % 8)) & 1) << p;
    }
    return colour;
  }
  bool BarDrawn() { return GetPixel(ctx, kX, kY - 1) == (1 ^ 15); }  // blue XOR 15

  DeviceContext ctx;
  int16_t shown = 0;
};

TEST_F(CursorTest, TogglesWhenTheTickCountPassesAMultipleOfThePeriod) {
  ctx.clock.ticks = 9;  // remainder 1
  EXPECT_EQ(Blink(4), 1);
  VideoMemory before = ctx.display.memory;
  ctx.clock.ticks = 10;
  EXPECT_EQ(Blink(4), 2);
  ctx.clock.ticks = 11;
  EXPECT_EQ(Blink(4), 3);
  EXPECT_EQ(ctx.display.memory, before);  // within one period nothing is drawn
  EXPECT_EQ(shown, 0);
  ctx.clock.ticks = 12;  // remainder wraps to 0
  EXPECT_EQ(Blink(4), 0);
  EXPECT_EQ(shown, -1);
  // Exactly x .. x + 7 by the height rows ending at y - 1 are inverted.
  for (int16_t y = kY - kHeight - 2; y < kY + 2; ++y) {
    for (int16_t x = kX - 2; x < kX + 10; ++x) {
      bool inBar = x >= kX && x <= kX + 7 && y >= kY - kHeight && y <= kY - 1;
      EXPECT_EQ(GetPixel(ctx, x, y), PixelOf(before, x, y) ^ (inBar ? 15 : 0)) << x << "," << y;
    }
  }
  for (uint32_t t = 13; t <= 15; ++t) {
    ctx.clock.ticks = t;
    Blink(4);
  }
  EXPECT_EQ(shown, -1);
  ctx.clock.ticks = 16;
  Blink(4);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(ctx.display.memory, before);  // drawn twice, the picture is back
}

TEST_F(CursorTest, ForcedToggleThenTheNextRegularCallTogglesAgain) {
  ctx.clock.ticks = 5;
  Blink(4);
  EXPECT_EQ(Blink(-1), 32000);
  EXPECT_EQ(shown, -1);
  EXPECT_TRUE(BarDrawn());
  // Same tick, no multiple passed: the kept 32000 makes it toggle anyway.
  EXPECT_EQ(Blink(4), 1);
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(BarDrawn());
}

TEST_F(CursorTest, RemovingAShownCursorRestoresThePictureExactly) {
  VideoMemory before = ctx.display.memory;
  ctx.clock.ticks = 3;
  Blink(4);
  ctx.clock.ticks = 4;
  Blink(4);
  ASSERT_EQ(shown, -1);
  ASSERT_NE(ctx.display.memory, before);
  Blink(-1);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(ctx.display.memory, before);
}

TEST_F(CursorTest, OverwriteBarIsTwoRowsAndThePointerLevelIsKept) {
  ctx.mouse.attached = true;
  int16_t present = 0;
  MouseReset(ctx, present);
  MouseShow(ctx);
  BlinkCursor(ctx, kX, kY, 2, shown, -1, kColour);
  EXPECT_TRUE(MousePointerShown(ctx));
  EXPECT_EQ(GetPixel(ctx, kX + 3, kY - 2), 1 ^ 15);
  EXPECT_EQ(GetPixel(ctx, kX + 3, kY - 1), 1 ^ 15);
  EXPECT_NE(GetPixel(ctx, kX + 3, kY - 3), 1 ^ 15);
}

}  // namespace
}  // namespace dvx
