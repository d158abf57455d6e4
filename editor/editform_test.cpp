#include "editor/editform.h"

#include <gtest/gtest.h>

#include "calc/stored_forms.h"
#include "device/key_codes.h"
#include "editor/editor_test_support.h"
#include "editor/field_messages.h"

namespace dvx {
namespace {

using test::EditorForm;
using test::EditorScreen;
using test::FieldSpec;

constexpr double kMost = 1e9;

// Each field is five columns wide (10 to 14), but the integer is stored in two bytes. The record
// therefore holds field 1 at offset 0, field 2 at 5 and field 3 at 7, which is where the tests
// look for stored text.
EditorForm ThreeFields() {
  return EditorForm({{
      {.kind = kind::Text, .row = 2, .left = 10, .right = 14},
      {.kind = kind::Integer, .row = 4, .left = 10, .right = 14, .minValue = 0, .maxValue = 100},
      {.kind = kind::Text, .row = 6, .left = 10, .right = 14},
  }});
}

TEST(EditForm, StartEntersTheFirstFieldAndPreparesEveryText) {
  EditorScreen s(ThreeFields());
  // With no current field given, starting the form has to choose one.
  s.state.CurField = 0;
  s.Start();
  EXPECT_EQ(s.action, 3);
  EXPECT_EQ(s.state.CurField, 1);
  EXPECT_EQ(s.state.PrevField, 1);
  EXPECT_EQ(s.state.CursorPos, 1);
  EXPECT_EQ(s.form.Text(2), "     ");  // padded to the field's width
  EXPECT_EQ(s.form.values(0, column::Text).size(), 5u + 2u + 5u);
}

// Four characters leave the cursor on the fifth and last position, so the focus stays; the fifth
// fills the field and moves it. Call is used instead of Type because settling would enter field 2
// and PrevField would no longer be 1.
TEST(EditForm, TypingTheLastCharacterMovesOnInTheSameCall) {
  EditorScreen s(ThreeFields());
  s.Start();
  for (char c : std::string("abcd")) {
    KeyTyped(s.ctx, CharacterStroke(static_cast<uint8_t>(c)));
    s.Call();
  }
  EXPECT_EQ(s.state.CurField, 1);
  KeyTyped(s.ctx, CharacterStroke('e'));
  s.Call();
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_EQ(s.state.PrevField, 1);
  EXPECT_EQ(s.state.Changed, -1);
  EXPECT_EQ(s.state.FormChanged, -1);
  EXPECT_EQ(s.form.values(0, column::Text).substr(0, 5), "abcde");
}

// A refused key is handed to the host in KeyCode, while the cursor and the text stay as they were.
TEST(EditForm, ALetterInAnIntegerFieldIsReportedAndNotInserted) {
  EditorScreen s(ThreeFields());
  s.Start();
  s.Press("Tab");
  s.Call("x");
  EXPECT_EQ(s.state.KeyCode, 'x');
  EXPECT_EQ(s.state.CursorPos, 1);
  EXPECT_EQ(s.form.Text(2), "     ");
}

// On entry the first digit replaces the whole number, so 7 over 42 gives a lone 7 at the left.
// Leaving the field aligns it to the right. On the second visit the Right key cancels the clearing
// and puts the cursor on position 2, so the 5 is typed there and the 7 survives.
TEST(EditForm, TheFirstKeyClearsANumberButNotAfterAMove) {
  EditorScreen s(ThreeFields());
  s.form.Text(2) = "   42";
  s.Start();
  s.Press("Tab");
  s.Type("7");
  EXPECT_EQ(s.form.Text(2), "7    ");
  s.Press("Shift+Tab");
  s.Press("Tab");
  const std::string stored = s.form.Text(2);
  ASSERT_EQ(stored, "    7");
  s.Press("Right");
  s.Type("5");
  EXPECT_EQ(s.form.Text(2), " 5  7");
}

TEST(EditForm, AValueOutOfRangeKeepsTheFocusAndShowsWhy) {
  EditorScreen s(ThreeFields());
  s.Start();
  s.Press("Tab");
  s.Type("150");
  s.Call("Tab");
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_EQ(s.state.KeyCode, 0);
  EXPECT_EQ(s.ctx.beeps, 1u);
  EXPECT_EQ(s.form.Text(2), "     ");  // the text it had on entry
  // The refusal quotes the text as typed, still padded to the field's five columns, although the
  // field itself has already gone back to its earlier text.
  EXPECT_EQ(s.ctx.editor.messageText, "Value out of range!  \xC4\xC4\xC4\x10(150  )\r 0 ..  100");
  EXPECT_TRUE(s.ctx.message.shown);
  s.Type("99");
  s.Press("Tab");
  EXPECT_EQ(s.state.CurField, 3);
  EXPECT_FALSE(s.ctx.message.shown);
  EXPECT_EQ(StoredInteger(s.form.values, s.form.fields[2]), 99);
}

// PrevField 0 marks the field as not yet entered, so the next call enters it again even though
// CurField is the same. The Settle between the two halves completes that entry before the next
// key.
TEST(EditForm, MovesPastEitherEndOfTheLastPageEnterTheEndFieldAfresh) {
  EditorScreen s(ThreeFields());
  s.Start();
  s.Call("Shift+Tab");
  EXPECT_EQ(s.state.CurField, 1);
  EXPECT_EQ(s.state.PrevField, 0);
  s.Settle();
  s.Press("Ctrl+End");
  s.Call("Tab");
  EXPECT_EQ(s.state.CurField, 3);
  EXPECT_EQ(s.state.PrevField, 0);
}

// Headers count as entries: page one is header 0 with fields 1 and 2, page two is header 3 with
// fields 4 and 5. PageStart is the header's index. Going back with Shift+Tab lands on the earlier
// page's last field, 2.
TEST(EditForm, PagesChangeWithPgDnAndPgUp) {
  EditorScreen s(EditorForm({
      {{.row = 2}, {.row = 3}},
      {{.row = 2}, {.row = 3}},
  }));
  s.Start();
  s.Call("PgDn");
  EXPECT_EQ(s.action, 1);
  EXPECT_EQ(s.state.PageStart, 3);
  EXPECT_EQ(s.state.CurField, 4);
  s.Settle();
  s.Call("Shift+Tab");
  EXPECT_EQ(s.state.PageStart, 0);
  EXPECT_EQ(s.state.CurField, 2);
  s.Settle();
  // No page before the first: PgUp enters its first field afresh.
  s.Call("PgUp");
  EXPECT_EQ(s.state.PageStart, 0);
  EXPECT_EQ(s.state.CurField, 1);
  EXPECT_EQ(s.state.PrevField, 0);
}

// Both fields of the second page are no-stop, so the focus rests on field 3 but typing does not
// reach its text; PgUp still works from there.
TEST(EditForm, APageWhereNothingStopsRestsOnItsFirstFieldAndCanBeLeft) {
  EditorScreen s(EditorForm({
      {{.row = 2}},
      {{.row = 2, .skip = -1}, {.row = 3, .skip = -1}},
  }));
  s.Start();
  s.Press("Tab");
  EXPECT_EQ(s.state.PageStart, 2);
  EXPECT_EQ(s.state.CurField, 3);
  s.Call("a");
  EXPECT_EQ(s.state.KeyCode, 'a');
  EXPECT_EQ(s.form.Text(3), std::string(10, ' '));
  s.Press("PgUp");
  EXPECT_EQ(s.state.PageStart, 0);
  EXPECT_EQ(s.state.CurField, 1);
}

TEST(EditForm, HelpShowsOnceAndGoesWhenTheFieldIsLeft) {
  EditorScreen s(ThreeFields());
  s.form.values(1, column::Help) = "Type a name";
  s.Start();
  s.Press("F1");
  EXPECT_TRUE(s.ctx.message.shown);
  EXPECT_EQ(s.ctx.editor.messageText, "Type a name");
  EXPECT_EQ(s.ctx.editor.messageRow, 4);
  s.Press("F1");
  EXPECT_TRUE(s.ctx.message.shown);
  s.Press("Tab");
  EXPECT_FALSE(s.ctx.message.shown);
  s.Press("F1");
  EXPECT_EQ(s.ctx.editor.messageText, kNoHelp);
}

TEST(EditForm, APressOnTheCurrentFieldPlacesTheCursorAndKeepsTheNumber) {
  EditorScreen s(ThreeFields());
  s.form.Text(2) = "   42";
  s.Start();
  s.Press("Tab");
  // Pixel 99 over a width of 8 is column 13, and pixel 53 over a height of 16 is row 4. The field
  // starts at column 10, so the cursor goes to position 4. The press also ends the clearing by the
  // first key: the 5 replaces only the 4 of 42.
  s.Click(8 * 12 + 3, test::kCell * 3 + 5);  // row 4, column 13
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_EQ(s.state.CursorPos, 4);
  s.Type("5");
  EXPECT_EQ(s.form.Text(2), "   52");
}

TEST(EditForm, APressOnAnotherFieldMovesThereAndOneOutsideCommits) {
  EditorScreen s(ThreeFields());
  s.Start();
  s.Type("ab");
  s.Click(8 * 10, test::kCell * 5 + 2);  // row 6, column 11
  EXPECT_EQ(s.state.CurField, 3);
  EXPECT_EQ(s.form.values(0, column::Text).substr(0, 5), "ab   ");
  s.Type("z");
  // This point lies on no field, so CurField stays 3, yet the typed text is stored as if the field
  // had been left.
  s.Click(600, 400);
  EXPECT_EQ(s.state.CurField, 3);
  EXPECT_EQ(s.form.values(0, column::Text).substr(7, 5), "z    ");
}

// Space swaps Y and N without moving. A letter that is neither choice is only reported, and a
// lower-case y is taken as Y and moves on.
TEST(EditForm, TwoChoiceSpaceSwitchesInPlaceAndALetterMovesOn) {
  EditorScreen s(EditorForm({{
      {.kind = kind::TwoState, .row = 2, .left = 10, .right = 10, .formatText = "Y/N"},
      {.row = 4},
  }}));
  s.form.Text(1) = "Y";
  s.Start();
  s.Type(" ");
  EXPECT_EQ(s.form.Text(1), "N");
  EXPECT_EQ(s.state.CurField, 1);
  EXPECT_EQ(s.state.CursorPos, 1);
  s.Call("x");
  EXPECT_EQ(s.state.KeyCode, 'x');
  s.Type("y");
  EXPECT_EQ(s.form.Text(1), "Y");
  EXPECT_EQ(s.state.CurField, 2);
}

// Positions 3 and 6 are separators, and 7 and 8 hold the century. Typing at 5 jumps over 6, 7 and
// 8 to 9, but Left does step into the century, going 9, 8, 7 and then over the separator to 5.
TEST(EditForm, ADateFieldPassesItsSeparatorsAndTheCentury) {
  EditorScreen s(EditorForm({{{.kind = kind::Date, .row = 2, .left = 10, .right = 19, .minValue = -kMost}}}));
  s.form.Text(1) = "12-25-1990";
  s.Start();
  s.Press("Right");
  s.Press("Right");
  EXPECT_EQ(s.state.CursorPos, 4);
  s.Press("Right");
  s.Type("3");
  EXPECT_EQ(s.form.Text(1), "12-23-1990");
  EXPECT_EQ(s.state.CursorPos, 9);
  s.Press("Left");
  EXPECT_EQ(s.state.CursorPos, 8);
  s.Press("Left");
  s.Press("Left");
  EXPECT_EQ(s.state.CursorPos, 5);
}

TEST(EditForm, APhoneFieldStartsAtTwoAndInsertsInsideItsSegment) {
  EditorScreen s(EditorForm({{{.kind = kind::Phone, .row = 2, .left = 10, .right = 23}}}));
  s.form.Text(1) = "(123) 456-7890";
  s.state.InsertMode = -1;
  s.Start();
  EXPECT_EQ(s.state.CursorPos, 2);
  s.Press("End");
  s.Press("Home");
  EXPECT_EQ(s.state.CursorPos, 2);
  // Inserting pushes digits along only within the area code: 123 becomes 912, its 3 drops out, and
  // the digits after the bracket do not shift.
  s.Type("9");
  EXPECT_EQ(s.form.Text(1), "(912) 456-7890");
}

// The cursor starts on the first digit, after the "(": a move left from
// there passes the "(" to the field before, and never types over it, also
// when the key is read in the call that enters the phone field.
TEST(EditForm, LeftOrBackspaceOnAPhonesFirstDigitGoesToTheFieldBefore) {
  for (const char* key : {"Left", "Backspace"}) {
    SCOPED_TRACE(key);
    EditorScreen s(EditorForm(
        {{{.row = 2, .left = 10, .right = 14}, {.kind = kind::Phone, .row = 3, .left = 10, .right = 23}}}));
    s.form.Text(2) = "(123) 456-7890";
    s.Start();
    s.Call("Tab");
    ASSERT_EQ(s.state.PrevField, 1);  // the phone field is entered by the next call
    s.Press(key);
    EXPECT_EQ(s.state.CurField, 1);
    s.Type("5");
    EXPECT_EQ(s.form.Text(2), "(123) 456-7890");
  }
}

TEST(EditForm, BackspaceAndDeleteByModeAndInsToggles) {
  EditorScreen s(EditorForm({{{.row = 2, .left = 10, .right = 14}}}));
  s.form.Text(1) = "abcde";
  s.Start();
  s.Press("End");
  s.Press("Left");
  EXPECT_EQ(s.state.CursorPos, 4);
  s.Press("Backspace");  // overwrite: the character before the cursor becomes a blank
  EXPECT_EQ(s.form.Text(1), "ab de");
  EXPECT_EQ(s.ctx.editor.cursor.height, 2);
  s.Press("Ins");
  EXPECT_EQ(s.state.InsertMode, -1);
  EXPECT_EQ(s.ctx.editor.cursor.height, test::kCell);
  s.Press("Backspace");  // insert: the rest closes up
  EXPECT_EQ(s.form.Text(1), "a de ");
  s.Press("Del");
  EXPECT_EQ(s.form.Text(1), "ade  ");
  EXPECT_EQ(s.state.Changed, -1);
  s.Press("Home");
  s.Call("Backspace");  // before the first character: the field before (none here)
  EXPECT_EQ(s.form.Text(1), "ade  ");
}

TEST(EditForm, UpFromAPagesFirstFieldGoesToThePreviousPagesLast) {
  EditorScreen s(EditorForm({
      {{.row = 2}, {.row = 3}},
      {{.row = 2}, {.row = 3}},
  }));
  // Page and field are set before the start, which then opens the form on its second page.
  s.state.PageStart = 3;
  s.state.CurField = 4;
  s.Start();
  s.Call("Up");
  EXPECT_EQ(s.action, 1);
  EXPECT_EQ(s.state.PageStart, 0);
  EXPECT_EQ(s.state.CurField, 2);
}

TEST(EditForm, APressOnAPixelFieldCapturesTheMouseUntilTheRelease) {
  EditorScreen s(EditorForm({{
      {.row = 2},
      {.kind = kind::Box, .row = 100, .left = 100, .right = 120, .bottom = 120},
      {.kind = kind::Box, .row = 100, .left = 200, .right = 220, .skip = -1, .bottom = 120},
  }}));
  s.Start();
  MouseMovedTo(s.ctx, 110, 110);
  MouseButtonChanged(s.ctx, button::Left, true);
  s.Call();
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_TRUE(s.ctx.editor.mouseCaptured);
  // The press only chose the box; this second call enters it, and the capture lasts through both
  // until the button is released.
  s.Call();
  EXPECT_EQ(s.state.PrevField, 2);
  MouseButtonChanged(s.ctx, button::Left, false);
  s.Call();
  EXPECT_FALSE(s.ctx.editor.mouseCaptured);
  // A no-stop box takes nothing; the press outside every text field commits.
  s.Click(210, 110);
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_FALSE(s.ctx.editor.mouseCaptured);
}

TEST(EditForm, AChoiceFieldNoListNamesPassesItsKeyToTheNextField) {
  EditorScreen s(EditorForm({{
      {.kind = kind::Choice, .row = 2},
      {.row = 3},
  }}));
  s.ctx.choiceLists.Redim(2, 0);
  // The first entry of a list names the fields it serves, here 7 and 9, and its items follow.
  // Field 1 is not among them, so the q must not be lost but typed into field 2.
  s.ctx.choiceLists(0, 0) = "7, 9";
  s.ctx.choiceLists(1, 0) = "Red";
  s.Start();
  s.Type("q");
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_EQ(s.form.Text(2), "q" + std::string(9, ' '));
}

TEST(EditForm, ActionMinusTwoDrawsNothing) {
  EditorScreen s(ThreeFields());
  s.Start();
  // Read after the start, so the page's own drawing is already counted.
  const uint64_t revision = s.ctx.display.revision;
  s.action = -2;
  s.Call();
  EXPECT_EQ(s.action, -2);
  EXPECT_EQ(s.ctx.display.revision, revision);
}

}  // namespace
}  // namespace dvx
