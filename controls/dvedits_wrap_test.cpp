/*
 * Checks the wrapping code on plain line arrays, with no screen. The resulting texts sit in one
 * table: each WrapCase row gives the lines, a wrap width and an edit, and GivesTheLines runs that
 * edit on a new record and state, then compares the text, where it ends and the Status. WrapFrom,
 * PullFrom, TypeAt and All build the edits. What a row has no field for, such as a different
 * remembered width, the cursor's move or the line kept for undelete, has a test of its own below.
 */
#include "controls/dvedits_wrap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "controls/dvedits_test_support.h"

namespace dvx {
namespace {

using test::Lines;
using test::Used;
using Strings = std::vector<std::string>;

// A string rather than a char, so that + joins it to the literals in the table; adding a char to a
// literal would only move a pointer.
const std::string kMark(1, kParagraphMark);

// The empty piece has to be dealt with before the last character is looked at, since it has none.
TEST(JoinBlanks, DependOnHowThePieceEnds) {
  struct Case {
    std::string_view piece;
    int blanks;
  };
  for (const Case& c :
       {Case{"end.", 2}, {"what?", 2}, {"so!", 2}, {"a,", 1}, {"word", 1}, {"word ", 0}, {"", 0}})
    EXPECT_EQ(JoinBlanks(c.piece), c.blanks) << c.piece;
}

// One row: lines before, the wrap width, what is done, the lines after.
struct WrapCase {
  // Becomes the end of the test's name, so it must be unique in the table and made of letters and
  // digits, without blanks.
  const char* name;
  NoteLines lines;
  int16_t wrapWidth;
  std::function<void(NoteLines&, NoteRec&, NotesState&)> edit;
  // Must end with a non-empty line: its size is compared with LastUsed, which passes over empty
  // lines at the end.
  Strings expected;
  int16_t status = note_status::Done;
};

// The rows run as Table/Wrapping.GivesTheLines/ plus their name, apart from the plain Wrapping
// tests further down.
class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, GivesTheLines) {
  // A copy, because the edit changes the lines and the parameter is const.
  WrapCase c = GetParam();
  NoteRec rec;
  rec.WrapWidth = c.wrapWidth;
  rec.Width = 40;
  rec.Rows = 5;
  // Empty lines at the end of the input are not counted: TheArraysLastLineTakesATail gives two
  // lines but starts with LastLine 1.
  rec.LastLine = static_cast<int16_t>(test::LastUsed(c.lines));
  NotesState state;
  // Equal widths keep PullUp from judging the first line at another width than the row's.
  state.wrapWidth = c.wrapWidth;
  c.edit(c.lines, rec, state);
  EXPECT_EQ(Used(c.lines, rec.LastLine), c.expected);
  // Used stops at LastLine, so text left behind below it would show only here.
  EXPECT_EQ(test::LastUsed(c.lines), static_cast<int>(c.expected.size()));
  EXPECT_EQ(rec.Status, c.status);
}

auto WrapFrom(int k) {
  return [k](NoteLines& l, NoteRec& r, NotesState& s) { WrapLine(l, r, s, k); };
}
auto PullFrom(int k) {
  return [k](NoteLines& l, NoteRec& r, NotesState& s) { PullUp(l, r, s, k); };
}
// Puts c in front of the 1-based column col and wraps from that line on. The cursor is not
// advanced for the new character.
auto TypeAt(int line, int col, char c) {
  return [=](NoteLines& l, NoteRec& r, NotesState& s) {
    l[static_cast<size_t>(line)].insert(static_cast<size_t>(col - 1), 1, c);
    WrapLine(l, r, s, line);
  };
}
auto All() {
  return [](NoteLines& l, NoteRec& r, NotesState& s) { WrapAll(l, r, s); };
}

// At width 10 the last blank of "aaa bbb ccc ddd" at or before column 11 is at column 8, so the
// tail starts at column 9 and the head loses its trailing blank. PullUp's room is the width less
// the line and the joining blanks, plus 1. "aaa bb" gives 10 - 6 - 1 + 1 = 4, which takes "ccc";
// "aaa" gives 7, which would take "bb cc", two words, so nothing comes up. Rows that give Lines a
// capacity of 1 or 2 are about reaching the array's end.
INSTANTIATE_TEST_SUITE_P(
    Table, Wrapping,
    ::testing::Values(
        WrapCase{"SplitsAtTheLastBlankThatFits",
                 Lines({"aaa bbb ccc ddd"}),
                 10,
                 WrapFrom(1),
                 {"aaa bbb", "ccc ddd"}},
        WrapCase{"AWordLongerThanTheWidthIsCut",
                 Lines({"abcdefghijklmno"}),
                 10,
                 WrapFrom(1),
                 {"abcdefghij", "klmno"}},
        WrapCase{"BlanksAtTheSplitGo", Lines({"aaa bbb   ccc"}), 10, WrapFrom(1), {"aaa bbb", "ccc"}},
        WrapCase{"AMarkEndsALine", Lines({"ab" + kMark + "cd"}), 10, WrapFrom(1), {"ab", "cd"}},
        WrapCase{"TwoMarksLeaveAnEmptyLine",
                 Lines({"ab" + kMark + kMark + "cd"}),
                 10,
                 WrapFrom(1),
                 {"ab", "", "cd"}},
        WrapCase{"AMarkAtTheEndJustGoes", Lines({"ab" + kMark}), 10, WrapFrom(1), {"ab"}},
        // Typing pushes the last word into the paragraph's next line, which
        // pushes its own on; the empty line after gets a new line before it.
        WrapCase{"OverflowRunsDownTheParagraph",
                 Lines({"aaa bbb cc", "ddd eee ff", "", "x"}),
                 10,
                 TypeAt(1, 1, 'Z'),
                 {"Zaaa bbb", "cc ddd eee", "ff", "", "x"}},
        WrapCase{"AnIndentedLineIsNotJoined",
                 Lines({"aaa bbb cc", "  ddd"}),
                 10,
                 TypeAt(1, 1, 'Z'),
                 {"Zaaa bbb", "cc", "  ddd"}},
        WrapCase{"TheTailGoesInFrontOfTheNextLine",
                 Lines({"aaa bbb cc.", "ddd"}),
                 10,
                 WrapFrom(1),
                 {"aaa bbb", "cc.  ddd"}},
        WrapCase{"ExactlyOneWordFittingIsPulledUp",
                 Lines({"aaa bb", "ccc ddd eee"}),
                 10,
                 PullFrom(1),
                 {"aaa bb ccc", "ddd eee"}},
        WrapCase{"TwoWordsFittingPullNothingUp",
                 Lines({"aaa", "bb cc dd eeeeee"}),
                 10,
                 PullFrom(1),
                 {"aaa", "bb cc dd eeeeee"}},
        WrapCase{"BelowTheFirstLineAnythingThatFitsComesUp",
                 Lines({"aaa bbb cc", "d", "ee ff"}),
                 10,
                 PullFrom(1),
                 {"aaa bbb cc", "d ee ff"}},
        WrapCase{"ANewParagraphIsNotPulled", Lines({"aaa", " bbb"}), 10, PullFrom(1), {"aaa", " bbb"}},
        WrapCase{"WrapAllRunsOverEveryParagraph",
                 Lines({"one two three four five", "", "six seven eight nine"}),
                 10,
                 All(),
                 {"one two", "three four", "five", "", "six seven", "eight nine"}},
        // At the array's end nothing moves and nothing is lost, the mark
        // included, and the caller hears of it.
        WrapCase{"NoLineLeftKeepsTheText",
                 Lines({"aaa bbb", "ccc ddd eee fff"}, 2),
                 10,
                 WrapFrom(2),
                 {"aaa bbb", "ccc ddd eee fff"},
                 note_status::OutOfLines},
        WrapCase{"NoLineLeftKeepsTheMark",
                 Lines({"ab" + kMark + "cd"}, 1),
                 10,
                 WrapFrom(1),
                 {"ab" + kMark + "cd"},
                 note_status::OutOfLines},
        WrapCase{"ARunOfSplitsStopsWhereTheLinesEnd",
                 Lines({"aaa bbb ccc ddd eee"}, 2),
                 10,
                 WrapFrom(1),
                 {"aaa bbb", "ccc ddd eee"},
                 note_status::OutOfLines},
        WrapCase{"EveryMarkEndsALine",
                 Lines({"a" + kMark + "b" + kMark + " c" + kMark}),
                 10,
                 WrapFrom(1),
                 {"a", "b", " c"}},
        WrapCase{"TheArraysLastLineTakesATail",
                 Lines({"aaa bbb ccc", ""}, 2),
                 10,
                 WrapFrom(1),
                 {"aaa bbb", "ccc"}},
        WrapCase{"AFullArrayKeepsTheOverlongLine",
                 Lines({"aaa bbb cc", " x"}, 2),
                 10,
                 TypeAt(1, 1, 'Z'),
                 {"Zaaa bbb cc", " x"},
                 note_status::OutOfLines}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wrapping, AGrownWidthJudgesTheFirstPullAtTheOldWidth) {
  for (int16_t remembered : {10, 20}) {
    NoteLines lines = Lines({"aaa", "bbb ccc"});
    NoteRec rec;
    rec.WrapWidth = 20;
    rec.LastLine = 2;
    NotesState state;
    // At the old width 10 the room is 10 - 3 - 1 + 1 = 7. A piece must be shorter than the room to
    // go in whole, so "bbb ccc" with its 7 characters is cut to "bbb"; at 20 the room is 17 and
    // both words fit.
    state.wrapWidth = remembered;
    PullUp(lines, rec, state, 1);
    // Under the old width only "bbb" fitted, one word, so the whole line
    // that fits the new width comes up; at an unchanged width two words
    // pull nothing onto the first line.
    EXPECT_EQ(Used(lines, rec.LastLine),
              (remembered == 10 ? Strings{"aaa bbb ccc"} : Strings{"aaa", "bbb ccc"}));
  }
}

TEST(Wrapping, TheCursorFollowsTheMovedText) {
  NoteLines lines = Lines({"aaa bbb ccc"});
  NoteRec rec;
  rec.WrapWidth = 10;
  rec.Width = 10;
  rec.Rows = 1;
  rec.LastLine = 1;
  // On the last "c". The tail starts at column 9, so the cursor lands on 11 - 9 + 1 = 3 of the
  // next line.
  rec.CurCol = 11;
  NotesState state;
  WrapLine(lines, rec, state, 1);
  EXPECT_EQ(rec.CurLine, 2);
  EXPECT_EQ(rec.CurCol, 3);
  EXPECT_EQ(rec.FirstLine, 2);
  EXPECT_TRUE(state.redraw);
}

TEST(TextLines, InsertAndDeleteKeepEveryLine) {
  // Three lines in an array for four: the first insertion fills it, and the second has to be
  // refused before anything moves.
  NoteLines lines = Lines({"a", "b", "c"}, 4);
  NoteRec rec;
  rec.LastLine = 3;
  NotesState state;
  EXPECT_TRUE(InsertTextLine(lines, rec, 2, "new"));
  EXPECT_EQ(Used(lines, rec.LastLine), (Strings{"a", "new", "b", "c"}));
  EXPECT_FALSE(InsertTextLine(lines, rec, 1, "more"));
  EXPECT_EQ(rec.Status, note_status::OutOfLines);
  EXPECT_EQ(Used(lines, 4), (Strings{"a", "new", "b", "c"}));
  DeleteTextLine(lines, rec, state, 2);
  EXPECT_EQ(state.deletedLine, "new");
  // Reads one line past LastLine, which is now 3, to show that the place freed at the end was
  // cleared.
  EXPECT_EQ(Used(lines, 4), (Strings{"a", "b", "c", ""}));
  // The last line is emptied and not kept.
  DeleteTextLine(lines, rec, state, 3);
  EXPECT_EQ(state.deletedLine, "new");
  EXPECT_EQ(rec.LastLine, 2);
}

}  // namespace
}  // namespace dvx
