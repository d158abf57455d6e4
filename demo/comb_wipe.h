#pragma once
// Revealing a 350-line picture decoded into the second display page: the
// even rows slide in from the right and the odd rows from the left, one
// byte column (eight pixels) a step, until the whole picture is in place.
#include "device/device_context.h"

namespace dvx {

// The wipe's steps, one a byte column of the screen.
inline constexpr int kCombWipeSteps = 80;

// Runs the wipe; each step is presented as a frame of its own, the whole
// taking about a second in a window and no time headless. The screen ends
// as the second page's picture.
void CombWipe(DeviceContext& ctx);

}  // namespace dvx
