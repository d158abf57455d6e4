/*
 * Checks the scroll bar drawing by painting on a test screen and reading single pixels back.
 * Expected positions are worked out by hand from the drawing arithmetic. The colour test also runs
 * ScrollColours over what DrawScrollBar painted, so a change to the position of an edge, the thumb
 * or the track can break both sides of that pair.
 */
#include "controls/scrollb_draw.h"

#include <gtest/gtest.h>

#include "controls/controls_test_support.h"
#include "controls/scrollb.h"
#include "device/display_test_support.h"

namespace dvx {
namespace {

using test::ControlsScreen;
using test::Pixel;
using test::Points;

// The pixels of colour 0 on a screen filled with colour 15.
Points Dark(DeviceContext& ctx) {
  // Only the top left 60 by 60 pixels are scanned, so a test has to fill that area with 15 first
  // and keep its arrow inside it.
  Points points;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      if (Pixel(ctx, x, y) == 0) points.insert({x, y});
  return points;
}

// Builds the full pixel set for a left arrow and derives the other three from it, so a stray or
// missing pixel in any direction fails.
TEST(DrawArrow, PointsAtItsPositionAndWidensIntoAShaft) {
  // Size 7 to 13: a = 1, e = 0. Worked out from the point at (20, 20).
  Points left = {{20, 20}, {20, 21}};
  // The shaft: steps 1 to 6 from the point, across from -a to a + 1, which is 19..22.
  for (int x = 21; x <= 26; ++x)
    for (int y = 19; y <= 22; ++y) left.insert({x, y});
  // The head: 2a to each side at step 2 and 3a at step 3, plus the extra pixel on the far side.
  for (int y = 18; y <= 23; ++y) left.insert({22, y});
  for (int y = 17; y <= 24; ++y) left.insert({23, y});
  // The flip reflects x about the point at 20, so 26 becomes 14. It comes before the transpose, so
  // for a down arrow the reflected value ends up as y.
  auto mirrored = [](const Points& p, bool transpose, bool flip) {
    Points out;
    for (auto [x, y] : p) {
      const int d = flip ? 40 - x : x;  // 20 - (x - 20)
      out.insert(transpose ? std::pair{y, d} : std::pair{d, y});
    }
    return out;
  };
  const struct {
    int16_t direction;
    Points want;
  } cases[] = {
      {arrow::Left, left},
      {arrow::Right, mirrored(left, false, true)},
      {arrow::Up, mirrored(left, true, false)},
      {arrow::Down, mirrored(left, true, true)},
  };
  for (const auto& c : cases) {
    ControlsScreen ctx;
    FillBox(ctx, 0, 0, 59, 59, 15);
    // Size 9 still counts as one step of 7, so a stays 1.
    DrawArrow(ctx, 20, 20, 9, c.direction);
    EXPECT_EQ(Dark(ctx), c.want) << c.direction;
  }
}

TEST(DrawArrow, GrowsWithEverySevenOfSize) {
  ControlsScreen ctx;
  FillBox(ctx, 0, 0, 59, 59, 15);
  DrawArrow(ctx, 20, 30, 14, arrow::Left);  // a = 2, e = 1
  const Points dark = Dark(ctx);
  EXPECT_TRUE(dark.contains({20, 30}) && dark.contains({20, 31}));  // the point: y - e + 1 .. y + e
  EXPECT_FALSE(dark.contains({20, 29}));
  EXPECT_TRUE(dark.contains({23, 24}) && dark.contains({23, 37}));  // x + 3: y - 3a .. y + 3a + 1
  EXPECT_FALSE(dark.contains({23, 23}));
}

// A 17 by 17 box, the size of a thumb, with bevel 1. The corner pixels (24, 11) and (25, 11) pin
// down where the light line stops and the shadow begins.
TEST(DrawRaised, FaceOutlineShadowAndLight) {
  ControlsScreen ctx;
  DrawRaised(ctx, 10, 10, 26, 26, 1, 7, 8, 15);
  EXPECT_EQ(Pixel(ctx, 10, 18), 0);  // outline
  EXPECT_EQ(Pixel(ctx, 26, 26), 0);
  EXPECT_EQ(Pixel(ctx, 11, 11), 15);  // the light edges, top and left
  EXPECT_EQ(Pixel(ctx, 24, 11), 15);
  EXPECT_EQ(Pixel(ctx, 11, 24), 15);
  EXPECT_EQ(Pixel(ctx, 25, 11), 8);  // a two-pixel shadow, right and bottom
  EXPECT_EQ(Pixel(ctx, 24, 18), 8);
  EXPECT_EQ(Pixel(ctx, 18, 24), 8);
  EXPECT_EQ(Pixel(ctx, 11, 25), 8);
  EXPECT_EQ(Pixel(ctx, 12, 12), 7);  // face
  EXPECT_EQ(Pixel(ctx, 23, 23), 7);
}

// What DrawScrollBar draws, ScrollColours finds again, for both orientations.
TEST(ScrollColours, ReadBackWhatTheBarWasDrawnWith) {
  // The initialisers follow the field order of ScrollBar: the four edges, Thumb, the two steps,
  // Value, Scale, the range, Entry and Blink. The last case has no thumb on the screen, so the
  // colours must be found without one.
  const struct {
    int16_t orientation;
    ScrollBar bar;
  } cases[] = {
      {bar_orientation::Horizontal, {100, 200, 299, 216, 116, 0, 0, 0, 1, 0, 150, 0, 0}},
      {bar_orientation::Vertical, {400, 100, 418, 300, 116, 0, 0, 0, 1, 0, 150, 0, 0}},
      {bar_orientation::Vertical + bar_orientation::WithoutThumb,
       {400, 100, 418, 300, 200, 0, 0, 0, 1, 0, 150, 0, 0}},
  };
  for (const auto& c : cases) {
    ControlsScreen ctx;
    // An entry from 1 to 15 is taken as the highlight colour itself.
    ctx.settings[setting::TrackHighlight] = 13;
    const ScrollBar& b = c.bar;
    DrawScrollBar(ctx, b.X1, b.Y1, b.X2, b.Y2, c.orientation, 14, 6, 1, 3);
    // Resets the set to its defaults, all different from the colours drawn, so a field that
    // ScrollColours fails to read shows up.
    ctx.scrollBars.colours = {};
    // ScrollColours knows only 0 and not 0, so the remainder strips the 10 from the orientation.
    ScrollColours(ctx, b, c.orientation % bar_orientation::WithoutThumb);
    const ScrollColourSet& got = ctx.scrollBars.colours;
    EXPECT_EQ(got.light, 14) << c.orientation;
    EXPECT_EQ(got.face, 6) << c.orientation;
    EXPECT_EQ(got.dark, 1) << c.orientation;
    EXPECT_EQ(got.track, 3) << c.orientation;
    EXPECT_EQ(got.trackHighlight, 13) << c.orientation;
  }
}

TEST(DrawScrollBar, DrawsTheThumbUnlessAskedNotTo) {
  ControlsScreen ctx;
  DrawScrollBar(ctx, 100, 200, 299, 216, bar_orientation::Horizontal, 15, 7, 8, 3);
  EXPECT_EQ(Pixel(ctx, 116, 208), 0);  // the thumb's outline at x1 + 16
  EXPECT_EQ(Pixel(ctx, 124, 208), 7);
  // Drawn over the first bar on the same screen, so the track colour at these points also shows
  // that the old thumb was painted over.
  DrawScrollBar(ctx, 100, 200, 299, 216, bar_orientation::Horizontal + bar_orientation::WithoutThumb, 15, 7,
                8, 3);
  EXPECT_EQ(Pixel(ctx, 116, 208), 3);
  EXPECT_EQ(Pixel(ctx, 124, 208), 3);
}

TEST(DrawArrowButtonV, PressedMovesTheGlyphAndReleasedPutsItBack) {
  ControlsScreen ctx;
  DrawScrollBar(ctx, 400, 100, 418, 300, bar_orientation::Vertical, 15, 7, 8, 3);
  // Reads the whole up button, the same rectangle that is passed to DrawArrowButtonV below, so the
  // final comparison covers every pixel of it.
  auto button = [&] {
    std::vector<int16_t> pixels;
    for (int y = 100; y <= 115; ++y)
      for (int x = 401; x <= 417; ++x) pixels.push_back(Pixel(ctx, x, y));
    return pixels;
  };
  const std::vector<int16_t> plain = button();
  // The up arrow's point is at (408, 104) and (409, 104).
  ASSERT_EQ(Pixel(ctx, 408, 104), 0);
  DrawArrowButtonV(ctx, 401, 100, 417, 115, arrow_button::Pressed);
  // The point moved by two each way, from (408, 104) and (409, 104), and its old place shows the
  // face colour.
  EXPECT_EQ(Pixel(ctx, 410, 106), 0);
  EXPECT_EQ(Pixel(ctx, 411, 106), 0);
  EXPECT_EQ(Pixel(ctx, 408, 104), 7);
  EXPECT_EQ(Pixel(ctx, 402, 110), 8);  // the left strip darkened
  DrawArrowButtonV(ctx, 401, 100, 417, 115, arrow_button::Released);
  EXPECT_EQ(button(), plain);
}

}  // namespace
}  // namespace dvx
