#include "controls/scrollb.h"

#include <gtest/gtest.h>

#include "controls/controls_test_support.h"

namespace dvx {
namespace {

using test::ControlsScreen;
using test::Key;
using test::LeftDown;
using test::LeftUp;
using test::MoveTo;
using test::Pixel;

constexpr int16_t kLight = 15, kFace = 7, kDark = 8, kTrack = 3, kHighlight = 12;

// A horizontal bar 100..299 by 200..216 over 0..150 (scale 1), drawn and its
// colours read back as a form's field set-up does.
class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx.settings[setting::TrackHighlight] = kHighlight;
    bar.X1 = 100, bar.Y1 = 200, bar.X2 = 299, bar.Y2 = 216;
    bar.PageStep = 10;
    bar.LineStep = 3;
    bar.MinValue = 0;
    bar.MaxValue = 150;
    bar.Scale = static_cast<float>(ScrollScale(bar.X1, bar.X2, bar.MinValue, bar.MaxValue));
    bar.Thumb = 116;
    bar.Entry = 1;
    DrawScrollBar(ctx, bar.X1, bar.Y1, bar.X2, bar.Y2, bar_orientation::Horizontal, kLight, kFace, kDark,
                  kTrack);
    ScrollColours(ctx, bar, bar_orientation::Horizontal);
  }

  // One pass with the pointer where the mouse now is; the button word back.
  int16_t Pass(std::string_view key = "", int16_t reset = 0) {
    int16_t x = 0, y = 0, buttons = 0;
    MouseState(ctx, x, y, buttons);
    HScrollBar(ctx, buttons, x, y, key, bar, reset);
    return buttons;
  }

  void PressAt(int x, int y) {
    MoveTo(ctx, x, y);
    LeftDown(ctx);
  }

  ControlsScreen ctx;
  ScrollBar bar;
};

TEST_F(ScrollBarTest, KeysStepTheValueAndTheClampsHoldIt) {
  const struct {
    const char* key;
    int32_t from, to;
  } cases[] = {
      {"Left", 50, 47},      {"Right", 50, 53},      {"PgUp", 50, 40}, {"PgDn", 50, 60},
      {"Ctrl+Left", 50, 40}, {"Ctrl+Right", 50, 60}, {"Home", 50, 0},  {"End", 50, 150},
      {"Left", 1, 0},        {"PgDn", 145, 150},     {"Up", 50, 50},   {"a", 50, 50},
  };
  for (const auto& c : cases) {
    bar.Value = c.from;
    Pass(Key(c.key));
    EXPECT_EQ(bar.Value, c.to) << c.key << " from " << c.from;
    EXPECT_EQ(bar.Thumb, 116 + c.to) << c.key << " from " << c.from;
  }
}

TEST_F(ScrollBarTest, MovingTheThumbRepaintsTheTrackBehindIt) {
  bar.Value = 100;
  Pass();
  EXPECT_EQ(bar.Thumb, 216);
  EXPECT_EQ(Pixel(ctx, 120, 208), kTrack);  // where the thumb was
  EXPECT_EQ(Pixel(ctx, 216, 208), 0);       // the thumb's outline
  EXPECT_EQ(Pixel(ctx, 217, 202), kLight);  // its light edge
}

TEST_F(ScrollBarTest, AHeldArrowStepsOnceAPassWithThePointerHeld) {
  bar.Value = 10;
  Pass();
  PressAt(105, 208);
  for (int pass = 0; pass < 5; ++pass) Pass();
  EXPECT_EQ(bar.Value, 0);  // 10 - 3 - 3 - 3, then clamped at the minimum
  MoveTo(ctx, 400, 100);    // the pointer stays where it was pressed
  EXPECT_EQ(ctx.mouse.x, 105);
  EXPECT_EQ(ctx.mouse.y, 208);
  LeftUp(ctx);
  Pass();
  MoveTo(ctx, 400, 100);  // and is free again after the release
  EXPECT_EQ(ctx.mouse.x, 400);
}

TEST_F(ScrollBarTest, APressedArrowShowsItsGlyphMovedAndComesBackAsItWas) {
  Pass();
  auto button = [&] {
    std::vector<int16_t> pixels;
    for (int y = 201; y <= 215; ++y)
      for (int x = 100; x <= 115; ++x) pixels.push_back(Pixel(ctx, x, y));
    return pixels;
  };
  const std::vector<int16_t> plain = button();
  PressAt(105, 208);
  Pass();
  // The arrow's point, (103, 207) and (103, 208), is two pixels right and down.
  EXPECT_EQ(Pixel(ctx, 105, 209), 0);
  EXPECT_EQ(Pixel(ctx, 105, 210), 0);
  EXPECT_EQ(Pixel(ctx, 103, 207), kFace);
  EXPECT_EQ(Pixel(ctx, 101, 210), kDark);  // the left edge darkened
  LeftUp(ctx);
  Pass();
  EXPECT_EQ(button(), plain);
}

TEST_F(ScrollBarTest, TheTrackPagesOnceAPassUntilThePointerIsOnTheThumbThenDrags) {
  Pass();
  PressAt(250, 208);
  const int32_t paged[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 120};
  for (int32_t want : paged) {
    Pass();
    EXPECT_EQ(bar.Value, want);
  }
  EXPECT_EQ(bar.Thumb, 236);  // 236..252: the pointer is on the thumb
  MoveTo(ctx, 270, 208);
  Pass();
  EXPECT_EQ(bar.Thumb, 256);
  EXPECT_EQ(bar.Value, 140);
  MoveTo(ctx, 500, 100);  // held to the thumb's travel and its row
  EXPECT_EQ(ctx.mouse.x, 280);
  EXPECT_EQ(ctx.mouse.y, 208);
  Pass();
  EXPECT_EQ(bar.Thumb, 266);  // dragged past the end: at end-33 and the maximum
  EXPECT_EQ(bar.Value, 150);
  LeftUp(ctx);
  Pass();
  MoveTo(ctx, 20, 100);
  EXPECT_EQ(ctx.mouse.x, 20);
  EXPECT_EQ(ctx.mouse.y, 100);
}

TEST_F(ScrollBarTest, APageStopsWithTheThumbCentredOnThePointer) {
  bar.PageStep = 100;
  Pass();
  PressAt(250, 208);
  Pass();
  EXPECT_EQ(bar.Value, 100);
  Pass();
  EXPECT_EQ(bar.Value, 126);  // round(250 - 100 - 24)
  EXPECT_EQ(bar.Thumb + 8, 250);
  Pass();  // the next pass grabs the thumb under the pointer
  MoveTo(ctx, 140, 208);
  Pass();
  EXPECT_EQ(bar.Thumb, 132);
  EXPECT_EQ(bar.Value, 16);
}

TEST_F(ScrollBarTest, PagingShowsTheHighlightAndNeverTurnsBack) {
  Pass();
  PressAt(250, 208);
  Pass();
  EXPECT_EQ(bar.Value, 10);
  EXPECT_EQ(Pixel(ctx, 240, 208), kHighlight);  // the track after the thumb
  EXPECT_EQ(Pixel(ctx, 120, 208), kTrack);      // and not before it
  MoveTo(ctx, 120, 208);                        // before the thumb at 126
  Pass();
  EXPECT_EQ(bar.Value, 10);
  LeftUp(ctx);
  Pass();
  EXPECT_EQ(Pixel(ctx, 240, 208), kTrack);  // the release clears the highlight
}

TEST(ScrollBarHighlight, ComesFromTheSetting) {
  const struct {
    int32_t setting;
    int16_t shown;
  } cases[] = {{12, 12}, {16, kTrack}, {0, kDark}, {-1, kDark}};
  for (const auto& c : cases) {
    ControlsScreen ctx;
    ctx.settings[setting::TrackHighlight] = c.setting;
    ScrollBar bar{100, 200, 299, 216, 116, 10, 1, 0, 1.0f, 0, 150, 3, 0};
    DrawScrollBar(ctx, bar.X1, bar.Y1, bar.X2, bar.Y2, bar_orientation::Horizontal, kLight, kFace, kDark,
                  kTrack);
    ScrollColours(ctx, bar, bar_orientation::Horizontal);
    MoveTo(ctx, 250, 208);
    LeftDown(ctx);
    int16_t buttons = button::Left;
    HScrollBar(ctx, buttons, 250, 208, "", bar, 0);
    EXPECT_EQ(Pixel(ctx, 240, 208), c.shown) << c.setting;
  }
}

TEST_F(ScrollBarTest, APressOutsideIsHandedBackAndChangesNothing) {
  bar.Value = 40;
  Pass();
  PressAt(50, 50);
  EXPECT_EQ(Pass(), kPressOutside);
  EXPECT_EQ(bar.Value, 40);
  EXPECT_EQ(bar.Thumb, 156);
}

TEST_F(ScrollBarTest, ThumbsFirstAndLastColumnNeitherDragNorPage) {
  bar.Value = 50;
  Pass();
  for (int x : {166, 182}) {
    PressAt(x, 208);
    Pass();
    EXPECT_EQ(bar.Value, 50) << x;
    EXPECT_EQ(bar.Thumb, 166) << x;
    MoveTo(ctx, x + 30, 100);  // not held: no drag began
    EXPECT_EQ(ctx.mouse.x, x + 30) << x;
    LeftUp(ctx);
    Pass();
  }
}

TEST_F(ScrollBarTest, TheFocusPatternBlinksAndTheResetPassRemovesIt) {
  bar.Blink = -1;
  bar.Value = 50;
  Pass();
  EXPECT_EQ(bar.Entry, 3);
  // Column Thumb+2 is patterned 5555h from the top, column Thumb+3 AAAAh.
  auto shown = [&] { return Pixel(ctx, 168, 203) == kDark && Pixel(ctx, 169, 202) == kDark; };
  EXPECT_TRUE(shown());
  EXPECT_EQ(Pixel(ctx, 168, 202), kFace);
  ctx.clock.ticks += 9;
  Pass();
  EXPECT_TRUE(shown());
  ctx.clock.ticks += 1;
  Pass(Key("a"));  // no blink while keys come in
  EXPECT_TRUE(shown());
  Pass();
  EXPECT_FALSE(shown());
  ctx.clock.ticks += 10;
  Pass();
  EXPECT_TRUE(shown());
  Pass("", -1);
  for (int x = 168; x <= 179; ++x)
    for (int y = 202; y <= 213; ++y) ASSERT_EQ(Pixel(ctx, x, y), kFace) << x << "," << y;
}

TEST(VScrollBar, ArrowsAndKeysGoUpAndDown) {
  ControlsScreen ctx;
  ScrollBar bar{400, 100, 418, 300, 116, 5, 1, 0, 0, 1, 20, 1, 0};
  bar.Scale = static_cast<float>(ScrollScale(bar.Y1, bar.Y2, bar.MinValue, bar.MaxValue));
  DrawScrollBar(ctx, bar.X1, bar.Y1, bar.X2, bar.Y2, bar_orientation::Vertical, kLight, kFace, kDark, kTrack);
  ScrollColours(ctx, bar, bar_orientation::Vertical);
  auto pass = [&](std::string_view key) {
    int16_t x = 0, y = 0, buttons = 0;
    MouseState(ctx, x, y, buttons);
    VScrollBar(ctx, buttons, x, y, key, bar, 0);
  };
  bar.Value = 10;
  pass(Key("Down"));
  EXPECT_EQ(bar.Value, 11);
  pass(Key("Left"));  // not a key of a vertical bar
  EXPECT_EQ(bar.Value, 11);
  MoveTo(ctx, 409, 295);  // the lower arrow
  LeftDown(ctx);
  pass("");
  pass("");
  EXPECT_EQ(bar.Value, 13);
  LeftUp(ctx);
  pass("");
  EXPECT_EQ(bar.Thumb, RoundToWord((13 - 1) / bar.Scale + 116));
}

}  // namespace
}  // namespace dvx
