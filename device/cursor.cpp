#include "device/cursor.h"

#include "device/clock.h"
#include "device/device_context.h"
#include "device/draw.h"
#include "device/mouse.h"

namespace dvx {
namespace {

// Kept after a forced toggle: larger than any remainder, so the next
// regular call toggles again.
constexpr int16_t kAfterForcedToggle = 32000;

}  // namespace

int16_t BlinkCursor(DeviceContext& ctx, int16_t x, int16_t y, int16_t height, int16_t& shown, int16_t period,
                    int16_t colourOp) {
  bool forced = period == -1;
  uint32_t divisor = period >= 1 ? static_cast<uint32_t>(period) : 1;
  auto remainder = static_cast<int16_t>(Ticks(ctx) % divisor);
  if (forced || remainder < ctx.cursor.remainder) {
    MouseHide(ctx);
    FillBox(ctx, x, static_cast<int16_t>(y - 1), static_cast<int16_t>(x + 7),
            static_cast<int16_t>(y - height), colourOp);
    MouseShow(ctx);
    shown = shown != 0 ? 0 : -1;
    if (forced) remainder = kAfterForcedToggle;
  }
  ctx.cursor.remainder = remainder;
  return remainder;
}

}  // namespace dvx
