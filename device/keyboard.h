#pragma once
// The keyboard as the engine sees it: the BIOS keyboard buffer read without
// waiting, the shift state, injected keys, and the key-held flag that the
// keyboard hook keeps. Key strings are what a non-blocking key read gives:
// empty, one character for an ordinary key, or character 0 followed by the
// scan code for an extended key (device/keys.h turns them into key codes).
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace dvx {

struct DeviceContext;

// The BIOS buffer's 16 slots hold at most 15 keys.
inline constexpr size_t kKeyBufferCapacity = 15;

// One buffered key: the character code (0 for an extended key) and the scan code.
struct KeyStroke {
  uint8_t character = 0;
  uint8_t scan = 0;
  bool operator==(const KeyStroke&) const = default;
};

struct Keyboard {
  std::deque<KeyStroke> buffer;  // oldest first, at most kKeyBufferCapacity
  bool shiftHeld = false;
  // The keyboard hook and its flag: -1 after a key press, 0 after a release;
  // it only follows the keys while the hook is installed.
  bool hookInstalled = false;
  int16_t keyHeld = 0;
};

// The engine's operations.

// The next waiting key as a key string, removed from the buffer; never waits.
std::string ReadKey(DeviceContext& ctx);
// The key code of the next waiting key, left in the buffer; 0 if none.
int16_t KeyPeek(DeviceContext& ctx);
// -1 while either Shift key is held, else 0.
int16_t ShiftDown(DeviceContext& ctx);
// Replaces the buffer with the keys of the key strings in keys: an ordinary
// character is stored with scan code 0; character 0 and the character after it
// are one extended key. Empty keys change nothing. Keys beyond the buffer's 15
// and a lone character 0 at the end are dropped.
void StuffKeys(DeviceContext& ctx, std::string_view keys);
// Puts a key string that ReadKey gave back at the front of the buffer, to
// be read next, so a key read but not acted on is not lost. Nothing happens
// when the string is empty or the buffer full.
void UnreadKey(DeviceContext& ctx, std::string_view key);
void InstallKeyHook(DeviceContext& ctx);
void RemoveKeyHook(DeviceContext& ctx);
// The key-held flag (-1 or 0).
int16_t KeyIsDown(DeviceContext& ctx);

// What a backend delivers.

// A key typed (or repeated by the keyboard): appended when the buffer has
// room, dropped when it is full, as the BIOS does.
void KeyTyped(DeviceContext& ctx, KeyStroke key);
// A physical key went down or up: the hook's flag, when it is installed.
void KeyMoved(DeviceContext& ctx, bool down);
void ShiftChanged(DeviceContext& ctx, bool held);

}  // namespace dvx
