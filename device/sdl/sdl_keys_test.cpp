/*
 * Runs a table of key and modifier pairs through PcKeyFor and compares the name of the key found,
 * or expects none. No window or SDL start-up is needed, since the lookup depends only on its two
 * arguments.
 */
#include "device/sdl/sdl_keys.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

TEST(SdlKeys, KeyEventsBecomePcKeys) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    const char* name;  // nullptr: left to text input, or no PC key
  };
  // The rows cover each modifier prefix, the order among modifiers, the fallback from Shift to the
  // plain key, the keypad under both Num Lock states, and the ways to get nothing: plain text, a
  // sign that does not combine, and a key with no name.
  const Case cases[] = {
      {SDLK_RETURN, KMOD_NONE, "Enter"},
      {SDLK_KP_ENTER, KMOD_NONE, "Enter"},
      {SDLK_ESCAPE, KMOD_NONE, "Escape"},
      {SDLK_TAB, KMOD_NONE, "Tab"},
      {SDLK_TAB, KMOD_LSHIFT, "Shift+Tab"},
      {SDLK_BACKSPACE, KMOD_NONE, "Backspace"},
      {SDLK_F1, KMOD_NONE, "F1"},
      {SDLK_F10, KMOD_NONE, "F10"},
      {SDLK_F2, KMOD_RSHIFT, "Shift+F2"},
      {SDLK_F3, KMOD_LCTRL, "Ctrl+F3"},
      {SDLK_F4, KMOD_LALT, "Alt+F4"},
      {SDLK_UP, KMOD_NONE, "Up"},
      {SDLK_PAGEDOWN, KMOD_NONE, "PgDn"},
      {SDLK_INSERT, KMOD_NONE, "Ins"},
      {SDLK_INSERT, KMOD_LSHIFT, "Shift+Ins"},
      {SDLK_DELETE, KMOD_NONE, "Del"},
      {SDLK_HOME, KMOD_LSHIFT, "Home"},  // the PC does not tell Shift+Home apart
      {SDLK_HOME, KMOD_RCTRL, "Ctrl+Home"},
      {SDLK_END, KMOD_LCTRL, "Ctrl+End"},
      {SDLK_LEFT, KMOD_LCTRL, "Ctrl+Left"},
      {SDLK_UP, KMOD_LCTRL, "Ctrl+Up"},
      {SDLK_PAGEUP, KMOD_LCTRL, "Ctrl+PgUp"},
      {SDLK_p, KMOD_LCTRL, "Ctrl+P"},
      {SDLK_y, KMOD_LCTRL | KMOD_LSHIFT, "Ctrl+Y"},
      {SDLK_r, KMOD_LALT, "Alt+R"},
      {SDLK_c, KMOD_LALT | KMOD_LCTRL, "Alt+C"},  // Alt goes first
      {SDLK_1, KMOD_LALT, "Alt+1"},
      {SDLK_KP_7, KMOD_NONE, "Home"},  // keypad without Num Lock
      {SDLK_KP_7, KMOD_NUM, nullptr},  // with it, the digit comes as text
      {SDLK_a, KMOD_NONE, nullptr},
      {SDLK_a, KMOD_LSHIFT, nullptr},
      {SDLK_SPACE, KMOD_NONE, nullptr},
      {SDLK_LEFTBRACKET, KMOD_LCTRL, nullptr},
      {SDLK_PRINTSCREEN, KMOD_NONE, nullptr},
  };
  for (const Case& c : cases) {
    const KeyInfo* key = PcKeyFor(c.key, c.modifiers);
    if (c.name == nullptr) {
      // The message is built only when the check fails, and then key is not null, so reading its
      // name is valid.
      EXPECT_EQ(key, nullptr) << SDL_GetKeyName(c.key) << " gave " << key->name;
    } else {
      // Ends the test at once, because the next line reads through the pointer.
      ASSERT_NE(key, nullptr) << c.name;
      EXPECT_EQ(key->name, c.name);
    }
  }
}

}  // namespace
}  // namespace dvx
