#pragma once
// The text cursor of the graphics screen: an exclusive-or bar over the bottom
// rows of a character cell, toggled from the tick count by a caller that
// calls BlinkCursor once per pass of its loop.
#include <cstdint>

namespace dvx {

struct DeviceContext;

struct CursorState {
  // The tick count modulo the period at the previous call; the bar toggles
  // when the remainder wraps round (becomes smaller).
  int16_t remainder = 0;
};

// Toggles the bar when the tick count has passed a multiple of period since
// the previous call, or at once when period is -1 (and then keeps 32000, so
// that the next regular call toggles it back). The bar covers x .. x + 7 and
// the height rows ending at y - 1; it is drawn with the exclusive-or colour
// word colourOp (colour + 0x1800) with the pointer hidden. shown is flipped at
// every toggle. Returns the remainder kept. Periods below 1 other than -1
// count as 1.
int16_t BlinkCursor(DeviceContext& ctx, int16_t x, int16_t y, int16_t height, int16_t& shown, int16_t period,
                    int16_t colourOp);

}  // namespace dvx
