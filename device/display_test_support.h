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

// Video memory past the visible page, which clipped drawing must not touch.
inline bool MemoryPastScreenIsZero(const DeviceContext& ctx) {
  const size_t start = static_cast<size_t>(ScreenHeightPx(ctx.display) * kRowBytes);
  for (const auto& plane : ctx.display.planes) {
    for (size_t i = start; i < kPlaneBytes; ++i) {
      if (plane[i] != 0) return false;
    }
  }
  return true;
}

}  // namespace dvx::test
