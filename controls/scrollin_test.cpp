/*
 * The input is driven as a caller would drive it: a key is queued or the mouse moved, one polling
 * call runs, and then the box record, the text and the screen are checked. The fixture's box and
 * text last across the calls of a test, so each step builds on the one before. What is on screen
 * is read back by drawing candidate characters on a second screen and comparing pixels. The modal
 * run and the string edits have tests of their own.
 */
#include "controls/scrollin.h"

#include <gtest/gtest.h>

#include "controls/controls_test_support.h"
#include "controls/scrollin_edits.h"
#include "device/draw.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/text_screen.h"

namespace dvx {
namespace {

using test::Key;

// In a colour word the text colour is the low part and the background is multiplied by 256.
constexpr int16_t kEditColour = 0 + 256 * 15;    // black on white
constexpr int16_t kNormalColour = 15 + 256 * 1;  // white on blue
constexpr int16_t kRow = 5;
constexpr int16_t kStart = 11;

// n letters A to Z over and over: a text that shows where the window is.
std::string Alphabet(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += static_cast<char>('A' + i % 26);
  return text;
}

// A 20-column box at row 5, column 11, over a 60-character text, polled a
// pass at a time.
class ScrollInputTest : public ::testing::Test {
 protected:
  // The text cursor is placed first because opening takes the box's position from it. The call
  // also runs one pass, with no key queued by the helper, so Action is 3 afterwards and the next
  // call goes straight to a pass.
  void Open(std::string start, int16_t maxLen = 60, int16_t filter = scroll_filter::None,
            int16_t cursor = 1) {
    text = std::move(start);
    box = ScrollInputBox{};
    box.Width = 20;
    box.MaxLen = maxLen;
    box.Filter = filter;
    box.Key = cursor;
    box.EditColour = kEditColour;
    box.NormalColour = kNormalColour;
    box.Action = 1;
    LocateCursor(ctx, kRow, kStart);
    ScrollInput(ctx, text, key, box);
  }
  // Presses a key by name and runs the pass that reads it.
  void Press(std::string_view name) {
    StuffKeys(ctx, Key(name));
    ScrollInput(ctx, text, key, box);
  }
  // One pass for each character, since a pass reads a single key.
  void Type(std::string_view characters) {
    for (char c : characters) {
      StuffKeys(ctx, std::string(1, c));
      ScrollInput(ctx, text, key, box);
    }
  }
  // The text position from 1, worked out apart from the code under test.
  int Index() const { return box.First + box.CursorCol - kStart; }
  // What the box shows, read back from the screen by comparing glyphs.
  std::string Shown(int16_t colour) {
    // A cell that matches no printable character adds nothing, so the result comes out short and
    // the comparison fails. The colour has to be the one the box was drawn in, or no cell matches.
    std::string shown;
    for (int col = kStart; col < kStart + box.Width; ++col) {
      for (int c = 32; c < 127; ++c) {
        DrawText(scratch, 1, 1, std::string(1, static_cast<char>(c)), colour);
        if (SameCell(col)) {
          shown += static_cast<char>(c);
          break;
        }
      }
    }
    return shown;
  }
  // Whether the box cell at col looks like the scratch screen's first cell.
  bool SameCell(int col) {
    const int h = ctx.display.charHeight;
    // Columns and rows count from 1 and pixels from 0, so column 11 begins at x = 80.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 8; ++x)
        if (GetPixel(ctx, static_cast<int16_t>((col - 1) * 8 + x),
                     static_cast<int16_t>((kRow - 1) * h + y)) !=
            GetPixel(scratch, static_cast<int16_t>(x), static_cast<int16_t>(y)))
          return false;
    return true;
  }

  // Both screens are set up alike, so the same character in the same colour gives the same pixels
  // on each.
  test::ControlsScreen ctx{video_mode::Vga, false};
  test::ControlsScreen scratch{video_mode::Vga, false};
  std::string text;
  std::string key;
  ScrollInputBox box;
};

TEST_F(ScrollInputTest, OpeningFitsTheTextAndDrawsTheWindow) {
  Open("short", 30);
  EXPECT_EQ(text, "short" + std::string(25, ' '));
  EXPECT_EQ(box.Action, 3);
  EXPECT_EQ(box.CursorCol, kStart);
  EXPECT_EQ(Shown(kEditColour), "short" + std::string(15, ' '));
  // 70 letters are cut to 60, and the wished cursor column 5 lands four columns after the first.
  Open(Alphabet(70), 60, scroll_filter::None, 5);
  EXPECT_EQ(text, Alphabet(60));
  EXPECT_EQ(box.CursorCol, kStart + 4);
}

TEST_F(ScrollInputTest, EndAndHomeSlideTheWindow) {
  Open(Alphabet(50));
  Press("End");
  // The place after the 50th letter is 51, and 51 - 20 + 1 = 32. The box then shows the last 19
  // letters and one blank, which is where the cursor stands.
  EXPECT_EQ(box.First, 32);
  EXPECT_EQ(box.CursorCol, kStart + 19);
  EXPECT_EQ(Index(), 51);
  EXPECT_EQ(Shown(kEditColour), Alphabet(50).substr(31) + " ");
  Press("Home");
  EXPECT_EQ(box.First, 1);
  EXPECT_EQ(box.CursorCol, kStart);
  EXPECT_EQ(Shown(kEditColour), Alphabet(20));
}

TEST_F(ScrollInputTest, TheWindowFollowsTheCursorAtBothEdgesAndStopsAtTheText) {
  Open(Alphabet(60));
  // 19 steps take the cursor from the first column to the last without moving the window; the 20th
  // moves the window instead.
  for (int i = 0; i < 19; ++i) Press("Right");
  EXPECT_EQ(box.CursorCol, kStart + 19);
  EXPECT_EQ(box.First, 1);
  Press("Right");
  EXPECT_EQ(box.First, 2);
  EXPECT_EQ(box.CursorCol, kStart + 19);
  // Ctrl+Right moves the window a box width less one; at the end of the
  // text the window stops and the cursor stays.
  Press("Ctrl+Right");
  // The cursor is already on the last column, so the window moves by 19, from 2 to 21.
  EXPECT_EQ(box.First, 21);
  // The window goes to 40 and then to 59, which is cut back to 41, the last position that still
  // fills the box.
  Press("Ctrl+Right");
  Press("Ctrl+Right");
  EXPECT_EQ(box.First, 41);
  Press("Right");
  EXPECT_EQ(box.First, 41);
  EXPECT_EQ(Index(), 60);
  for (int i = 0; i < 19; ++i) Press("Left");
  EXPECT_EQ(box.CursorCol, kStart);
  Press("Ctrl+Left");
  // 41 - 19 = 22, with the cursor kept on the first column.
  EXPECT_EQ(box.First, 22);
  EXPECT_EQ(box.CursorCol, kStart);
}

TEST_F(ScrollInputTest, InsertAndOverwriteKeepTheLength) {
  Open(Alphabet(60));
  for (int i = 0; i < 4; ++i) Press("Right");
  Type("1");
  // The cursor was at position 5, so four letters stay in front and 55 of the remaining 56 fit
  // behind.
  EXPECT_EQ(text, Alphabet(4) + "1" + Alphabet(60).substr(4, 55));  // the last character dropped off
  EXPECT_EQ(box.Changed, -1);
  Press("Ins");
  EXPECT_EQ(box.Insert, 0);
  EXPECT_EQ(ctx.scrollInput.cursor.height, 2);
  // The cursor now stands on E at position 6, which is overwritten while F stays in place.
  Type("2");
  EXPECT_EQ(text.substr(0, 7), "ABCD12F");
  EXPECT_EQ(text.size(), 60u);
}

TEST_F(ScrollInputTest, BackspaceAndDelete) {
  Open("abcdef", 10);
  box.Changed = 0;
  Press("Backspace");
  EXPECT_EQ(text, "abcdef    ");
  EXPECT_EQ(box.Changed, 0);  // nothing before the first position
  Press("Right");
  Press("Right");
  // The cursor is at position 3, so the b before it goes and the rest closes up.
  Press("Backspace");
  EXPECT_EQ(text, "acdef     ");
  EXPECT_EQ(box.Changed, -1);
  EXPECT_EQ(Index(), 2);
  // Del takes the c under the cursor, which stays at position 2.
  Press("Del");
  EXPECT_EQ(text, "adef      ");
  Press("Ins");
  Press("Right");
  // In overwrite mode the d at position 2 turns into a blank and nothing moves.
  Press("Backspace");
  EXPECT_EQ(text, "a ef      ");
}

TEST_F(ScrollInputTest, FiltersAcceptOnlyTheirCharacters) {
  struct Case {
    int16_t filter;
    std::string typed, stored;
  };
  // A refused character takes no place, so the accepted ones stand side by side. The blank passes
  // the digit filter, a capital D keeps its case under the number filter, and 0 is not among the
  // phone characters.
  for (const Case& c : {Case{scroll_filter::SignedDigits, "-1a2 .", "-12 "},
                        {scroll_filter::Number, "1.5e+3Dx/^", "1.5e+3D/^"},
                        {scroll_filter::Phone, "(0)12-3", "()12-3"},
                        {scroll_filter::Upper, "ab1", "AB1"},
                        {scroll_filter::None, "a0(", "a0("}}) {
    Open("", 12, c.filter);
    Type(c.typed);
    EXPECT_EQ(text.substr(0, c.stored.size()), c.stored) << c.filter;
    // Behind the accepted characters there is only the padding.
    EXPECT_EQ(text.find_first_not_of(' ', c.stored.size()), std::string::npos) << c.filter;
  }
  // No key is needed here, because the capitals are put in by the drawing on opening.
  Open("mary ann", 12, scroll_filter::Capitalised);
  EXPECT_EQ(text, "Mary Ann    ");
  EXPECT_EQ(Shown(kEditColour).substr(0, 8), "Mary Ann");
}

TEST_F(ScrollInputTest, EscapeRestoresAndLeavesAltRRestoresAndStaysAltCClears) {
  Open("entry", 10);
  Type("xy");
  Press("Alt+R");
  EXPECT_EQ(text, "entry     ");
  EXPECT_EQ(box.Changed, 0);
  EXPECT_EQ(box.Action, 3);
  Press("Alt+C");
  EXPECT_EQ(text, std::string(10, ' '));
  EXPECT_EQ(box.Changed, -1);
  Type("z");
  // The entry text survives Alt+R and Alt+C, so Escape can still bring it back.
  Press("Escape");
  EXPECT_EQ(text, "entry     ");
  EXPECT_EQ(box.Action, 4);
  EXPECT_EQ(box.Key, 27);
  // The normal colour shows that the field was drawn again on leaving.
  EXPECT_EQ(Shown(kNormalColour), "entry" + std::string(15, ' '));
}

TEST_F(ScrollInputTest, LeavingKeysComeBackWithTheNormalColour) {
  for (std::string_view name : {"Enter", "Up", "Down", "PgUp", "PgDn"}) {
    Open("kept", 30);
    Type("!");
    Press(name);
    EXPECT_EQ(box.Action, 4) << name;
    EXPECT_EQ(box.Key, KeyCode(Key(name))) << name;
    // The cursor starts in the first column, so the character is inserted before the text.
    EXPECT_EQ(text.substr(0, 5), "!kept") << name;
    EXPECT_TRUE(ctx.scrollInput.entryText.empty()) << name;
    EXPECT_EQ(Shown(kNormalColour).substr(0, 5), "!kept") << name;
  }
  // Keys the input does not use stay in Key for the caller.
  Open("kept", 30);
  Press("Tab");
  EXPECT_EQ(box.Key, 9);
  EXPECT_EQ(box.Action, 3);
}

TEST_F(ScrollInputTest, APressPlacesTheCursorInsideAndLeavesOutside) {
  test::AttachMouse(ctx);
  Open(Alphabet(40));
  const int16_t h = ctx.display.charHeight;
  // Two pixels right and three down from the cell's corner, so the point lies inside the cell and
  // the division has to round down.
  MouseMovedTo(ctx, (kStart + 6 - 1) * 8 + 2, (kRow - 1) * h + 3);
  MouseButtonChanged(ctx, button::Left, true);
  ScrollInput(ctx, text, key, box);
  EXPECT_EQ(box.CursorCol, kStart + 6);
  EXPECT_EQ(box.Action, 3);
  MouseButtonChanged(ctx, button::Left, false);
  // A pass with the button up ends the hold before the next press.
  ScrollInput(ctx, text, key, box);
  // x = 300 is column 38, beyond the box's last column 30.
  MouseMovedTo(ctx, 300, 200);
  MouseButtonChanged(ctx, button::Left, true);
  ScrollInput(ctx, text, key, box);
  EXPECT_EQ(box.Key, kPressedOutside);
  EXPECT_EQ(box.Action, 4);
  EXPECT_EQ(box.MouseX, 300);
  EXPECT_EQ(box.MouseY, 200);
}

TEST_F(ScrollInputTest, HoldingTheButtonOnTheEndColumnScrollsToTheTextsEnd) {
  test::AttachMouse(ctx);
  Open(Alphabet(30), 30);
  MouseMovedTo(ctx, (kStart + 19 - 1) * 8 + 2, (kRow - 1) * ctx.display.charHeight + 3);
  MouseButtonChanged(ctx, button::Left, true);
  // This pass only notes the time of the press.
  ScrollInput(ctx, text, key, box);
  ctx.clock.ticks += 2;
  ScrollInput(ctx, text, key, box);
  EXPECT_EQ(box.First, 1);  // not yet: two ticks are not more than two
  ctx.clock.ticks += 1;
  ScrollInput(ctx, text, key, box);
  EXPECT_EQ(box.First, 2);
  // The loop leaves the clock alone: once begun, scrolling goes by passes. Nine would reach the
  // end, and the others show that the window stops at 30 - 20 + 1 = 11.
  for (int i = 0; i < 20; ++i) ScrollInput(ctx, text, key, box);
  EXPECT_EQ(box.First, 11);
  EXPECT_EQ(Index(), 30);
  EXPECT_EQ(Shown(kEditColour), Alphabet(30).substr(10));
}

TEST_F(ScrollInputTest, TheModalRunWaitsForKeysAndEndsWhenLeft) {
  text = "abc";
  box = ScrollInputBox{};
  box.Width = 20;
  box.MaxLen = 30;
  box.EditColour = kEditColour;
  box.NormalColour = kNormalColour;
  box.Action = 0;
  LocateCursor(ctx, kRow, kStart);
  // All keys are queued beforehand, as the modal call returns only after a key that leaves the
  // field. End puts the cursor at position 4, where the d goes.
  StuffKeys(ctx, Key("End") + "d" + Key("Enter"));
  ScrollInput(ctx, text, key, box);
  EXPECT_EQ(box.Action, 4);
  EXPECT_EQ(box.Key, 13);
  EXPECT_EQ(text.substr(0, 4), "abcd");
  EXPECT_EQ(ctx.scrollInput.cursor.shown, 0);
}

TEST_F(ScrollInputTest, DrawingOnlyLeavesTheActiveFieldAlone) {
  Open("active", 30);
  for (int i = 0; i < 3; ++i) Press("Right");
  std::string other = "other field";
  ScrollInputBox view;
  view.Width = 8;
  view.MaxLen = 11;
  view.First = 5;
  view.EditColour = kNormalColour;
  view.Action = -1;
  LocateCursor(ctx, 10, 2);
  ScrollInput(ctx, other, key, view);
  // From 5 only seven of the 11 characters would be left for eight columns, so the window starts
  // at 4.
  EXPECT_EQ(view.First, 4);  // the window never shows past the text
  EXPECT_EQ(ctx.scrollInput.row, kRow);
  EXPECT_EQ(ctx.scrollInput.start, kStart);
  // The text cursor now stands elsewhere, yet typing still goes into the first field at position
  // 4.
  Type("!");
  EXPECT_EQ(text.substr(0, 7), "act!ive");
}

TEST(LineEdits, KeepTheTextsLength) {
  std::string text = "abcd";
  InsertDropping(text, 1, 'x');
  EXPECT_EQ(text, "axbc");
  RemoveFilling(text, 0);
  EXPECT_EQ(text, "xbc ");
  // Index 4 is the length of the text, the first one out of range, and both edits leave the text
  // as it is.
  InsertDropping(text, 4, 'y');
  RemoveFilling(text, 4);
  EXPECT_EQ(text, "xbc ");
  EXPECT_EQ(AfterLastNonBlank("ab  "), 3);
  EXPECT_EQ(AfterLastNonBlank("    "), 1);
}

}  // namespace
}  // namespace dvx
