#pragma once
// Where the screen goes in the window. A monitor showed every mode of the
// 640-pixel screen (350, 400 or 480 lines) on the same 4:3 tube, so the
// picture area is always 4:3: a whole multiple of 640 x 480 when the window
// has room for one (or, asked for, as large as fits), centred, with black
// around it.
#include <cstdint>

namespace dvx {

struct PictureArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureArea&) const = default;
};

inline constexpr int kBaseWidth = 640;
inline constexpr int kBaseHeight = 480;

// The largest whole factor (at least 1) by which 640 x 480 fits the space.
int WholeScale(int width, int height);

// The picture area in a window of this size: the largest whole multiple of
// 640 x 480 that fits, or, in a window smaller than that, the largest 4:3
// area that fits. With `wholeFactors` false, the largest 4:3 area always.
PictureArea PictureAreaIn(int windowWidth, int windowHeight, bool wholeFactors = true);

// The screen pixel under window pixel (wx, wy), for a screen of 640 x
// screenHeight shown in area; points outside the area go to the nearest edge.
void WindowToScreen(const PictureArea& area, int screenHeight, int wx, int wy, int16_t& x, int16_t& y);

}  // namespace dvx
