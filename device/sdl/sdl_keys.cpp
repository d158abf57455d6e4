/*
 * Builds a key name from an SDL key and its modifiers and looks it up in the PC key table.
 * PcKeyFor tries the keys that are never text first, then, only with Ctrl or Alt held, letters,
 * digits and two signs, and puts one modifier prefix in front. A null result matters to the
 * caller: the window backend drops the text that follows a key found here and accepts it
 * otherwise.
 */
#include "device/sdl/sdl_keys.h"

#include <string>
#include <string_view>

namespace dvx {
namespace {

// The keys that are not text: their names in the PC key table.
std::string_view SpecialKeyName(SDL_Keycode key, bool numLock) {
  // These keys mean the same whatever Num Lock says, so they are settled before it is looked at.
  switch (key) {
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_TAB:
      return "Tab";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "Enter";
    case SDLK_F1:
      return "F1";
    case SDLK_F2:
      return "F2";
    case SDLK_F3:
      return "F3";
    case SDLK_F4:
      return "F4";
    case SDLK_F5:
      return "F5";
    case SDLK_F6:
      return "F6";
    case SDLK_F7:
      return "F7";
    case SDLK_F8:
      return "F8";
    case SDLK_F9:
      return "F9";
    case SDLK_F10:
      return "F10";
    case SDLK_F11:
      return "F11";
    case SDLK_F12:
      return "F12";
    case SDLK_HOME:
      return "Home";
    case SDLK_END:
      return "End";
    case SDLK_PAGEUP:
      return "PgUp";
    case SDLK_PAGEDOWN:
      return "PgDn";
    case SDLK_INSERT:
      return "Ins";
    case SDLK_DELETE:
      return "Del";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    default:
      break;
  }
  // The keypad is the cursor block while Num Lock is off; with it on its
  // digits are text.
  if (numLock) return {};
  // Keypad 5 has no cursor meaning here and falls to the default, as keys unknown to both switches
  // do.
  switch (key) {
    case SDLK_KP_7:
      return "Home";
    case SDLK_KP_8:
      return "Up";
    case SDLK_KP_9:
      return "PgUp";
    case SDLK_KP_4:
      return "Left";
    case SDLK_KP_6:
      return "Right";
    case SDLK_KP_1:
      return "End";
    case SDLK_KP_2:
      return "Down";
    case SDLK_KP_3:
      return "PgDn";
    case SDLK_KP_0:
      return "Ins";
    case SDLK_KP_PERIOD:
      return "Del";
    default:
      return {};
  }
}

// Letters, digits, - and = as Ctrl and Alt combine them ("A", "1").
std::string CombiningKeyName(SDL_Keycode key) {
  // SDL's letter codes are lower-case ASCII even with Shift held, while the table's names are
  // upper case: SDLK_p is 15 past SDLK_a and gives "P".
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  if ((key >= SDLK_0 && key <= SDLK_9) || key == SDLK_MINUS || key == SDLK_EQUALS) {
    return std::string(1, static_cast<char>(key));
  }
  return {};
}

}  // namespace

const KeyInfo* PcKeyFor(SDL_Keycode key, Uint16 modifiers) {
  bool alt = (modifiers & KMOD_ALT) != 0;
  bool ctrl = (modifiers & KMOD_CTRL) != 0;
  bool shift = (modifiers & KMOD_SHIFT) != 0;
  std::string base(SpecialKeyName(key, (modifiers & KMOD_NUM) != 0));
  if (base.empty()) {
    if (!alt && !ctrl) return nullptr;  // text input brings it
    base = CombiningKeyName(key);
    if (base.empty()) return nullptr;
  }
  // Only the strongest modifier is named, so Ctrl+Shift+Y is looked up as "Ctrl+Y".
  std::string prefix = alt ? "Alt+" : ctrl ? "Ctrl+" : shift ? "Shift+" : "";
  const KeyInfo* found = FindKeyByName(prefix + base);
  // Only Shift falls back to the plain key. An unlisted Ctrl or Alt combination stays null rather
  // than acting as the key alone.
  if (found == nullptr && prefix == "Shift+") found = FindKeyByName(base);
  return found;
}

}  // namespace dvx
