/*
 * Picks the backend and then resets the mouse driver, in that order; a window that fails to open
 * returns before the reset, so MousePresent keeps its old value.
 */
#include "host/connect.h"

#include "device/display_settings.h"
#include "device/mouse.h"
#include "device/sdl/sdl_backend.h"

namespace dvx {

bool ConnectHost(DeviceContext& ctx, const Connection& connection, Script script,
                 std::shared_ptr<HeadlessBackend>& headless, std::string& error) {
  if (connection.headless) {
    headless = ConnectHeadless(ctx, std::move(script));
    // Only the headless path clears the flag here; the window takes the same choice as an option.
    if (!connection.mouse) ctx.mouse.attached = false;
  } else if (!ConnectWindow(ctx, {.mouse = connection.mouse, .anyScale = connection.anyScale}, error)) {
    return false;
  }
  int16_t present = 0;
  MouseReset(ctx, present);
  ctx.settings[setting::MousePresent] = present;
  return true;
}

}  // namespace dvx
