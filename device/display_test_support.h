#pragma once
// Small helpers for the display tests: a context in a graphics mode and
// looking at its pixels.
#include <set>
#include <utility>

#include "device/draw.h"
#include "device/video_mode.h"

namespace dvx::test {

using Points = std::set<std::pair<int, int>>;

// A context already in a graphics mode: auto ctx = GraphicsContext(video_mode::Ega);
struct GraphicsContext : DeviceContext {
  explicit GraphicsContext(int16_t mode = video_mode::Vga, Adapter adapter = Adapter::VgaColour) {
    SelectAdapter(*this, adapter);
    SetVideoMode(*this, mode);
  }
};

// Every pixel of the screen whose colour index is not 0.
inline Points LitPixels(DeviceContext& ctx) {
  Points lit;
  const int height = ScreenHeightPx(ctx.display);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < kScreenWidthPx; ++x) {
      if (GetPixel(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y)) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

// Plane p's bytes at offsets from..to-1 set to `value`.
inline void FillPlane(DeviceContext& ctx, int plane, uint32_t from, uint32_t to, uint8_t value) {
  for (uint32_t i = from; i < to; ++i) ctx.display.memory.SetPlaneByte(plane, i, value);
}
inline void FillPlanes(DeviceContext& ctx, uint32_t from, uint32_t to, uint8_t value) {
  for (int p = 0; p < kPlaneCount; ++p) FillPlane(ctx, p, from, to, value);
}

// Whether every plane's bytes at offsets from..to-1 are `value`.
inline bool PlanesHold(const DeviceContext& ctx, uint32_t from, uint32_t to, uint8_t value) {
  for (int p = 0; p < kPlaneCount; ++p) {
    for (uint32_t i = from; i < to; ++i) {
      if (ctx.display.memory.PlaneByte(p, i) != value) return false;
    }
  }
  return true;
}

// Video memory past the visible page, which clipped drawing must not touch.
inline bool MemoryPastScreenIsZero(const DeviceContext& ctx) {
  return PlanesHold(ctx, static_cast<uint32_t>(ScreenHeightPx(ctx.display) * kRowBytes), kPlaneBytes, 0);
}

}  // namespace dvx::test
