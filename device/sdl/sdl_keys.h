#pragma once
// SDL's key events as PC keys. Printable characters come as text input
// (their own event, already in the user's layout) unless Ctrl or Alt is held;
// everything else is looked up here, by the key and the modifiers, in the
// PC key table (device/keys.h).
#include <SDL.h>

#include "../keys.h"

namespace dvx {

// The PC key a key-down event gives, or nothing when the key is left to text
// input or the PC keyboard has no such key. Alt goes before Ctrl, and Ctrl
// before Shift; a Shift combination the PC does not tell apart gives the
// plain key (Shift+Home is Home).
const KeyInfo* PcKeyFor(SDL_Keycode key, Uint16 modifiers);

}  // namespace dvx
