/*
 * Reads the time through whichever backend the context currently holds.
 */
#include "device/clock.h"

#include "device/device_context.h"

namespace dvx {

uint32_t Ticks(DeviceContext& ctx) { return ctx.backend->Ticks(ctx); }

}  // namespace dvx
