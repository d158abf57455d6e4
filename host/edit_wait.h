#pragma once
// When a host that calls EditForm in a loop may wait.
#include <cstdint>

#include "device/device_context.h"
#include "forms/fielddef.h"

namespace dvx {

// Whether the EditForm call just made found nothing to do (no key, no
// press, no move, no page to draw, no key waiting), so the host may call
// WaitForEvent before the next one.
bool FoundNoInput(DeviceContext& ctx, const EditState& state, int16_t action);

}  // namespace dvx
