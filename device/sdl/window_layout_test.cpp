#include "device/sdl/window_layout.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

TEST(WindowLayout, WholeFactorsOf640By480) {
  struct Case {
    int width, height, scale;
  };
  const Case cases[] = {{1920, 1080, 2}, {1280, 1024, 2}, {2560, 1440, 3}, {3840, 2160, 4},
                        {1279, 1024, 1}, {800, 600, 1},   {300, 200, 1}};
  for (const Case& c : cases) EXPECT_EQ(WholeScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

TEST(WindowLayout, PictureAreaIsCentredAndFourByThree) {
  struct Case {
    int width, height;
    PictureArea area;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},      {1280, 960, {0, 0, 1280, 960}},
      {1400, 1000, {60, 20, 1280, 960}},  // a whole factor, black around it
      {1279, 959, {319, 239, 640, 480}},  // not yet room for 2
      {400, 480, {0, 90, 400, 300}},      // smaller than 640 wide: fit the width
      {640, 240, {160, 0, 320, 240}},     // smaller than 480 high: fit the height
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureAreaIn(c.width, c.height), c.area) << c.width << "x" << c.height;
}

// Asked to, the picture fills the window at any factor, still 4:3.
TEST(WindowLayout, AnyFactorFillsTheWindow) {
  struct Case {
    int width, height;
    PictureArea area;
  };
  const Case cases[] = {
      {1000, 600, {100, 0, 800, 600}},   {1400, 1000, {33, 0, 1333, 1000}}, {1280, 960, {0, 0, 1280, 960}},
      {1000, 1000, {0, 125, 1000, 750}}, {400, 480, {0, 90, 400, 300}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureAreaIn(c.width, c.height, false), c.area) << c.width << "x" << c.height;
}

TEST(WindowLayout, WindowPixelsBecomeScreenPixels) {
  struct Case {
    PictureArea area;
    int screenHeight, wx, wy, x, y;
  };
  const Case cases[] = {
      {{0, 0, 640, 480}, 480, 0, 0, 0, 0},
      {{0, 0, 640, 480}, 480, 639, 479, 639, 479},
      {{0, 0, 1280, 960}, 480, 641, 479, 320, 239},
      // 350 lines stretched over 960 rows: row 959 is screen line 349.
      {{0, 0, 1280, 960}, 350, 1279, 959, 639, 349},
      {{0, 0, 1280, 960}, 350, 10, 480, 5, 175},
      // Outside the area: the nearest edge.
      {{60, 20, 1280, 960}, 350, 10, 5, 0, 0},
      {{60, 20, 1280, 960}, 350, 1399, 999, 639, 349},
      {{60, 20, 1280, 960}, 400, 60 + 2, 20 + 960 / 2, 1, 200},
  };
  for (const Case& c : cases) {
    int16_t x = -1, y = -1;
    WindowToScreen(c.area, c.screenHeight, c.wx, c.wy, x, y);
    EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
  }
}

}  // namespace
}  // namespace dvx
