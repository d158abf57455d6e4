#pragma once
// Helpers for the controls' tests: a context on a graphics screen with the
// settings a shown form records, key strings by name, a mouse and input fed
// by hand, and screenshots compared with the copies checked by eye.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "controls/controls_context.h"
#include "device/display_settings.h"
#include "device/draw.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/png.h"
#include "device/video_mode.h"

namespace dvx::test {

// A mouse that MouseReset found.
inline void AttachMouse(DeviceContext& ctx) {
  ctx.mouse.attached = true;
  int16_t present = 0;
  MouseReset(ctx, present);
}

// The screen a host leaves after showing a form; with a mouse unless told.
struct ControlsScreen : ControlsContext {
  explicit ControlsScreen(int16_t mode = video_mode::Vga, bool withMouse = true) {
    SelectAdapter(*this, Adapter::VgaColour);
    SetVideoMode(*this, mode);
    settings[setting::ScreenWidth] = kScreenWidthPx;
    settings[setting::ScreenHeight] = ScreenHeightPx(display);
    settings[setting::CharHeight] = display.charHeight;
    settings[setting::TextRows] = display.textRows;
    settings[setting::SpareSegment] = mode == video_mode::Vga ? 0xAA00 : 0xA800;
    if (withMouse) AttachMouse(*this);
  }
};

// The key string a read of the named key gives ("Home", "Ctrl+Y", "b").
inline std::string Key(std::string_view name) {
  const KeyInfo* info = FindKeyByName(name);
  return info != nullptr ? KeyString(info->Stroke()) : std::string();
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

// A screenshot compared by colour index with the copy checked by eye in
// controls/testdata.
inline void ExpectPngLike(const std::string& made, const std::string& name) {
  PngImage want, got;
  std::string error;
  ASSERT_TRUE(ReadPng(std::string(DVX_SOURCE_DIR) + "/controls/testdata/" + name, want, error)) << error;
  ASSERT_TRUE(ReadPng(made, got, error)) << error;
  ASSERT_FALSE(want.indices.empty()) << name << " is not a palette PNG";
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_TRUE(got.indices == want.indices) << "compare " << made << " with " << name;
}

}  // namespace dvx::test
