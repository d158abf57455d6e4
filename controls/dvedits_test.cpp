#include "controls/dvedits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controls/controls_test_support.h"
#include "controls/dvedits_test_support.h"
#include "device/draw.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/text_screen.h"

namespace dvx {
namespace {

using test::Key;
using test::Lines;
using test::Used;
using Strings = std::vector<std::string>;

const std::string kMark(1, kParagraphMark);
// The low byte is the foreground and the high byte the background.
constexpr int16_t kWhiteOnBlue = 15 + 256 * 1;

// The character cell (row, col) as its pixels' colour letters, to compare cells.
std::string CellPixels(DeviceContext& ctx, int row, int col) {
  // Rows and columns count from 1. Each pixel gives one letter, 'a' plus its colour, so colour 1
  // reads as 'b' and a cell 16 pixels high gives 8 * 16 = 128 letters.
  std::string pixels;
  const int h = ctx.display.charHeight;
  for (int y = (row - 1) * h; y < row * h; ++y)
    for (int x = (col - 1) * 8; x < col * 8; ++x)
      pixels += static_cast<char>('a' + GetPixel(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y)));
  return pixels;
}

// A notes window of 5 rows by 20 columns at row 3, column 11, wrapping
// after column 19, driven one key a call as the form engine drives it.
class NotesEditorTest : public ::testing::Test {
 protected:
  // Replaces the lines and the record, so one test can start several times, but the screen and
  // ctx.notes carry over. The cursor must be located before the call, because the editor takes the
  // window's corner from it. A wrapWidth of 0 turns wrapping off.
  void Start(NoteLines start, int16_t wrapWidth = 19) {
    lines = std::move(start);
    rec = NoteRec{};
    rec.Rows = 5;
    rec.Width = 20;
    rec.WrapWidth = wrapWidth;
    rec.TabWidth = 8;
    rec.Colors = kWhiteOnBlue;
    LocateCursor(ctx, 3, 11);
    action = 1;
    key.clear();
    NotesEditor(ctx, lines, key, action, rec);
  }
  // One call processing this key; the next waiting key comes back in key.
  void Press(std::string_view name) {
    key = Key(name);
    // A key name that gives no bytes would turn the press into a call without a key, so it fails
    // here. The assertion leaves only Press; the test itself goes on.
    ASSERT_FALSE(key.empty()) << name;
    NotesEditor(ctx, lines, key, action, rec);
  }
  void Type(std::string_view text) {
    for (char c : text) {
      key = std::string(1, c);
      NotesEditor(ctx, lines, key, action, rec);
    }
  }
  void At(int line, int col) {
    rec.CurLine = static_cast<int16_t>(line);
    rec.CurCol = static_cast<int16_t>(col);
  }
  Strings Text() const { return Used(lines, rec.LastLine); }
  test::ControlsScreen ctx{video_mode::Vga, false};
  NoteLines lines;
  NoteRec rec;
  std::string key;
  int16_t action = 1;
};

TEST_F(NotesEditorTest, StartWrapsTheTextAndShowsItInTheWindow) {
  // A first paragraph, two marks, a second paragraph and a mark.
  Start(
      Lines({"The quick brown fox jumps over the lazy dog." + kMark + kMark + "A second one." + kMark}, 60));
  // The first two lines are 19 characters each, exactly the wrap width, so the blank at each break
  // is not counted. The first mark ends "dog." and the second makes the empty line.
  EXPECT_EQ(Text(), (Strings{"The quick brown fox", "jumps over the lazy", "dog.", "", "A second one."}));
  EXPECT_EQ(action, 3);
  EXPECT_EQ(rec.BoxRow, 3);
  EXPECT_EQ(rec.BoxCol, 11);
  EXPECT_EQ(rec.InsertFlag, -1);
  EXPECT_EQ(rec.Status, note_status::Done);
  // Row 3, column 11 shows "T" in white on blue; row 6 (the empty line) is blue.
  EXPECT_EQ(GetPixel(ctx, 80, 32), 1);
  test::ControlsScreen other{video_mode::Vga, false};
  DrawText(other, 1, 1, "T", kWhiteOnBlue);
  EXPECT_EQ(CellPixels(ctx, 3, 11), CellPixels(other, 1, 1));
  EXPECT_EQ(CellPixels(ctx, 6, 11), std::string(128, 'b'));
}

TEST_F(NotesEditorTest, TypingInsertsAndWrapsTheWordOn) {
  Start(Lines({"aaaa bbbb cccc dddd"}, 60));
  At(1, 1);
  Type("xy ");
  // With "xy " in front the text is 22 characters long, so "dddd" moves down and leaves 17.
  EXPECT_EQ(Text(), (Strings{"xy aaaa bbbb cccc", "dddd"}));
  EXPECT_EQ(rec.CurCol, 4);
  EXPECT_EQ(rec.Changed, -1);
  // Overwrite: Ins toggles, the cursor line shrinks to two rows.
  Press("Ins");
  // InsertFlag is -1 while typing inserts and 1 while it overwrites.
  EXPECT_EQ(rec.InsertFlag, 1);
  EXPECT_EQ(ctx.notes.cursor.height, 2);
  Type("ZZ");
  EXPECT_EQ(Text(), (Strings{"xy ZZaa bbbb cccc", "dddd"}));
}

TEST_F(NotesEditorTest, BackspaceAtTheStartJoinsWithTheBlanksTheEndAsks) {
  struct Case {
    std::string above;
    int16_t col;
  };
  // The joined word starts after two blanks behind a full stop (4 + 2 + 1 = 7), after one behind a
  // comma (6 + 1 + 1 = 8), and directly behind a text that already ends in a blank (6 + 1 = 7).
  for (const Case& c : {Case{"end.", 7}, {"comma,", 8}, {"blank ", 7}}) {
    Start(Lines({c.above, " next"}, 60));
    rec.LastLine = 2;
    At(2, 2);
    Press("Backspace");
    At(2, 1);
    // Sets the line again without its leading blank, so the second Backspace starts from column 1
    // of known text.
    lines[2] = "next";
    Press("Backspace");
    EXPECT_EQ(rec.CurLine, 1) << c.above;
    EXPECT_EQ(rec.CurCol, c.col) << c.above;
    EXPECT_EQ(lines[1].substr(static_cast<size_t>(c.col - 1)), "next") << c.above;
    // End puts the cursor past the text with room for the blanks a word needs.
    Start(Lines({c.above}, 60));
    Press("End");
    EXPECT_EQ(rec.CurCol, c.col) << c.above;
  }
}

TEST_F(NotesEditorTest, DeleteAtTheEndJoinsTheNextLineAndOverwriteEnterOnlyMoves) {
  Start(Lines({"first", " second part"}, 60));
  // Column 7 lies one blank past the five letters. The next line brings a leading blank of its
  // own, yet the joined text must hold only one.
  At(1, 7);
  Press("Del");
  EXPECT_EQ(Text(), (Strings{"first second part"}));
  EXPECT_EQ(ctx.notes.deletedLine, "");  // the joined line was the last one: not kept
  Press("Ins");
  At(1, 7);
  Press("Enter");
  EXPECT_EQ(Text(), (Strings{"first second part"}));
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 1);
}

TEST_F(NotesEditorTest, ATabPastTheWrapWidthIsIgnored) {
  // With a tab width of 8 the stops are columns 1, 9, 17 and 25. From column 2 the tab inserts
  // seven blanks to reach column 9.
  Start(Lines({"abc"}, 60));
  At(1, 17);
  Press("Tab");  // the next stop, 25, lies past column 19
  EXPECT_EQ(rec.CurCol, 17);
  At(1, 2);
  Press("Tab");
  EXPECT_EQ(lines[1], "a       bc");
  EXPECT_EQ(rec.CurCol, 9);
}

TEST_F(NotesEditorTest, HomeTogglesBetweenTheTextAndColumnOne) {
  Start(Lines({"    indented"}, 60));
  // The text starts at column 5 behind four blanks. From inside the text Home goes there first,
  // and only a second press goes to column 1.
  At(1, 8);
  Press("Home");
  EXPECT_EQ(rec.CurCol, 5);
  Press("Home");
  EXPECT_EQ(rec.CurCol, 1);
  Press("Home");
  EXPECT_EQ(rec.CurCol, 5);
}

TEST_F(NotesEditorTest, TabStopsForwardAndBack) {
  Start(Lines({}), 0);
  struct Case {
    std::string_view key;
    int16_t from, to;
  };
  // Shift+Tab on a stop goes to the one before it (9 to 1); between stops it goes to the nearest
  // on the left (12 to 9).
  for (const Case& c : {Case{"Tab", 1, 9}, {"Tab", 9, 17}, {"Shift+Tab", 9, 1}, {"Shift+Tab", 12, 9}}) {
    At(1, c.from);
    Press(c.key);
    EXPECT_EQ(rec.CurCol, c.to) << c.key << " from " << c.from;
  }
}

TEST_F(NotesEditorTest, EnterSplitsAtTheCursorKeepingTheIndent) {
  Start(Lines({"    abcdefghij", " next"}, 60));
  // Column 10 holds the "f". The new line repeats the four blanks of the indent, so the cursor
  // lands on column 5, at the first character moved down.
  At(1, 10);
  Press("Enter");
  EXPECT_EQ(Text(), (Strings{"    abcde", "    fghij", " next"}));
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 5);
  EXPECT_EQ(rec.LastLine, 3);
}

TEST_F(NotesEditorTest, DeletedLineComesBackWithShiftIns) {
  Start(Lines({"one", "two", "three"}), 0);
  At(2, 1);
  Press("Ctrl+Y");
  EXPECT_EQ(Text(), (Strings{"one", "three"}));
  // Key only returns the key's bytes and cannot touch ctx, so the held Shift is reported
  // separately around the presses.
  ShiftChanged(ctx, true);
  Press("Shift+Ins");
  // Inserting leaves the kept line in place, so a second press inserts it again.
  Press("Shift+Ins");
  ShiftChanged(ctx, false);
  EXPECT_EQ(Text(), (Strings{"one", "two", "two", "three"}));
  // The last line is emptied without being kept: the earlier one comes back.
  At(4, 1);
  Press("Ctrl+Y");
  EXPECT_EQ(Text(), (Strings{"one", "two", "two"}));
  ShiftChanged(ctx, true);
  Press("Shift+Ins");
  EXPECT_EQ(Text(), (Strings{"one", "two", "two", "two"}));
}

TEST_F(NotesEditorTest, CtrlNInsertsAnEmptyLineAndCtrlPTypesAMark) {
  Start(Lines({"first", "second"}), 0);
  At(2, 1);
  Press("Ctrl+N");
  EXPECT_EQ(Text(), (Strings{"first", "", "second"}));
  // This start wraps at 19, unlike the one before it, because the mark takes effect in the wrap.
  Start(Lines({"second"}));
  At(1, 4);
  // Ctrl+P and the mark take one call each. The mark goes in at column 4, between "sec" and "ond",
  // and the cursor follows it to the second line.
  Press("Ctrl+P");
  Type(kMark);
  // The mark breaks the line at its wrap.
  EXPECT_EQ(Text(), (Strings{"sec", "ond"}));
  EXPECT_EQ(rec.CurLine, 2);
}

TEST_F(NotesEditorTest, WordMovesStopOnWordsAndPastTheLastOne) {
  Start(Lines({"alpha beta", "gamma(delta)"}, 60));
  At(1, 1);
  Press("Ctrl+Right");
  EXPECT_EQ(rec.CurCol, 7);
  Press("Ctrl+Right");
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 1);
  // The "d" of "delta" is at column 7: the bracket separates words just as a blank does.
  Press("Ctrl+Right");
  EXPECT_EQ(rec.CurCol, 7);
  Press("Ctrl+Right");
  EXPECT_EQ(rec.CurCol, 13);  // just past the end of the last line
  Press("Ctrl+Left");
  EXPECT_EQ(rec.CurCol, 7);
  Press("Ctrl+Left");
  EXPECT_EQ(rec.CurCol, 1);
  Press("Ctrl+Left");
  EXPECT_EQ(rec.CurLine, 1);
  EXPECT_EQ(rec.CurCol, 7);
}

TEST_F(NotesEditorTest, LineAndPageMovesKeepTheCursorInTheWindow) {
  NoteLines text = Lines({});
  // The leading blank keeps each line a paragraph of its own; without it the wrap at 19 could put
  // two of these short lines on one.
  for (int k = 1; k <= 12; ++k) text[static_cast<size_t>(k)] = " line " + std::to_string(k);
  Start(text);
  struct Step {
    std::string_view key;
    int16_t line, col, firstLine;
  };
  const Step steps[] = {
      {"Ctrl+End", 5, 1, 1},   {"Ctrl+Home", 1, 1, 1}, {"PgDn", 6, 1, 6}, {"PgUp", 1, 1, 1},
      {"Ctrl+PgDn", 12, 9, 8}, {"Ctrl+PgUp", 1, 1, 1}, {"Down", 2, 1, 1}, {"Left", 1, 19, 1},
      {"Right", 2, 1, 1},      {"End", 2, 9, 1},       {"Up", 1, 9, 1},
  };
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(rec.CurLine, step.line) << step.key;
    EXPECT_EQ(rec.CurCol, step.col) << step.key;
    EXPECT_EQ(rec.FirstLine, step.firstLine) << step.key;
  }
  // The last pages: the window stops with the array's last line at its bottom.
  for (int i = 0; i < 10; ++i) Press("PgDn");
  EXPECT_EQ(rec.FirstLine, 40 - 5 + 1);
  EXPECT_EQ(rec.CurLine, 36);
}

TEST_F(NotesEditorTest, TypingStopsAtTheLongestLine) {
  Start(Lines({std::string(255, 'x')}), 0);
  // Column and length are limited separately. At column 256 the "a" is refused, while at column 1
  // the same 255 characters still take one more; the "b" then meets a line of 256 and is refused.
  At(1, 256);
  Type("a");
  EXPECT_EQ(lines[1], std::string(255, 'x'));
  At(1, 1);
  Type("ab");
  // 256 characters: nothing more goes in, and nothing is cut.
  EXPECT_EQ(lines[1], "a" + std::string(255, 'x'));
}

TEST_F(NotesEditorTest, AFullArrayRefusesANewLineAndKeepsEveryLine) {
  Start(Lines({"a", "b", "c"}, 3), 0);
  At(2, 1);
  Press("Ctrl+N");
  EXPECT_EQ(rec.Status, note_status::OutOfLines);
  EXPECT_EQ(Text(), (Strings{"a", "b", "c"}));
}

TEST_F(NotesEditorTest, LowMemoryRingsTheBellAfterACharacterKey) {
  Start(Lines({"a"}, 60));
  // One below the limit of 1280. Right leaves the status at Done, so only the character key
  // reports the shortage.
  ctx.freeMemory = 1279;
  Press("Right");
  EXPECT_EQ(rec.Status, note_status::Done);
  EXPECT_EQ(ctx.beeps, 0u);
  Type("b");
  EXPECT_EQ(rec.Status, note_status::LowMemory);
  EXPECT_EQ(ctx.beeps, 1u);
  EXPECT_EQ(lines[1], "ab");  // the key was still processed
  ctx.freeMemory = 1280;
  Type("c");
  EXPECT_EQ(rec.Status, note_status::Done);
}

TEST_F(NotesEditorTest, WithoutWrappingRightScrollsSidewaysUpTo255) {
  Start(Lines({std::string(300, 'w')}), 0);
  EXPECT_EQ(lines[1].size(), 300u);
  At(1, 250);
  // Ten presses from column 250 would reach 260, but the cursor stops at 255. The 20-column window
  // then starts at 255 - 20 + 1 = 236.
  for (int i = 0; i < 10; ++i) Press("Right");
  EXPECT_EQ(rec.CurCol, 255);
  EXPECT_EQ(rec.FirstCol, 236);
  EXPECT_EQ(rec.CurLine, 1);
}

TEST_F(NotesEditorTest, ArrowScrollsMoveThePixelsAsARedrawWouldDrawThem) {
  NoteLines text = Lines({});
  for (int k = 1; k <= 12; ++k)
    text[static_cast<size_t>(k)] = "line " + std::to_string(k) + " with some words in it";
  Start(text, 0);
  for (int i = 0; i < 6; ++i) Press("Down");
  for (int i = 0; i < 25; ++i) Press("Right");
  for (int i = 0; i < 5; ++i) Press("Up");
  for (int i = 0; i < 22; ++i) Press("Left");
  ASSERT_EQ(rec.FirstLine, 2);
  ASSERT_EQ(rec.FirstCol, 4);
  key.clear();
  action = 5;
  NotesEditor(ctx, lines, key, action, rec);  // the cursor off the screen
  // The same window drawn whole on a fresh screen.
  test::ControlsScreen fresh{video_mode::Vga, false};
  // A copy, so the fresh screen opens at the same first line and column while rec stays as it was.
  NoteRec same = rec;
  LocateCursor(fresh, 3, 11);
  int16_t draw = 1;
  NotesEditor(fresh, lines, key, draw, same);
  draw = 5;
  NotesEditor(fresh, lines, key, draw, same);
  for (int row = 3; row < 8; ++row)
    for (int col = 11; col < 31; ++col)
      ASSERT_EQ(CellPixels(ctx, row, col), CellPixels(fresh, row, col)) << row << "," << col;
}

TEST_F(NotesEditorTest, APressInTheWindowPlacesTheCursorAndKeepsTheKeyTyped) {
  test::AttachMouse(ctx);
  Start(Lines({"first line", "second line"}), 0);
  StuffKeys(ctx, "z");
  // The cell is the window's second line, fifth column: 4 - 3 + 1 and 15 - 11 + 1.
  MouseMovedTo(ctx, 14 * 8 + 3, 3 * 16 + 5);  // row 4, column 15
  MouseButtonChanged(ctx, button::Left, true);
  MouseButtonChanged(ctx, button::Left, false);
  key.clear();
  NotesEditor(ctx, lines, key, action, rec);
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 5);
  EXPECT_EQ(rec.Presses, 0);
  EXPECT_EQ(rec.ClickRow, 4);
  EXPECT_EQ(rec.ClickCol, 15);
  // The length is given because the string starts with a zero byte. This key stands for the click:
  // passed back in, it is marked Unhandled and the waiting "z" comes out.
  EXPECT_EQ(key, std::string("\0\3", 2));
  NotesEditor(ctx, lines, key, action, rec);
  EXPECT_EQ(rec.Unhandled, -1);
  EXPECT_EQ(key, "z");  // the key read with the click comes next
  NotesEditor(ctx, lines, key, action, rec);
  EXPECT_EQ(lines[2], "secoznd line");
}

TEST_F(NotesEditorTest, APressOutsideOnlyReportsWhereAndADragFollowsThePointer) {
  test::AttachMouse(ctx);
  Start(Lines({"text"}), 0);
  MouseMovedTo(ctx, 2 * 8, 20 * 16);  // row 21, column 3
  MouseButtonChanged(ctx, button::Left, true);
  key.clear();
  NotesEditor(ctx, lines, key, action, rec);
  // A press inside the window is used up and leaves Presses at 0; one outside stays counted for
  // the caller.
  EXPECT_EQ(rec.Presses, 1);
  EXPECT_EQ(rec.ClickRow, 21);
  EXPECT_EQ(rec.ClickCol, 3);
  EXPECT_EQ(rec.CurLine, 1);
  EXPECT_EQ(rec.CurCol, 1);
  EXPECT_TRUE(key.empty());
  // Held and moved: the position follows, no press is counted.
  MouseMovedTo(ctx, 30 * 8, 4 * 16);
  NotesEditor(ctx, lines, key, action, rec);
  EXPECT_EQ(rec.Presses, 0);
  EXPECT_EQ(rec.ClickRow, 5);
  EXPECT_EQ(rec.ClickCol, 31);
}

TEST_F(NotesEditorTest, TheModalRunEditsUntilEscape) {
  LocateCursor(ctx, 3, 11);
  lines = Lines({"notes"});
  // The record is filled by hand because Start would make an action 1 call. Column 6 is just past
  // "notes", so the stuffed text is appended.
  rec.Rows = 5;
  rec.Width = 20;
  rec.WrapWidth = 19;
  rec.Colors = kWhiteOnBlue;
  rec.CurCol = 6;
  StuffKeys(ctx, " more" + Key("Escape"));
  action = 0;
  NotesEditor(ctx, lines, key, action, rec);
  EXPECT_EQ(action, 0);
  EXPECT_EQ(lines[1], "notes more");
  EXPECT_EQ(ctx.notes.cursor.shown, 0);
}

TEST_F(NotesEditorTest, FinishTakesTheCursorOffAndForgetsTheDeletedLine) {
  Start(Lines({"a", "b"}), 0);
  Press("Ctrl+Y");
  key.clear();
  // Two calls without a key bring the bar onto the screen, which the finishing call needs: with no
  // bar shown, the checks that it was taken off would prove nothing.
  ctx.clock.ticks = 3;
  NotesEditor(ctx, lines, key, action, rec);
  ctx.clock.ticks = 4;
  NotesEditor(ctx, lines, key, action, rec);  // the tick count passed a multiple of 4
  ASSERT_EQ(ctx.notes.cursor.shown, -1);
  action = 5;
  NotesEditor(ctx, lines, key, action, rec);
  EXPECT_EQ(action, 1);
  EXPECT_EQ(ctx.notes.cursor.shown, 0);
  EXPECT_TRUE(ctx.notes.deletedLine.empty());
  // Ctrl+Y removed "a", so "b" is now in the first cell; any rest of the bar would make the pixels
  // differ.
  EXPECT_EQ(CellPixels(ctx, 3, 11), [] {
    test::ControlsScreen other(video_mode::Vga, false);
    DrawText(other, 1, 1, "b", kWhiteOnBlue);
    return CellPixels(other, 1, 1);
  }());
}

TEST_F(NotesEditorTest, ARecordLeftAtZerosStillEditsSafely) {
  lines = Lines({"abc"}, 3);
  rec = NoteRec{};
  rec.TabWidth = 0;
  rec.CurLine = 0;
  rec.CurCol = 0;
  action = 3;
  for (std::string_view name :
       {"x", "Tab", "Shift+Tab", "Backspace", "Del", "Enter", "Ctrl+Y", "End", "Ctrl+PgDn"})
    Press(name);
  EXPECT_GE(rec.CurLine, 1);
  EXPECT_GE(rec.CurCol, 1);
}

// Typed below the end of the text (after PgDn, or Down past it), a key goes
// on the line right after the text: no lines nobody typed come before it.
// Enter at the end of the text, overwriting, keeps the blank line it makes.
TEST_F(NotesEditorTest, TypingBelowTheTextGoesOnTheLineAfterIt) {
  Start(Lines({""}, 60));
  Press("PgDn");
  ASSERT_GT(rec.CurLine, 1);
  Type("abc");
  EXPECT_EQ(Text(), (Strings{"abc"}));
  EXPECT_EQ(rec.CurLine, 1);
  At(4, 1);
  Type("d");
  EXPECT_EQ(Text(), (Strings{"abc", "d"}));
  Press("Ins");  // overwrite
  At(2, 2);
  Press("Enter");
  Press("Enter");
  Type("e");
  EXPECT_EQ(Text(), (Strings{"abc", "d", "", "e"}));
}

// The stored text holds paragraphs: lines the wrap made are joined again
// (with the blanks the editor joins them with), lines begun by Enter, by a
// blank or after an empty line keep their marks, and so does a full line
// without a blank, whose end may have cut a word or a blank.
TEST(NotesText, StoresParagraphsNotTheWrap) {
  const std::string m = kMark;
  const struct {
    Strings lines;
    std::string stored;
  } cases[] = {
      {{"The quick brown fox", "jumps over the lazy", "dog."},
       "The quick brown fox jumps over the lazy dog." + m},
      {{"Ends a sentence.", "Then more"}, "Ends a sentence.  Then more" + m},
      {{"abc", "def"}, "abc" + m + "def" + m},  // "def" would have fitted: Enter put it there
      {{"one two three four", "", "five"}, "one two three four" + m + m + "five" + m},
      {{"one two three four", " five"}, "one two three four" + m + " five" + m},
      {{std::string(19, 'a'), "bbb"}, std::string(19, 'a') + m + "bbb" + m},
  };
  for (const auto& c : cases) {
    NoteLines lines{""};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(NoteLinesText(lines, static_cast<int16_t>(c.lines.size()), 19), c.stored) << c.lines[0];
  }
}

// Texts stored by the editor come back as the same lines and the same text.
TEST(NotesText, SurvivesEditingStoringAndLoading) {
  const std::string mark(1, kParagraphMark);
  for (const std::string& text :
       std::vector<std::string>{std::string(), "One paragraph of several words that wraps over a few lines.",
                                "First." + mark + mark + "Second paragraph, longer than one line." + mark,
                                "abc" + mark + mark + mark, std::string(19, 'a') + " " + std::string(19, 'b'),
                                std::string(45, 'x'), "  Indented" + mark + "  and again" + mark}) {
    test::ControlsScreen ctx(video_mode::Vga, false);
    auto load = [&ctx](const std::string& stored, NoteRec& rec) {
      NoteLines lines = NoteLinesFor(ctx, stored, 19);
      rec = NoteRec{};
      rec.Rows = 5;
      rec.Width = 20;
      rec.WrapWidth = 19;
      std::string key;
      int16_t action = 1;
      LocateCursor(ctx, 3, 11);
      NotesEditor(ctx, lines, key, action, rec);
      action = 5;
      NotesEditor(ctx, lines, key, action, rec);
      return lines;
    };
    NoteRec rec;
    NoteLines once = load(text, rec);
    const std::string stored = NoteLinesText(once, rec.LastLine, rec.WrapWidth);
    NoteLines twice = load(stored, rec);
    EXPECT_EQ(twice, once) << text;
    EXPECT_EQ(NoteLinesText(twice, rec.LastLine, rec.WrapWidth), stored) << text;
    // Nothing but the line ends changed: the same characters in the same order.
    auto letters = [](std::string t) {
      std::erase_if(t, [](char c) { return c == ' ' || c == kParagraphMark; });
      return t;
    };
    EXPECT_EQ(letters(stored), letters(text)) << text;
  }
  const std::string paragraphs = "First." + mark + mark + "Second." + mark;
  test::ControlsScreen ctx{video_mode::Vga, false};
  NoteLines lines = NoteLinesFor(ctx, paragraphs, 19);
  NoteRec rec;
  rec.WrapWidth = 19;
  rec.Width = 20;
  rec.Rows = 5;
  std::string key;
  int16_t action = 1;
  NotesEditor(ctx, lines, key, action, rec);
  EXPECT_EQ(NoteLinesText(lines, rec.LastLine, rec.WrapWidth), paragraphs);
}

TEST(NotesText, TheLineCapacityFollowsTheFreeMemory) {
  test::ControlsScreen ctx{video_mode::Vga, false};
  EXPECT_GE(NoteLineCapacity(ctx, 0, 29), 25 * 100);  // a hundred pages by default
  ctx.freeMemory = 20000;
  // The text's own length counts towards the room: 9580 / 29 gives 330 whole lines.
  EXPECT_EQ(NoteLineCapacity(ctx, 580, 29), (9000 + 580) / 29);
  ctx.freeMemory = 0;
  EXPECT_EQ(NoteLineCapacity(ctx, 0, 29), 25);
  // Lines are numbered from 1, so the array has one entry more than the 25 lines granted even
  // without free memory.
  EXPECT_EQ(NoteLinesFor(ctx, "text", 29).size(), 26u);
}

}  // namespace
}  // namespace dvx
