#pragma once
// A controls context in the 640 x 480 mode with its cell height recorded, as
// a host leaves it after showing a form; key strings by name; screenshots.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "controls/controls_context.h"
#include "device/keys.h"
#include "device/png.h"
#include "device/video_mode.h"

namespace dvx::test {

struct ControlsTestContext : ControlsContext {
  explicit ControlsTestContext(int16_t mode = video_mode::Vga) {
    SelectAdapter(*this, Adapter::VgaColour);
    SetVideoMode(*this, mode);
    settings[setting::CharHeight] = display.charHeight;
  }
};

// The key string a key of the table gives ("Home", "Ctrl+Y", "a").
inline std::string Key(std::string_view name) {
  const KeyInfo* info = FindKeyByName(name);
  return info != nullptr ? KeyString(info->Stroke()) : std::string();
}

// A mouse that MouseReset found.
inline void AttachMouse(DeviceContext& ctx) {
  ctx.mouse.attached = true;
  int16_t present = 0;
  MouseReset(ctx, present);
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
