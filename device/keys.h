#pragma once
// The one table of the PC keyboard's keys as the engine receives them: each
// key's name (what scripts, form sources and reports write), its character
// code (0 for an extended key) and its BIOS scan code. Its key code, the
// engine's one number per key, is the character code, or minus the scan code
// for an extended key.
//
// Names: a printable character is its own name ("s", "S", "%"), the blank is
// "Space"; other keys are "Escape", "Enter", "Tab", "Backspace", "F1".."F12",
// "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del",
// and combinations are written "Shift+Tab", "Ctrl+Home", "Ctrl+P", "Alt+R".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "keyboard.h"

namespace dvx {

struct KeyInfo {
  std::string_view name;
  uint8_t character = 0;
  uint8_t scan = 0;

  KeyStroke Stroke() const { return {character, scan}; }
  int16_t Code() const { return character != 0 ? character : static_cast<int16_t>(-scan); }
  // Keys typed with Shift held whose key string is that of the plain key
  // (Shift+Ins is Ins), so only the shift state tells them apart.
  bool WithShift() const { return name.starts_with("Shift+"); }
};

std::span<const KeyInfo> KeyTable();

// The key of a name; after "Ctrl+" and "Alt+" a letter may be either case.
// Nothing for an unknown name.
const KeyInfo* FindKeyByName(std::string_view name);
// The first key in the table with this key code (the plain key where several
// share one: Tab before Ctrl+I, Ins before Shift+Ins); nothing if none.
const KeyInfo* FindKeyByCode(int16_t code);
// The printable key that types this character, for its scan code; nothing
// for characters no key of the table types (code page 437's upper half).
const KeyInfo* FindKeyByCharacter(uint8_t character);
// The buffered key typing this character gives: the character with its key's
// scan code, or scan code 0 where no key of the table types it.
KeyStroke CharacterStroke(uint8_t character);

// A key string (empty, one character, or character 0 and a scan code) as its
// key code: 0, the character code, or minus the scan code.
int16_t KeyCode(std::string_view keyString);
// The key string a read of this buffered key gives.
std::string KeyString(KeyStroke key);

}  // namespace dvx
