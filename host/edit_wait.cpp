/*
 * Calls a pass idle only when every sign of input is absent, peeking at the keyboard last.
 */
#include "host/edit_wait.h"

#include "device/keyboard.h"

namespace dvx {

bool FoundNoInput(DeviceContext& ctx, const EditState& state, int16_t action) {
  constexpr int16_t kGoOn = 3;
  return state.KeyCode == 0 && state.MousePresses == 0 && state.CurField == state.PrevField &&
         action == kGoOn && KeyPeek(ctx) == 0;
}

}  // namespace dvx
