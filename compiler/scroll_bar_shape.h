#pragma once
// A scroll bar as the scroll-bar control draws it without its thumb: the
// track, the outline and the two arrow buttons with their arrows, with the
// control's dimensions. The engine reads the bar's colours back from these
// pixels and draws the thumb itself.
#include <cstdint>

#include "device/device_context.h"

namespace dvx {

struct ScrollBarColours {
  int16_t light = 15;
  int16_t face = 7;
  int16_t dark = 8;
  int16_t track = 7;
};

void DrawScrollBarShape(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool vertical,
                        const ScrollBarColours& colours);

}  // namespace dvx
