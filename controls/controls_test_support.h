#pragma once
// Helpers for the controls' tests: a context on a graphics screen with the
// settings a shown form records, a mouse, and input fed by hand.
#include <string>
#include <string_view>

#include "controls/controls_context.h"
#include "device/display_settings.h"
#include "device/draw.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/video_mode.h"

namespace dvx::test {

struct ControlsScreen : ControlsContext {
  explicit ControlsScreen(int16_t mode = video_mode::Vga) {
    SelectAdapter(*this, Adapter::VgaColour);
    SetVideoMode(*this, mode);
    settings[setting::ScreenWidth] = kScreenWidthPx;
    settings[setting::ScreenHeight] = ScreenHeightPx(display);
    settings[setting::CharHeight] = display.charHeight;
    settings[setting::TextRows] = display.textRows;
    settings[setting::SpareSegment] = mode == video_mode::Vga ? 0xAA00 : 0xA800;
    mouse.attached = true;
    int16_t present = 0;
    MouseReset(*this, present);
  }
};

// The key string a read of the named key gives ("Down", "Alt+Q", "b").
inline std::string KeyOf(std::string_view name) {
  const KeyInfo* key = FindKeyByName(name);
  return key != nullptr ? KeyString(key->Stroke()) : std::string();
}

inline void MoveTo(DeviceContext& ctx, int x, int y) {
  MouseMovedTo(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y));
}
inline void LeftDown(DeviceContext& ctx) { MouseButtonChanged(ctx, button::Left, true); }
inline void LeftUp(DeviceContext& ctx) { MouseButtonChanged(ctx, button::Left, false); }

inline int16_t Pixel(DeviceContext& ctx, int x, int y) {
  return GetPixel(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// Every pixel of the screen, to compare a screen with itself later.
inline std::vector<int16_t> ScreenPixels(DeviceContext& ctx) {
  std::vector<int16_t> pixels;
  const int height = ScreenHeightPx(ctx.display);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < kScreenWidthPx; ++x) pixels.push_back(Pixel(ctx, x, y));
  return pixels;
}

// A screen full of something to cover and bring back: diagonal stripes in
// all sixteen colours.
inline void FillWithStripes(DeviceContext& ctx) {
  const int height = ScreenHeightPx(ctx.display);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < kScreenWidthPx; x += 8)
      DrawLine(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + 7),
               static_cast<int16_t>(y), static_cast<int16_t>(((x / 8) + y) % 16));
}

}  // namespace dvx::test
