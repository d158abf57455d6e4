#pragma once
// The record a scroll bar's owner keeps for it (a form field while it has
// the focus, or a list box while it is open). The bar's control reads and
// updates it on every pass.
#include <cstdint>

namespace dvx {

struct ScrollBar {
  int16_t X1 = 0;  // left edge, pixels
  int16_t Y1 = 0;  // top edge
  int16_t X2 = 0;  // right edge
  int16_t Y2 = 0;  // bottom edge
  // The thumb's left x (horizontal bar) or top y (vertical bar).
  int16_t Thumb = 0;
  int16_t PageStep = 0;  // change of value for a page step
  int16_t LineStep = 0;  // change of value for an arrow or line key
  int32_t Value = 0;
  float Scale = 0;      // value units per pixel of thumb travel
  double MinValue = 0;  // value at the left or top
  double MaxValue = 0;  // value at the right or bottom
  // 1 when the bar has just become active; the first pass makes it 3.
  int16_t Entry = 0;
  // Not 0: the thumb shows the blinking focus pattern.
  int16_t Blink = 0;
};

}  // namespace dvx
