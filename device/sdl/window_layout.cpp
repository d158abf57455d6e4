/*
 * Integer geometry between window and screen: one step fits a centred 4:3 area into the window,
 * the other maps window pixels back through that area.
 */
#include "device/sdl/window_layout.h"

#include <algorithm>

namespace dvx {

int WholeScale(int width, int height) {
  // Space too small for one copy divides to 0 and is raised to 1.
  return std::max(1, std::min(width / kBaseWidth, height / kBaseHeight));
}

PictureArea PictureAreaIn(int windowWidth, int windowHeight, bool wholeFactors) {
  PictureArea area;
  if (wholeFactors && windowWidth >= kBaseWidth && windowHeight >= kBaseHeight) {
    int scale = WholeScale(windowWidth, windowHeight);
    area.width = kBaseWidth * scale;
    area.height = kBaseHeight * scale;
  } else if (windowWidth * kBaseHeight <= windowHeight * kBaseWidth) {
    area.width = windowWidth;
    area.height = windowWidth * kBaseHeight / kBaseWidth;
  } else {
    area.height = windowHeight;
    area.width = windowHeight * kBaseWidth / kBaseHeight;
  }
  // An odd leftover pixel goes right or below: 1279 - 640 = 639 gives x = 319.
  area.x = (windowWidth - area.width) / 2;
  area.y = (windowHeight - area.height) / 2;
  return area;
}

void WindowToScreen(const PictureArea& area, int screenHeight, int wx, int wy, int16_t& x, int16_t& y) {
  if (area.width <= 0 || area.height <= 0) {
    x = y = 0;
    return;
  }
  // A point left of or above the area gives 0 or less, clamped to pixel 0.
  int sx = (wx - area.x) * kBaseWidth / area.width;
  int sy = (wy - area.y) * screenHeight / area.height;
  // Clamped before narrowing, so a far-off point cannot wrap in 16 bits.
  x = static_cast<int16_t>(std::clamp(sx, 0, kBaseWidth - 1));
  y = static_cast<int16_t>(std::clamp(sy, 0, screenHeight - 1));
}

}  // namespace dvx
