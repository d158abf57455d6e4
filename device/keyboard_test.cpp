/*
 * Drives the keyboard from both ends: KeyTyped, KeyMoved and ShiftChanged play the backend, and
 * the engine's calls read the result. Between them the tests fix the order of the buffer, its
 * limit of 15 keys, how key strings are split into strokes and when the key-held flag moves. Where
 * a test drains the buffer, an empty string from ReadKey marks its end.
 */
#include "device/keyboard.h"

#include <gtest/gtest.h>

#include "device/device_context.h"
#include "device/keys.h"

namespace dvx {
namespace {

// The length is given because the first character is 0; without it the string would end there and
// be empty.
const std::string kUp = std::string("\0\x48", 2);
const std::string kShiftTab = std::string("\0\x0F", 2);

TEST(Keyboard, ReadKeyGivesKeyStringsAndNeverWaits) {
  DeviceContext ctx;
  EXPECT_EQ(ReadKey(ctx), "");
  KeyTyped(ctx, {'A', 0x1E});
  KeyTyped(ctx, {0, 72});
  EXPECT_EQ(KeyPeek(ctx), 65);
  EXPECT_EQ(KeyPeek(ctx), 65);  // peeking leaves it waiting
  std::string first = ReadKey(ctx);
  EXPECT_EQ(first, "A");
  EXPECT_EQ(KeyCode(first), 65);
  EXPECT_EQ(KeyPeek(ctx), -72);
  std::string second = ReadKey(ctx);
  EXPECT_EQ(second, kUp);
  EXPECT_EQ(KeyCode(second), -72);
  EXPECT_EQ(KeyCode(ReadKey(ctx)), 0);
  EXPECT_EQ(KeyPeek(ctx), 0);
}

TEST(Keyboard, FullBufferDropsFurtherKeys) {
  DeviceContext ctx;
  for (int i = 0; i < 20; ++i) KeyTyped(ctx, {static_cast<uint8_t>('a' + i), 0});
  std::string read;
  for (std::string key = ReadKey(ctx); !key.empty(); key = ReadKey(ctx)) read += key;
  // Of the twenty keys typed, a to t, the first 15 stay and the last five are dropped.
  EXPECT_EQ(read, "abcdefghijklmno");
}

TEST(Keyboard, AKeyUnreadIsReadNextAndAFullBufferKeepsWhatItHas) {
  DeviceContext ctx;
  KeyTyped(ctx, {'b', 0x30});
  UnreadKey(ctx, kUp);
  UnreadKey(ctx, "a");
  UnreadKey(ctx, "");
  // Each unread key goes to the very front, so the one put back last comes out first.
  EXPECT_EQ(ReadKey(ctx), "a");
  EXPECT_EQ(ReadKey(ctx), kUp);
  EXPECT_EQ(ReadKey(ctx), "b");
  EXPECT_EQ(ReadKey(ctx), "");

  for (int i = 0; i < 15; ++i) KeyTyped(ctx, {static_cast<uint8_t>('a' + i), 0});
  UnreadKey(ctx, "z");
  // With 15 keys waiting, the unread z is dropped and the a typed first is still next.
  EXPECT_EQ(ReadKey(ctx), "a");
}

TEST(Keyboard, StuffKeysReplacesTheBuffer) {
  struct Case {
    std::string stuffed;
    std::vector<std::string> reads;  // what reads give afterwards, in order
  };
  const Case cases[] = {
      {kShiftTab, {kShiftTab}},                                   // typed keys are lost
      {"\r", {"\r"}},                                             // Enter
      {"a" + kUp + "b", {"a", kUp, "b"}},                         // a pair is one key
      {std::string("x\0", 2), {"x"}},                             // a lone 0 at the end
      {std::string(20, 'z'), std::vector<std::string>(15, "z")},  // 15 at most
  };
  for (const Case& c : cases) {
    DeviceContext ctx;
    KeyTyped(ctx, {'q', 0x10});
    KeyTyped(ctx, {0, 59});
    StuffKeys(ctx, c.stuffed);
    for (const std::string& expected : c.reads) EXPECT_EQ(ReadKey(ctx), expected) << c.stuffed;
    // Nothing may follow the expected reads: neither the q and F1 typed before the stuffing nor a
    // sixteenth z.
    EXPECT_EQ(ReadKey(ctx), "") << c.stuffed;
  }
}

TEST(Keyboard, StuffedCharactersCarryScanZero) {
  DeviceContext ctx;
  StuffKeys(ctx, "a");
  ASSERT_EQ(ctx.keyboard.buffer.size(), 1u);
  // The buffer itself is checked, because the key string of an ordinary key does not show its scan
  // code.
  EXPECT_EQ(ctx.keyboard.buffer.front(), (KeyStroke{'a', 0}));
}

TEST(Keyboard, EmptyStuffChangesNothing) {
  DeviceContext ctx;
  KeyTyped(ctx, {'q', 0x10});
  StuffKeys(ctx, "");
  EXPECT_EQ(ReadKey(ctx), "q");
}

TEST(Keyboard, KeyHeldFlagFollowsKeysOnlyWhileHooked) {
  DeviceContext ctx;
  KeyMoved(ctx, true);
  EXPECT_EQ(KeyIsDown(ctx), 0);
  InstallKeyHook(ctx);
  KeyMoved(ctx, true);
  EXPECT_EQ(KeyIsDown(ctx), -1);
  KeyMoved(ctx, false);
  EXPECT_EQ(KeyIsDown(ctx), 0);
  KeyMoved(ctx, true);
  RemoveKeyHook(ctx);
  KeyMoved(ctx, false);
  EXPECT_EQ(KeyIsDown(ctx), -1);  // the last thing the hook saw
}

TEST(Keyboard, ShiftDown) {
  DeviceContext ctx;
  EXPECT_EQ(ShiftDown(ctx), 0);
  ShiftChanged(ctx, true);
  EXPECT_EQ(ShiftDown(ctx), -1);
  ShiftChanged(ctx, false);
  EXPECT_EQ(ShiftDown(ctx), 0);
}

}  // namespace
}  // namespace dvx
