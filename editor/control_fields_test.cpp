#include "editor/control_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/print_fields.h"
#include "calc/stored_forms.h"
#include "controls/dvedits_record.h"
#include "controls/scrollb_draw.h"
#include "device/draw.h"
#include "device/key_codes.h"
#include "editor/editor_test_support.h"

namespace dvx {
namespace {

using test::EditorForm;
using test::EditorScreen;
using test::FieldSpec;

const std::string kMark(1, kParagraphMark);

// A text field above, a notes field of 4 rows and 21 columns (wrapping at
// 20), and a text field below.
EditorForm NotesForm() {
  return EditorForm({{
      {.kind = kind::Text, .row = 2, .left = 10, .right = 14},
      {.kind = kind::Notes, .row = 4, .left = 10, .right = 30, .bottom = 7},
      {.kind = kind::Text, .row = 9, .left = 10, .right = 14},
  }});
}

// The notes field entered and its editor started.
void EnterNotes(EditorScreen& s) {
  s.Start();
  s.Press("Tab");
  s.Call();
  ASSERT_EQ(s.state.CurField, 2);
}

TEST(NotesField, EachKeyIsReportedInTheCallAfterTheOneThatReadIt) {
  EditorScreen s(NotesForm());
  EnterNotes(s);
  s.Call("a");
  EXPECT_EQ(s.state.KeyCode, 0);
  s.Call("b");
  EXPECT_EQ(s.state.KeyCode, 'a');
  s.Call();  // nothing new: the key held from the last call is reported
  EXPECT_EQ(s.state.KeyCode, 'b');
  s.Call();
  EXPECT_EQ(s.state.KeyCode, 0);
}

// The lines the wrap made of one paragraph are stored as that paragraph.
TEST(NotesField, LeavingRebuildsTheTextAsParagraphs) {
  EditorScreen s(NotesForm());
  s.state.InsertMode = -1;
  EnterNotes(s);
  for (char c : std::string("one two three four five")) {
    KeyTyped(s.ctx, CharacterStroke(static_cast<uint8_t>(c)));
    s.Call();
  }
  s.Call("Tab");
  EXPECT_EQ(s.state.KeyCode, key_code::Tab);
  EXPECT_EQ(s.state.PrevField, 2);
  EXPECT_EQ(s.state.CurField, 3);
  EXPECT_EQ(s.state.Changed, -1);
  EXPECT_EQ(s.state.FormChanged, -1);
  EXPECT_EQ(s.form.Text(2), "one two three four five" + kMark);
}

// Texts as the notes field writes them come back the same when the field
// was left untouched, and those the editor cannot rewrap differently also
// when a character was typed and taken back. (A line that does not start
// a paragraph, with a blank or after an empty line, is pulled up onto a
// line that was edited, as the editor wraps.)
TEST(NotesField, StoredTextsComeBackUnchanged) {
  struct Case {
    std::string text;
    bool survivesAnEdit;
  };
  const Case cases[] = {
      {"", true},
      {"one" + kMark, true},
      {"one" + kMark + "two" + kMark, false},
      {"a" + kMark + kMark + "b" + kMark, true},
      {"one" + kMark + " two" + kMark, true},
      {"exactly twenty chars" + kMark, true},
      {"abcdefghijklmnopqrstuvwxyz" + kMark, false},  // a word longer than the wrap width
      {"no mark at the end", false},
  };
  for (const auto& [text, survivesAnEdit] : cases) {
    for (bool edit : {false, true}) {
      if (edit && !survivesAnEdit) continue;
      EditorScreen s(NotesForm());
      s.state.InsertMode = -1;
      s.form.Text(2) = text;
      EnterNotes(s);
      if (edit) {
        s.Call("x");
        s.Call("Backspace");
        s.Call();
      }
      s.Call("Tab");
      EXPECT_EQ(s.state.CurField, 3);
      EXPECT_EQ(s.state.Changed, edit ? -1 : 0) << text;
      EXPECT_EQ(s.form.Text(2), text) << (edit ? "edited: " : "untouched: ") << text;
    }
  }
}

TEST(NotesField, UpOnTheFirstLineAndDownOnTheArraysLastLeave) {
  EditorScreen s(NotesForm());
  EnterNotes(s);
  // Each key a call of its own, then one with none: the editor takes two
  // lines at a time for an arrow it finds repeated in the buffer.
  for (const char* key : {"Down", "", "Up", ""}) s.Call(key);
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_EQ(s.ctx.editor.controls.notes.rec.CurLine, 1);
  s.Call("Up");
  EXPECT_EQ(s.state.KeyCode, key_code::Up);
  EXPECT_EQ(s.state.CurField, 1);

  s.Settle();
  s.Press("Tab");
  s.Call();
  ASSERT_EQ(s.state.CurField, 2);
  NotesFieldState& notes = s.ctx.editor.controls.notes;
  notes.rec.CurLine = static_cast<int16_t>(Capacity(notes.lines) - 1);
  s.Call("Down");
  s.Call();
  EXPECT_EQ(s.state.CurField, 2) << "Down onto the last line stays";
  EXPECT_EQ(notes.rec.CurLine, Capacity(notes.lines));
  s.Call("Down");
  EXPECT_EQ(s.state.CurField, 3);
}

TEST(NotesField, InsOnTheWayIsTheInsertModeAfterIt) {
  EditorScreen s(NotesForm());
  s.state.InsertMode = 0;
  EnterNotes(s);
  s.Call("Ins");
  s.Call();
  s.Call("Tab");
  EXPECT_EQ(s.state.InsertMode, -1);
}

TEST(NotesField, APressOnAnotherFieldTakesTheFocusAndKeepsTheText) {
  EditorScreen s(NotesForm());
  s.state.InsertMode = -1;
  EnterNotes(s);
  s.Call("z");
  // The next key and a press on row 9 in one call: the editor read the key
  // but never acted on it, so it goes to the field the press chose.
  KeyTyped(s.ctx, CharacterStroke('q'));
  s.Click(8 * 10 + 4, test::kCell * 8 + 8);
  EXPECT_EQ(s.state.CurField, 3);
  EXPECT_EQ(s.form.Text(2), "z" + kMark);
  EXPECT_EQ(s.form.Text(3), "q    ");
}

// A 10-column box over a text of 30, with a text field before and after.
EditorForm ScrollTextForm() {
  EditorForm form({{
      {.kind = kind::Text, .row = 2, .left = 10, .right = 14},
      {.kind = kind::ScrollText, .row = 4, .left = 10, .right = 19},
      {.kind = kind::Text, .row = 6, .left = 10, .right = 14},
  }});
  form.fields[2].DataLen = 30;
  form.fields[2].Bottom = 1;
  form.fields[3].DataPos = static_cast<int16_t>(form.fields[2].DataPos + 30);
  form.fields[0].RecordLength() = static_cast<int16_t>(form.fields[3].DataPos + 4);
  return form;
}

void EnterScrollText(EditorScreen& s) {
  s.Start();
  s.Press("Tab");
  ASSERT_EQ(s.state.CurField, 2);
}

TEST(ScrollTextField, TheTextScrollsInTheBoxAndTheFieldKeepsWhereTheWindowWas) {
  EditorScreen s(ScrollTextForm());
  s.state.InsertMode = -1;
  EnterScrollText(s);
  const std::string typed = "abcdefghijklmnop";
  for (char c : typed) s.Call(std::string(1, c));
  s.Call("Tab");
  EXPECT_EQ(s.state.CurField, 3);
  EXPECT_EQ(s.state.Changed, -1);
  EXPECT_EQ(s.form.Text(2), typed + std::string(30 - typed.size(), ' '));
  EXPECT_EQ(s.form.fields[2].Bottom, 8) << "the window showed characters 8 to 17";
  EXPECT_EQ(s.form.values(0, column::Text).substr(5, 30), s.form.Text(2));
}

TEST(ScrollTextField, RightAtTheEndAndASecondLeftAtTheStartStepIntoTheNeighbours) {
  EditorScreen s(ScrollTextForm());
  EnterScrollText(s);
  for (int i = 0; i < 28; ++i) s.Call("Right");
  EXPECT_EQ(s.state.CurField, 2) << "the end of the text is in view but the cursor short of it";
  s.Call("Right");  // onto the last character, at the box's last column
  EXPECT_EQ(s.state.CurField, 3);
  EXPECT_EQ(s.state.PrevField, 2);

  s.Settle();
  s.Press("Shift+Tab");
  ASSERT_EQ(s.state.CurField, 2);
  s.Call("Home");  // the window was kept at the end
  s.Call("Left");
  EXPECT_EQ(s.state.CurField, 2);
  s.Call("Left");
  EXPECT_EQ(s.state.CurField, 1);
}

TEST(ScrollTextField, EscapeGivesBackTheTextAndKeepsTheFieldEditable) {
  EditorScreen s(ScrollTextForm());
  s.form.Text(2) = "kept";
  EnterScrollText(s);
  s.Call("x");
  s.Call("Escape");
  EXPECT_EQ(s.state.KeyCode, key_code::Escape);
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_EQ(s.form.Text(2).substr(0, 4), "kept");
  s.Call("y");  // the input has the field again
  s.Call("Tab");
  EXPECT_EQ(s.form.Text(2).substr(0, 4), "yept");
}

TEST(ScrollTextField, AQuickClickOnAnotherFieldTakesTheFocusWithTheText) {
  EditorScreen s(ScrollTextForm());
  EnterScrollText(s);
  s.Call("k");
  MouseMovedTo(s.ctx, 8 * 10 + 4, test::kCell * 5 + 8);  // row 6, column 11
  MouseButtonChanged(s.ctx, button::Left, true);
  MouseButtonChanged(s.ctx, button::Left, false);
  s.Call();
  EXPECT_EQ(s.state.CurField, 3);
  EXPECT_EQ(s.state.PrevField, 2);
  EXPECT_EQ(s.state.Changed, -1);
  EXPECT_EQ(s.form.Text(2).substr(0, 2), "k ");
}

// A horizontal bar from x 100 to 299 and a vertical one from y 200 to 399,
// both 1 to 10, after a text field; as the picture carries them.
EditorForm BarForm() {
  EditorForm form({{
      {.kind = kind::Text, .row = 2, .left = 10, .right = 14},
      {.kind = kind::HScrollBar,
       .row = 100,
       .left = 100,
       .right = 299,
       .minValue = 1,
       .maxValue = 10,
       .bottom = 116},
      {.kind = kind::VScrollBar,
       .row = 200,
       .left = 400,
       .right = 416,
       .minValue = 1,
       .maxValue = 10,
       .bottom = 399},
  }});
  for (int i : {2, 3}) {
    FieldDef& f = form.fields[static_cast<size_t>(i)];
    f.Attr = 1;
    f.LargeStep = 3;
    f.SmallStep = 1;
    f.ThumbPos = static_cast<int16_t>((i == 2 ? f.LeftCol : f.Row) + 16);
  }
  return form;
}

void DrawBars(EditorScreen& s) {
  FillBox(s.ctx, 0, 0, 639, 479, 7);
  for (int i : {2, 3}) {
    const FieldDef& f = s.form.fields[static_cast<size_t>(i)];
    const int16_t orientation = static_cast<int16_t>(
        (i == 2 ? bar_orientation::Horizontal : bar_orientation::Vertical) + bar_orientation::WithoutThumb);
    DrawScrollBar(s.ctx, f.LeftCol, f.Row, f.RightCol, f.Bottom, orientation, 15, 7, 8, 15);
  }
}

// The thumb's outline (colour 0) along the middle of each bar.
int ThumbAt(EditorScreen& s, int i) {
  const FieldDef& f = s.form.fields[static_cast<size_t>(i)];
  const bool h = f.Kind == kind::HScrollBar;
  const int across = h ? (f.Row + f.Bottom) / 2 : (f.LeftCol + f.RightCol) / 2;
  for (int a = (h ? f.LeftCol : f.Row) + 16; a < (h ? f.RightCol : f.Bottom) - 16; ++a) {
    const int16_t x = static_cast<int16_t>(h ? a : across), y = static_cast<int16_t>(h ? across : a);
    if (GetPixel(s.ctx, x, y) == 0) return a;
  }
  return -1;
}

TEST(ScrollBarField, PrintFieldsPutsTheThumbWhereTheValueIs) {
  struct Case {
    int16_t value;
    int thumb;  // from the start of the bar
  };
  // The travel is 299 - 100 - 49 = 150 pixels for 9 units.
  for (const Case c : {Case{1, 16}, Case{10, 16 + 150}, Case{4, 16 + 50}, Case{-5, 16}, Case{99, 16 + 150}}) {
    EditorScreen s(BarForm());
    DrawBars(s);
    for (int i : {2, 3}) s.form.fields[static_cast<size_t>(i)].Attr = c.value;
    int first = 2, last = 3;
    PrintFields(s.ctx, first, last, s.form.values, s.form.fields);
    EXPECT_EQ(ThumbAt(s, 2), 100 + c.thumb) << c.value;
    EXPECT_EQ(s.form.fields[2].ThumbPos, 100 + c.thumb);
    EXPECT_EQ(ThumbAt(s, 3), 200 + c.thumb) << c.value;
    EXPECT_EQ(s.form.fields[3].ThumbPos, 200 + c.thumb);
  }
}

TEST(ScrollBarField, TheKeysMoveTheValueAndLeavingStoresIt) {
  EditorScreen s(BarForm());
  DrawBars(s);
  s.Start();
  s.Press("Tab");
  ASSERT_EQ(s.state.CurField, 2);
  s.Call("Right");
  s.Call("PgDn");
  s.Call("Up");     // not this bar's key: nothing
  s.Call("Enter");  // nor a leaving key
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_EQ(s.form.fields[2].Attr, 5);
  s.Call("Tab");
  EXPECT_EQ(s.state.CurField, 3);
  EXPECT_EQ(s.state.Changed, -1);
  EXPECT_EQ(s.form.Text(2).substr(0, 1), "5");
  EXPECT_EQ(StoredInteger(s.form.values, s.form.fields[2]), 5);
  EXPECT_EQ(ThumbAt(s, 2), s.form.fields[2].ThumbPos);

  s.Settle();
  s.Call("Down");  // the vertical bar's own key
  s.Call("Up");
  s.Call("Tab");
  EXPECT_EQ(s.state.Changed, 0) << "back where it started";
}

TEST(ScrollBarField, APressOutsideThatHitsNothingLeavesItsKeysToTheBar) {
  EditorScreen s(BarForm());
  DrawBars(s);
  s.Start();
  s.Press("Tab");
  KeyTyped(s.ctx, FindKeyByName("Right")->Stroke());  // with the press: kept for after it
  s.Click(500, 460);
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_EQ(s.form.fields[2].Attr, 2);
  EXPECT_EQ(s.ctx.editor.mode, EditMode::Plain);
  s.Call("End");
  s.Call("Up");  // no field above: the bar keeps it
  s.Call("Left");
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_EQ(s.form.fields[2].Attr, 9);
  s.Call("Shift+Tab");
  EXPECT_EQ(s.state.CurField, 1);
  EXPECT_EQ(s.state.Changed, -1);
}

TEST(ScrollBarField, AClickLetGoBeforeTheCallSawItStepsTheArrow) {
  EditorScreen s(BarForm());
  DrawBars(s);
  s.Start();
  s.Press("Tab");
  MouseMovedTo(s.ctx, 290, 108);  // the end arrow
  MouseButtonChanged(s.ctx, button::Left, true);
  MouseButtonChanged(s.ctx, button::Left, false);
  MouseMovedTo(s.ctx, 500, 460);
  s.Call();
  s.Call();
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_EQ(s.form.fields[2].Attr, 2);
}

TEST(ScrollBarField, DraggingTheThumbSetsTheValue) {
  EditorScreen s(BarForm());
  DrawBars(s);
  s.Start();
  s.Press("Tab");
  MouseMovedTo(s.ctx, 100 + 16 + 8, 108);
  MouseButtonChanged(s.ctx, button::Left, true);
  s.Call();
  MouseMovedTo(s.ctx, 100 + 16 + 8 + 150, 108);
  s.Call();
  MouseButtonChanged(s.ctx, button::Left, false);
  s.Call();
  EXPECT_EQ(s.form.fields[2].Attr, 10);
  EXPECT_EQ(s.form.fields[2].ThumbPos, 100 + 16 + 150);
}

}  // namespace
}  // namespace dvx
