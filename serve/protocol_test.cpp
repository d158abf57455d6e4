/*
 * Checks the protocol from both ends. Client messages are encoded and decoded again, and screen
 * changes from a real device context are encoded and applied to a page's copy, which must then
 * equal a fresh capture. Malformed messages in either direction must be refused, and for client
 * messages the exact error text counts.
 */
#include "serve/protocol.h"

#include <gtest/gtest.h>

#include "device/device_context.h"
#include "device/draw.h"
#include "device/mouse.h"
#include "device/video_mode.h"

namespace dvx {
namespace {

// A view into `m`, not a copy, so the string must outlive its use.
std::span<const uint8_t> Bytes(const std::string& m) {
  return {reinterpret_cast<const uint8_t*>(m.data()), m.size()};
}

TEST(Protocol, EveryClientMessageComesBackAsItsInput) {
  using Kind = RemoteInput::Kind;
  const RemoteInput inputs[] = {
      {.kind = Kind::Key, .key = {'a', 0x1E}},
      {.kind = Kind::Key, .key = {0, 0x3B}, .withShift = true},
      {.kind = Kind::Move, .x = 639, .y = 479},
      {.kind = Kind::Move, .x = -3, .y = 0},
      {.kind = Kind::Press, .x = 10, .y = 20, .button = button::Right},
      {.kind = Kind::Release, .x = 10, .y = 20, .button = button::Middle},
      {.kind = Kind::Close},
  };
  for (const RemoteInput& in : inputs) {
    std::string error;
    const std::string m = EncodeClientMessage(in);
    EXPECT_LE(m.size(), kMaxClientMessage);
    const std::optional<PageMessage> decoded = DecodeClientMessage(Bytes(m), error);
    ASSERT_TRUE(decoded) << error;
    ASSERT_TRUE(std::holds_alternative<RemoteInput>(*decoded));
    const RemoteInput& out = std::get<RemoteInput>(*decoded);
    // Every field is compared for every kind. Those a message does not carry, such as x and y of a
    // key, must come back at their defaults.
    EXPECT_EQ(out.kind, in.kind);
    EXPECT_EQ(out.key, in.key);
    EXPECT_EQ(out.withShift, in.withShift);
    EXPECT_EQ(out.x, in.x);
    EXPECT_EQ(out.y, in.y);
    EXPECT_EQ(out.button, in.button);
  }
  std::string error;
  const std::string m = EncodeClientMessage(SaveAsNewRecord{});
  EXPECT_EQ(m, "\x06");
  const std::optional<PageMessage> decoded = DecodeClientMessage(Bytes(m), error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_TRUE(std::holds_alternative<SaveAsNewRecord>(*decoded));
}

TEST(Protocol, MalformedClientMessagesAreRefusedSayingWhy) {
  // Strings holding zero bytes are given their length, because a plain literal would end at the
  // first zero.
  const struct {
    std::string message;
    std::string error;
  } cases[] = {
      {"", "empty message"},
      {std::string("\x01\x61\x1E", 3), "key message of 3 bytes (4 expected)"},
      {std::string("\x01\x61\x1E\x02", 4), "key message with Shift 2"},
      {std::string("\x02\x01\x00\x01", 4), "move message of 4 bytes (5 expected)"},
      {std::string("\x03\x03\x00\x00\x00\x00", 6), "no mouse button 3"},
      {std::string("\x04\x01\x00\x00\x00\x00\x00", 7), "release message of 7 bytes (6 expected)"},
      {std::string("\x05\x00", 2), "close message of 2 bytes (1 expected)"},
      {std::string("\x06\x01", 2), "save as new message of 2 bytes (1 expected)"},
      {std::string("\x09", 1), "unknown message type 9"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeClientMessage(Bytes(c.message), error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// What the server sends, applied as the page applies it, gives the screen.
TEST(Protocol, ThePageRebuildsTheScreenFromTheMessages) {
  DeviceContext ctx;
  auto remote = ConnectRemote(ctx);
  SetVideoMode(ctx, video_mode::Vga);
  FillBox(ctx, 0, 0, 639, 479, 1);
  DrawText(ctx, 3, 5, "Hello", 14);
  IndexedFrame scratch, expected;
  ScreenChanges changes;
  // The page starts at 0 x 0 and is kept between calls, so the first batch must bring the size,
  // and later ones only what changed since.
  PageScreen page;
  std::string error;
  auto apply = [&] {
    remote->TakeChanges(ctx, scratch, changes);
    for (const std::string& m : EncodeChanges(changes))
      ASSERT_TRUE(ApplyServerMessage(Bytes(m), page, error)) << error;
    CaptureFrame(ctx, expected);
    EXPECT_EQ(page.width, expected.width);
    EXPECT_EQ(page.height, expected.height);
    EXPECT_EQ(page.colours, expected.colours);
    EXPECT_TRUE(page.pixels == expected.pixels);
  };
  apply();
  FillBox(ctx, 100, 200, 300, 210, 12);
  apply();
  // Both edges of the box are drawn: 200 to 210 is 11 rows. A run covers whole rows, however
  // narrow the change.
  EXPECT_EQ(changes.rowRuns, (std::vector<std::pair<int, int>>{{200, 11}}));
  int16_t present = 0;
  MouseReset(ctx, present);
  MouseShow(ctx);
  Beep(ctx);
  apply();
  EXPECT_TRUE(page.pointerShown);
  EXPECT_EQ(page.bells, 1u);
}

TEST(Protocol, MalformedServerMessagesAreRefused) {
  PageScreen page;
  std::string error;
  // 0x0280 by 0x01E0 is 640 x 480. Without this valid screen the height would be 0, and the first
  // two bad messages would fail for that reason instead of their own.
  std::string screen = std::string("\x01\x80\x02\xE0\x01", 5) + std::string(48, '\0');
  ASSERT_TRUE(ApplyServerMessage(Bytes(screen), page, error)) << error;
  // The first has an acceptable run, row 0, so only its data is wrong. The second asks for row
  // 480, one past the last. The third announces 5 runs, which need 23 bytes, but has 3. The fourth
  // is 641 wide, and the last lacks its value byte.
  const std::string bad[] = {
      std::string("\x02\x01\x00\x00\x00\x01\x00", 7) + "junk",         // rows that do not inflate
      std::string("\x02\x01\x00\xE0\x01\x01\x00", 7),                  // a row past the screen
      std::string("\x02\x05\x00", 3),                                  // runs missing
      std::string("\x01\x81\x02\xE0\x01", 5) + std::string(48, '\0'),  // an odd width
      std::string("\x03", 1),
  };
  for (const std::string& m : bad) EXPECT_FALSE(ApplyServerMessage(Bytes(m), page, error)) << error;
}

}  // namespace
}  // namespace dvx
