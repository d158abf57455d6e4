#pragma once
// The window backend: the screen in a real window, the keyboard and mouse
// of the desktop, and a monotonic clock for the ticks. SDL stays inside
// device/sdl; hosts include only this header.
#include <memory>
#include <string>

#include "../backend.h"

namespace dvx {

struct WindowOptions {
  // Whether the emulated machine has a mouse.
  bool mouse = true;
  // Whether the picture grows with the window by any factor, not only by
  // whole multiples of 640 x 480 (which keep every pixel the same size).
  bool anyScale = false;
};

// Opens the window titled "Darvex" and connects it to ctx. On failure (no
// display to open a window on) returns nothing with a message in error and
// leaves ctx as it was. The window closes when the last reference goes.
std::shared_ptr<Backend> ConnectWindow(DeviceContext& ctx, const WindowOptions& options, std::string& error);

}  // namespace dvx
