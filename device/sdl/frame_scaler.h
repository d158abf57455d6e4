#pragma once
// The screen scaled into the window by nearest pixels, a band of rows at a
// time: a cursor blink redraws a few window rows, not the whole window.
#include <cstdint>
#include <vector>

#include "window_layout.h"

namespace dvx {

// The window rows [first, end) that screen rows [screenFirst, screenLast]
// cover in `area`, for a screen `screenHeight` rows high.
struct RowBand {
  int first = 0, end = 0;
};
RowBand WindowRowsOf(const PictureArea& area, int screenHeight, int screenFirst, int screenLast);

// Writes window rows `band` of the picture area into `window` (32-bit
// pixels, `pitch` pixels a row) from the 0x00RRGGBB screen `screen` of
// `width` x `height`. Every window pixel samples the screen pixel under its
// centre, so a band drawn alone matches the same rows of a whole frame.
void ScaleBand(const std::vector<uint32_t>& screen, int width, int height, const PictureArea& area,
               RowBand band, uint32_t* window, int pitch);

}  // namespace dvx
