#include "editor/message.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/draw.h"
#include "device/screen_copy.h"
#include "editor/editor_test_support.h"

namespace dvx {
namespace {

struct LinesCase {
  std::string text;
  std::vector<std::string> lines;
};

TEST(MessageLines, BreakAtTheLastBlankOrALineBreak) {
  const std::string sixty(59, 'a');
  const std::string forty(40, 'b');
  const std::string word(70, 'w');
  const LinesCase cases[] = {
      {"No help for this field.", {"No help for this field."}},
      // 100 characters whose only blank is at position 60.
      {sixty + " " + forty, {sixty, forty}},
      {"Value out of range!\r 0 ..  100", {"Value out of range!", " 0 ..  100"}},
      // A word longer than the window is broken at 64.
      {word, {word.substr(0, 64), word.substr(64)}},
      // Past four lines the fourth ends in "...".
      {"1\r2\r3\r4\r5", {"1", "2", "3", "4..."}},
  };
  for (const LinesCase& c : cases) EXPECT_EQ(MessageLines(c.text), c.lines) << c.text;
}

// The screen with a pattern to cover, and the message over it.
struct MessageScreen : test::EditorScreen {
  MessageScreen() : EditorScreen(test::EditorForm({{{}}})) {
    for (int16_t y = 0; y < 480; y += 8) FillBox(ctx, 0, y, 639, static_cast<int16_t>(y + 3), y / 8 % 16);
    ctx.settings[setting::MessageFrame] = 1;
    CaptureImage(ctx, 0, 0, 639, 479, before);
  }
  std::vector<uint8_t> Screen() {
    std::vector<uint8_t> now;
    CaptureImage(ctx, 0, 0, 639, 479, now);
    return now;
  }
  std::vector<uint8_t> before;
};

TEST(ShowMessage, CoversItsAreaAndPutsItBackInMemoryOrTheSpareMemory) {
  for (int32_t inMemory : {-1, 0}) {
    MessageScreen s;
    s.ctx.settings[setting::ListSaveOption] = inMemory;
    int16_t row = 10;
    ShowMessage(s.ctx, s.ctx.message, "Hello there", row);
    EXPECT_TRUE(s.ctx.message.shown);
    EXPECT_NE(s.Screen(), s.before);
    // The window is 13 cells wide from column 34; its fill is at the
    // first line's row, and the frame's colour draws the text.
    EXPECT_EQ(GetPixel(s.ctx, 34 * 8 - 6, 10 * 16 + 8), 7);
    EXPECT_EQ(GetPixel(s.ctx, 0, 0), 0);
    ShowMessage(s.ctx, s.ctx.message, "", row);
    EXPECT_FALSE(s.ctx.message.shown);
    EXPECT_EQ(s.Screen(), s.before) << inMemory;
  }
}

TEST(ShowMessage, MovesAboveWhenItWouldReachTheLastRow) {
  MessageScreen s;
  int16_t row = 27;
  ShowMessage(s.ctx, s.ctx.message, "one\rtwo", row);
  EXPECT_EQ(row, 27 - 2 - 4);
}

TEST(ShowMessage, WithoutMemoryForTheSavedAreaItBeepsAndShowsNothing) {
  MessageScreen s;
  s.ctx.settings[setting::ListSaveOption] = -1;
  s.ctx.freeMemory = 1500;
  int16_t row = 10;
  ShowMessage(s.ctx, s.ctx.message, "Hello there", row);
  EXPECT_EQ(s.ctx.beeps, 1u);
  EXPECT_FALSE(s.ctx.message.shown);
  EXPECT_EQ(s.Screen(), s.before);
  ShowMessage(s.ctx, s.ctx.message, "", row);
  EXPECT_EQ(s.Screen(), s.before);
}

}  // namespace
}  // namespace dvx
