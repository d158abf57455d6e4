// The modal runs of the two text controls driven by headless scripts, as a
// user types, clicks and holds the button, with the screen they leave.
#include <gtest/gtest.h>

#include "controls/controls_test_support.h"
#include "controls/dvedits.h"
#include "controls/dvedits_test_support.h"
#include "controls/scrollin.h"
#include "device/headless/headless_backend.h"
#include "device/text_screen.h"

namespace dvx {
namespace {

using Strings = std::vector<std::string>;

void Connect(test::ControlsScreen& ctx, std::string_view text) {
  Script script;
  std::string error;
  ASSERT_TRUE(ParseScript(text, script, error)) << error;
  ConnectHeadless(ctx, std::move(script));
  int16_t present = 0;
  MouseReset(ctx, present);
  MouseShow(ctx);
}

TEST(ControlsScript, ANoteTypedWrappedClickedIntoAndLineDeleted) {
  test::ControlsScreen ctx{video_mode::Vga, false};
  const std::string shot = std::string(DVX_BINARY_DIR) + "/controls/notes_script.png";
  Connect(ctx,
          "type \"A note typed in its window wraps at the edge.\"\n"
          "key Enter\n"
          "type \"Second.\"\n"
          // Row 3, column 5 of the screen: line 1, column 3 of the text.
          "click 36 40\n"
          "type \"++\"\n"
          "key Down\n"
          "key Down\n"
          "key Ctrl+Y\n"
          "wait 2\n"
          "shot " +
              shot +
              "\n"
              "key Escape\n");
  NoteLines lines = test::Lines({});
  NoteRec rec;
  rec.Rows = 4;
  rec.Width = 24;
  rec.WrapWidth = 23;
  rec.Colors = 0 + 256 * 15;
  LocateCursor(ctx, 3, 3);
  std::string key;
  int16_t action = 0;
  NotesEditor(ctx, lines, key, action, rec);
  EXPECT_EQ(action, 0);
  EXPECT_EQ(test::Used(lines, rec.LastLine),
            (Strings{"A ++note typed in its", "window wraps at the", "Second."}));
  test::ExpectPngLike(shot, "notes_script.png");
}

TEST(ControlsScript, AScrollingFieldTypedIntoAndScrolledByTheHeldButton) {
  test::ControlsScreen ctx{video_mode::Vga, false};
  Connect(ctx,
          "type \"0123456789abcdefghijklmnopqrstuvwxyz\"\n"
          "key Home\n"
          // Hold the button on the box's end column (column 20).
          "move 156 70\n"
          "press\n"
          "wait 40\n"
          "release\n"
          "key Enter\n");
  std::string text;
  std::string key;
  ScrollInputBox box;
  box.Width = 10;
  box.MaxLen = 40;
  box.EditColour = 15 + 256 * 1;
  box.NormalColour = 15 + 256 * 1;
  box.Action = 0;
  LocateCursor(ctx, 5, 11);
  ScrollInput(ctx, text, key, box);
  EXPECT_EQ(box.Action, 4);
  EXPECT_EQ(box.Key, 13);
  EXPECT_EQ(text, "0123456789abcdefghijklmnopqrstuvwxyz    ");
  EXPECT_EQ(box.Changed, -1);
  // After three ticks one character a tick, until the window shows the
  // text's end.
  EXPECT_EQ(box.First, 31);
}

}  // namespace
}  // namespace dvx
