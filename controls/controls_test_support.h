#pragma once
// A controls context in the 640 x 480 mode with its cell height recorded, as
// a host leaves it after showing a form, and key strings by name.
#include <string>
#include <string_view>

#include "controls/controls_context.h"
#include "device/keys.h"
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

}  // namespace dvx::test
