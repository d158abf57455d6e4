// The two text controls as a user sees them on a form, compared pixel for
// pixel with screenshots checked by eye (controls/testdata).
#include <gtest/gtest.h>

#include "controls/controls_test_support.h"
#include "controls/dvedits.h"
#include "controls/scrollin.h"
#include "device/draw.h"
#include "device/keyboard.h"
#include "device/png.h"
#include "device/text_screen.h"

namespace dvx {
namespace {

using test::Key;

TEST(ControlsScreen, ANotesWindowAndAScrollingFieldOnAForm) {
  test::ControlsScreen ctx{video_mode::Vga, false};
  FillBox(ctx, 0, 0, 639, 479, 7);
  DrawText(ctx, 2, 3, "Notes", 0 + 256 * 7);
  DrawText(ctx, 12, 3, "Web address", 0 + 256 * 7);

  // A paragraph typed into a 6 x 30 window, a second one after an empty
  // line, and the window scrolled down one line.
  NoteLines lines = NoteLinesFor(ctx, "", 29);
  NoteRec rec;
  rec.Rows = 6;
  rec.Width = 30;
  rec.WrapWidth = 29;
  rec.TabWidth = 8;
  rec.Colors = 0 + 256 * 15;
  LocateCursor(ctx, 3, 3);
  std::string key;
  int16_t action = 1;
  NotesEditor(ctx, lines, key, action, rec);
  auto feed = [&](const std::string& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      key = keys[i] != '\0' ? keys.substr(i, 1) : keys.substr(i++, 2);
      NotesEditor(ctx, lines, key, action, rec);
    }
  };
  feed("The notes editor wraps words as they are typed, and keeps paragraphs apart." + Key("Enter") +
       Key("Enter") + "  A second paragraph, indented." + Key("Enter") + "Last line.");
  feed(Key("Ctrl+PgUp"));
  for (int i = 0; i < 6; ++i) feed(Key("Down"));
  NotesEditor(ctx, lines, key = "", action = 5, rec);

  std::string address = "https://www.example.org/a/rather/long/path/to/a/page/that/needs/scrolling.html";
  ScrollInputBox box;
  box.Width = 30;
  box.MaxLen = 120;
  box.EditColour = 0 + 256 * 15;
  box.NormalColour = 1 + 256 * 15;
  box.Action = 1;
  LocateCursor(ctx, 13, 3);
  ScrollInput(ctx, address, key, box);
  StuffKeys(ctx, Key("End"));
  box.Action = 3;
  ScrollInput(ctx, address, key, box);
  StuffKeys(ctx, Key("Enter"));
  ScrollInput(ctx, address, key, box);
  ASSERT_EQ(box.Action, 4);

  EXPECT_EQ(rec.FirstLine, 2);
  const std::string made = std::string(DVX_BINARY_DIR) + "/controls/notes_and_scrolling.png";
  std::string error;
  ASSERT_TRUE(SaveScreenPng(ctx, made, error)) << error;
  test::ExpectPngLike(made, "notes_and_scrolling.png");
}

}  // namespace
}  // namespace dvx
