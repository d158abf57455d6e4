/*
 * Holds the base backend's behaviour, in which time moves only by waiting, and the free functions
 * that forward to the context's backend.
 */
#include "device/backend.h"

#include "device/device_context.h"

namespace dvx {

void Backend::Poll(DeviceContext&) {}

uint32_t Backend::Ticks(DeviceContext& ctx) { return ctx.clock.ticks; }

void Backend::Present(DeviceContext&) {}

void Backend::WaitForEvent(DeviceContext& ctx) { ++ctx.clock.ticks; }

// Goes through the virtual Present, so a backend overriding only that still shows its animation
// frames.
void Backend::PresentFrame(DeviceContext& ctx, int) { Present(ctx); }

void Backend::Ring(DeviceContext&) {}

void WaitForEvent(DeviceContext& ctx) { ctx.backend->WaitForEvent(ctx); }

void Present(DeviceContext& ctx) { ctx.backend->Present(ctx); }

void PresentFrame(DeviceContext& ctx, int perSecond) { ctx.backend->PresentFrame(ctx, perSecond); }

void Beep(DeviceContext& ctx) {
  ++ctx.beeps;
  ctx.backend->Ring(ctx);
}

}  // namespace dvx
