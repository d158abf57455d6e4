#pragma once
// Connecting a host to the world: a window, or a script run headless.
#include <memory>
#include <string>

#include "device/device_context.h"
#include "device/headless/headless_backend.h"
#include "device/headless/script.h"

namespace dvx {

struct Connection {
  bool headless = false;  // run `script` without a window
  bool mouse = true;      // whether the machine has a mouse
  bool anyScale = false;  // the window's picture grows by any factor (WindowOptions)
};

// Connects the window or the headless backend, then resets the mouse
// driver and records its answer in setting::MousePresent. `headless` keeps
// the headless backend, whose Failure a host reports at the end. False with
// `error` when no window could open.
bool ConnectHost(DeviceContext& ctx, const Connection& connection, Script script,
                 std::shared_ptr<HeadlessBackend>& headless, std::string& error);

}  // namespace dvx
