/*
 * Tests the mouse driver by playing both sides: MouseMovedTo and MouseButtonChanged stand for the
 * host, and the driver operations are then read back. State and PressInfo turn the output
 * parameters into values that can be compared. MouseTest begins each test with a mouse that is
 * attached and reset, while the MouseAbsent tests build their own context without that.
 */
#include "device/mouse.h"

#include <gtest/gtest.h>

#include "device/device_context.h"

namespace dvx {
namespace {

// The fields start at -1, so an expected 0 proves that MouseState wrote it.
struct Reading {
  int16_t x = -1, y = -1, buttons = -1;
};

Reading State(DeviceContext& ctx) {
  Reading r;
  MouseState(ctx, r.x, r.y, r.buttons);
  return r;
}

struct Press {
  int16_t status = -1, count = -1, x = -1, y = -1;
};

// Each call uses up the press count of a valid button, so a test that checks several fields has to
// keep the returned Press.
Press PressInfo(DeviceContext& ctx, int16_t button) {
  Press p;
  MousePressInfo(ctx, button, p.status, p.count, p.x, p.y);
  return p;
}

// The move comes first because a press is recorded at the pointer's current position. The button
// ends up released.
void Click(DeviceContext& ctx, int16_t x, int16_t y, int16_t bit = button::Left) {
  MouseMovedTo(ctx, x, y);
  MouseButtonChanged(ctx, bit, true);
  MouseButtonChanged(ctx, bit, false);
}

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the reset, which clamps the pointer to the height of the current mode. This mode
    // gives rows 0..349.
    ctx.display.mode = video_mode::Ega;
    ctx.mouse.attached = true;
    int16_t present = 0;
    MouseReset(ctx, present);
    ASSERT_EQ(present, -1);
  }
  DeviceContext ctx;
};

TEST(MouseAbsent, EveryReadingIsZero) {
  DeviceContext ctx;
  ctx.display.mode = video_mode::Ega;
  // Starts at neither possible answer, so the check shows that the reset wrote it.
  int16_t present = 7;
  MouseReset(ctx, present);
  EXPECT_EQ(present, 0);
  MouseMovedTo(ctx, 100, 120);
  Click(ctx, 100, 120);
  // The bit is now set in ctx.mouse.buttons, yet the readings return their zeros before looking at
  // it.
  MouseButtonChanged(ctx, button::Left, true);
  Reading r = State(ctx);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.buttons, 0);
  Press p = PressInfo(ctx, 1);
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.count, 0);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  int16_t function = 3, b = 5, c = 6, d = 7;
  MouseCall(ctx, function, b, c, d);
  // The OR is 0 only if all four registers are 0.
  EXPECT_EQ(function | b | c | d, 0);
  MouseShow(ctx);
  EXPECT_FALSE(MousePointerShown(ctx));
}

// Attaching sets no present flag; only MouseReset does, so the move to x = 10 must not show in the
// reading.
TEST(MouseAbsent, AttachedButNeverResetIsAbsentToo) {
  DeviceContext ctx;
  ctx.mouse.attached = true;
  MouseMovedTo(ctx, 10, 10);
  EXPECT_EQ(State(ctx).x, 0);
}

TEST_F(MouseTest, HideLevelShowsOnlyAtZero) {
  EXPECT_FALSE(MousePointerShown(ctx));  // reset leaves it hidden
  MouseShow(ctx);
  EXPECT_TRUE(MousePointerShown(ctx));
  MouseShow(ctx);  // never above 0
  MouseHide(ctx);
  EXPECT_FALSE(MousePointerShown(ctx));
  // The level goes from -1 to 0, then through the two hides to -2, and one show brings it only to
  // -1.
  MouseShow(ctx);
  MouseHide(ctx);
  MouseHide(ctx);
  MouseShow(ctx);
  EXPECT_FALSE(MousePointerShown(ctx));  // two hides, one show
  MouseShow(ctx);
  EXPECT_TRUE(MousePointerShown(ctx));
  int16_t present = 0;
  MouseReset(ctx, present);
  EXPECT_FALSE(MousePointerShown(ctx));
}

TEST_F(MouseTest, PressCountsPerButtonClearedByEachRead) {
  Click(ctx, 10, 20);
  Click(ctx, 30, 40);
  Click(ctx, 50, 60, button::Right);
  MouseMovedTo(ctx, 70, 80);
  Press left = PressInfo(ctx, 1);
  // Both left clicks count, but only the second one's position is kept. The right click has a
  // record of its own.
  EXPECT_EQ(left.count, 2);
  EXPECT_EQ(left.x, 30);  // where the last press was, not where the pointer is
  EXPECT_EQ(left.y, 40);
  EXPECT_EQ(PressInfo(ctx, 1).count, 0);  // nothing pressed since
  Press right = PressInfo(ctx, 2);
  EXPECT_EQ(right.count, 1);
  EXPECT_EQ(right.x, 50);
  EXPECT_EQ(PressInfo(ctx, 3).count, 0);
  // 4 is the middle button's bit, not a button number: less one it gives index 3, past the last
  // record.
  Press other = PressInfo(ctx, 4);
  EXPECT_EQ(other.count, 0);
}

TEST_F(MouseTest, StateGivesPositionAndButtonsDown) {
  MouseMovedTo(ctx, 321, 123);
  MouseButtonChanged(ctx, button::Left, true);
  MouseButtonChanged(ctx, button::Middle, true);
  Reading r = State(ctx);
  EXPECT_EQ(r.x, 321);
  EXPECT_EQ(r.y, 123);
  EXPECT_EQ(r.buttons, button::Left | button::Middle);
  // Left and middle down are 1 + 4 = 5. The status covers all buttons, whichever one is asked
  // about.
  EXPECT_EQ(PressInfo(ctx, 1).status, 5);
  MouseButtonChanged(ctx, button::Left, false);
  EXPECT_EQ(State(ctx).buttons, button::Middle);
  MouseButtonChanged(ctx, 8, true);  // no such button
  EXPECT_EQ(State(ctx).buttons, button::Middle);
}

TEST_F(MouseTest, PointerStaysOnTheScreen) {
  // On the 640 x 350 screen both coordinates are cut to the last pixel.
  MouseMovedTo(ctx, 900, 400);
  Reading r = State(ctx);
  EXPECT_EQ(r.x, 639);
  EXPECT_EQ(r.y, 349);
  // No reset follows the mode change: the height is looked up at each placement, so row 479 is
  // reachable at once.
  ctx.display.mode = video_mode::Vga;
  MouseMovedTo(ctx, -5, 479);
  r = State(ctx);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 479);
}

TEST_F(MouseTest, RangesConfineThePointerUntilFreed) {
  int16_t f = 7, b = 0, c = 200, d = 100;  // the wrong way round: exchanged
  MouseCall(ctx, f, b, c, d);
  f = 8, c = 50, d = 50;  // a single row
  MouseCall(ctx, f, b, c, d);
  // Below both ranges, so x rises to the low limit of 100 and y to the single row 50.
  MouseMovedTo(ctx, 10, 10);
  Reading r = State(ctx);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 50);
  MouseMovedTo(ctx, 600, 300);
  r = State(ctx);
  EXPECT_EQ(r.x, 200);
  EXPECT_EQ(r.y, 50);
  // A press while confined is recorded where the pointer is kept.
  MouseButtonChanged(ctx, button::Left, true);
  EXPECT_EQ(PressInfo(ctx, 1).x, 200);
  // Freed to the whole screen, the pointer goes back under the host's.
  f = 7, c = 0, d = 639;
  MouseCall(ctx, f, b, c, d);
  f = 8, c = 0, d = 349;
  MouseCall(ctx, f, b, c, d);
  r = State(ctx);
  EXPECT_EQ(r.x, 200);  // the driver moves it only when the host pointer moves
  MouseMovedTo(ctx, 600, 300);
  r = State(ctx);
  EXPECT_EQ(r.x, 600);
  EXPECT_EQ(r.y, 300);
}

TEST_F(MouseTest, DriverFunctionsWriteTheirRegistersBack) {
  MouseMovedTo(ctx, 40, 30);
  MouseButtonChanged(ctx, button::Right, true);
  int16_t f = 3, b = 0, c = 0, d = 0;
  MouseCall(ctx, f, b, c, d);
  EXPECT_EQ(b, button::Right);
  EXPECT_EQ(c, 40);
  EXPECT_EQ(d, 30);
  // f has to be loaded again before each call from here on, because functions 5 and 6 replace it
  // with the buttons down.
  f = 5, b = 1;  // press data of the right button (0-based in the register)
  MouseCall(ctx, f, b, c, d);
  EXPECT_EQ(f, button::Right);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 40);
  MouseMovedTo(ctx, 44, 33);
  MouseButtonChanged(ctx, button::Right, false);
  f = 6, b = 1;
  MouseCall(ctx, f, b, c, d);
  // The right button is up by now, so the status is 0, while b reports the one release.
  EXPECT_EQ(f, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 44);
  EXPECT_EQ(d, 33);
  f = 4, c = 500, d = 500;  // set position, kept on the screen
  // x = 500 fits the screen and stays; y = 500 is cut to 349.
  MouseCall(ctx, f, b, c, d);
  Reading r = State(ctx);
  EXPECT_EQ(r.x, 500);
  EXPECT_EQ(r.y, 349);
  f = 0;
  MouseCall(ctx, f, b, c, d);
  EXPECT_EQ(f, -1);
  EXPECT_EQ(b, 3);
  f = 0x2A, b = 1, c = 2, d = 3;  // a function the driver lacks
  MouseCall(ctx, f, b, c, d);
  EXPECT_EQ(f, 0x2A);
  EXPECT_EQ(d, 3);
}

TEST_F(MouseTest, SpeedAndShowHideThroughTheDriverCall) {
  // The one value goes to both directions, replacing the 8 and 16 that the reset had set.
  MouseSpeed(ctx, 5);
  EXPECT_EQ(ctx.mouse.mickeysX, 5);
  EXPECT_EQ(ctx.mouse.mickeysY, 5);
  int16_t f = 1, b = 0, c = 0, d = 0;
  MouseCall(ctx, f, b, c, d);
  EXPECT_TRUE(MousePointerShown(ctx));
  f = 2;
  MouseCall(ctx, f, b, c, d);
  EXPECT_FALSE(MousePointerShown(ctx));
}

}  // namespace
}  // namespace dvx
