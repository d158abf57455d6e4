/*
 * Keeps the queue of keystrokes between the backend, which appends with KeyTyped, and the engine,
 * which takes from the front. The engine's reading calls poll the backend first, so that input
 * delivered during the poll is seen by the same call; StuffKeys and UnreadKey change the buffer
 * without polling.
 */
#include "device/keyboard.h"

#include "device/device_context.h"
#include "device/keys.h"

namespace dvx {

std::string ReadKey(DeviceContext& ctx) {
  ctx.backend->Poll(ctx);
  std::deque<KeyStroke>& buffer = ctx.keyboard.buffer;
  if (buffer.empty()) return {};
  KeyStroke key = buffer.front();
  buffer.pop_front();
  return KeyString(key);
}

int16_t KeyPeek(DeviceContext& ctx) {
  ctx.backend->Poll(ctx);
  const std::deque<KeyStroke>& buffer = ctx.keyboard.buffer;
  return buffer.empty() ? 0 : KeyCode(KeyString(buffer.front()));
}

int16_t ShiftDown(DeviceContext& ctx) {
  ctx.backend->Poll(ctx);
  return ctx.keyboard.shiftHeld ? -1 : 0;
}

void StuffKeys(DeviceContext& ctx, std::string_view keys) {
  if (keys.empty()) return;
  std::deque<KeyStroke>& buffer = ctx.keyboard.buffer;
  buffer.clear();
  for (size_t i = 0; i < keys.size() && buffer.size() < kKeyBufferCapacity; ++i) {
    auto character = static_cast<uint8_t>(keys[i]);
    if (character != 0) {
      buffer.push_back({character, 0});
    } else if (i + 1 < keys.size()) {
      // The index moves past the scan code as well, so character 0 and 0x48 make the one stroke
      // {0, 0x48} and no stray H.
      buffer.push_back({0, static_cast<uint8_t>(keys[++i])});
    }
  }
}

void UnreadKey(DeviceContext& ctx, std::string_view key) {
  std::deque<KeyStroke>& buffer = ctx.keyboard.buffer;
  if (key.empty() || buffer.size() >= kKeyBufferCapacity) return;
  // A key string carries no scan code for an ordinary key, so CharacterStroke looks it up again.
  buffer.push_front(key[0] != '\0' ? CharacterStroke(static_cast<uint8_t>(key[0]))
                                   : KeyStroke{0, static_cast<uint8_t>(key.size() > 1 ? key[1] : 0)});
}

void InstallKeyHook(DeviceContext& ctx) { ctx.keyboard.hookInstalled = true; }

void RemoveKeyHook(DeviceContext& ctx) { ctx.keyboard.hookInstalled = false; }

int16_t KeyIsDown(DeviceContext& ctx) {
  ctx.backend->Poll(ctx);
  return ctx.keyboard.keyHeld;
}

void KeyTyped(DeviceContext& ctx, KeyStroke key) {
  if (ctx.keyboard.buffer.size() < kKeyBufferCapacity) ctx.keyboard.buffer.push_back(key);
}

void KeyMoved(DeviceContext& ctx, bool down) {
  // Once the hook is removed, the flag keeps its last value.
  if (ctx.keyboard.hookInstalled) ctx.keyboard.keyHeld = down ? -1 : 0;
}

void ShiftChanged(DeviceContext& ctx, bool held) { ctx.keyboard.shiftHeld = held; }

}  // namespace dvx
