#include "editor/navigation.h"

#include <gtest/gtest.h>

#include "editor/control_fields.h"
#include "editor/editor_test_support.h"

namespace dvx {
namespace {

using test::EditorForm;
using test::FieldSpec;

// The state a move needs, over a form, with the cursor at position 1.
struct Mover {
  explicit Mover(EditorForm f, int16_t pageStart = 0) : form(std::move(f)) {
    state.PageStart = pageStart;
    editor.lastField = pageStart + form.fields[static_cast<size_t>(pageStart)].FieldCount();
    state.CursorPos = 1;
  }
  int From(int16_t field, void (*move)(Navigation&)) {
    state.CurField = field;
    editor.startCol = form.fields[static_cast<size_t>(field)].LeftCol;
    move(nav);
    return state.CurField;
  }
  EditorForm form;
  EditState state;
  EditorState editor;
  int16_t action = 3;
  Navigation nav{form.fields, state, editor, action, test::kCell};
};

// A page of two rows of two fields, a wide field below them, and one far
// right on a row of its own.
EditorForm Grid() {
  return EditorForm({{
      {.row = 2, .left = 10, .right = 19},  // 1
      {.row = 2, .left = 30, .right = 39},  // 2
      {.row = 4, .left = 10, .right = 19},  // 3
      {.row = 4, .left = 30, .right = 39},  // 4
      {.row = 6, .left = 5, .right = 45},   // 5
      {.row = 8, .left = 60, .right = 70},  // 6
  }});
}

TEST(UpDown, TheNearestRowThatCoversTheCursorsColumn) {
  Mover m(Grid());
  EXPECT_EQ(m.From(4, MoveUp), 2);
  EXPECT_EQ(m.From(3, MoveUp), 1);
  EXPECT_EQ(m.From(1, MoveDown), 3);
  EXPECT_EQ(m.From(2, MoveDown), 4);
  EXPECT_EQ(m.From(4, MoveDown), 5);
}

TEST(UpDown, WithoutACoveringFieldTheNearestRowAndItsLeftmostField) {
  Mover m(Grid());
  // Field 6 (columns 60..70) has nothing above it in its columns: the
  // nearest row above is row 6, where field 5 is the only one.
  EXPECT_EQ(m.From(6, MoveUp), 5);
  // Nothing above covers field 5's column 5: on row 4, field 3 is leftmost.
  EXPECT_EQ(m.From(5, MoveUp), 3);
  // Nothing below field 5 covers column 5: row 8, field 6.
  EXPECT_EQ(m.From(5, MoveDown), 6);
}

TEST(UpDown, TheEndsOfThePageGoPastIt) {
  Mover m(Grid());
  EXPECT_EQ(m.From(1, MoveUp), -1);   // PageStart - 1: the previous page
  EXPECT_EQ(m.From(6, MoveDown), 7);  // the last field + 1: the next page
}

TEST(UpDown, NoStopFieldsAndScrollBarsAreNoCandidates) {
  Mover m(EditorForm({{
      {.row = 2, .left = 10, .right = 19},
      {.row = 4, .left = 10, .right = 19, .skip = -1},
      {.kind = kind::HScrollBar, .row = 80, .left = 72, .right = 200, .bottom = 95},
      {.row = 8, .left = 10, .right = 19},
  }}));
  EXPECT_EQ(m.From(1, MoveDown), 4);
  EXPECT_EQ(m.From(4, MoveUp), 1);
}

TEST(UpDown, PixelPlacedFieldsAreConvertedToCells) {
  // A check box at pixels 72..88, rows 50..62: cells row 4, columns 10..12.
  Mover m(EditorForm({{
      {.row = 2, .left = 10, .right = 19},
      {.kind = kind::Box, .row = 50, .left = 72, .right = 88, .bottom = 62},
      {.row = 6, .left = 10, .right = 19},
  }}));
  EXPECT_EQ(m.From(1, MoveDown), 2);
  EXPECT_EQ(m.From(3, MoveUp), 2);
  EXPECT_EQ(m.From(2, MoveDown), 3);
}

TEST(SkipPasses, ForwardAndBackwardOverNoStopFields) {
  Mover m(EditorForm({{
      {.row = 2},
      {.row = 3, .skip = -1},
      {.row = 4},
      {.row = 5, .skip = -1},
  }}));
  m.state.CurField = 2;
  EXPECT_FALSE(PassForward(m.nav));
  EXPECT_EQ(m.state.CurField, 3);
  m.state.CurField = 2;
  EXPECT_FALSE(PassBackward(m.nav));
  EXPECT_EQ(m.state.CurField, 1);
  // Off the end of the only page: back to its last field that stops.
  m.state.CurField = 4;
  EXPECT_FALSE(PassForward(m.nav));
  EXPECT_EQ(m.state.CurField, 3);
  EXPECT_EQ(m.state.PrevField, 0);
}

TEST(SkipPasses, RunningOffAPageChangesPage) {
  Mover m(EditorForm({
      {{.row = 2}, {.row = 3, .skip = -1}},
      {{.row = 2, .skip = -1}, {.row = 3}},
  }));
  m.state.CurField = 2;
  EXPECT_TRUE(PassForward(m.nav));
  EXPECT_EQ(m.action, 1);
  EXPECT_EQ(m.state.PageStart, 3);
  EXPECT_EQ(m.state.CurField, 5);
  EXPECT_EQ(m.editor.lastField, 5);
  m.state.CurField = 4;
  EXPECT_TRUE(PassBackward(m.nav));
  EXPECT_EQ(m.state.PageStart, 0);
  EXPECT_EQ(m.state.CurField, 1);
}

TEST(SkipPasses, APageOfNoStopFieldsKeepsItsFirstField) {
  Mover m(EditorForm({{{.row = 2, .skip = -1}, {.row = 3, .skip = -1}}}));
  m.state.CurField = 1;
  EXPECT_FALSE(PassForward(m.nav));
  EXPECT_EQ(m.state.CurField, 1);
  m.state.CurField = 2;
  EXPECT_FALSE(PassBackward(m.nav));
  EXPECT_EQ(m.state.CurField, 1);
}

TEST(PageCheck, ANextHeaderWithNoFieldsIsNoPage) {
  EditorForm form({{{.row = 2}, {.row = 3}}});
  form.fields.push_back(FieldDef{});  // a header counting 0 fields
  form.fields.push_back(FieldDef{});
  Mover m(std::move(form));
  m.state.CurField = 3;
  EXPECT_FALSE(CheckPage(m.nav));
  EXPECT_EQ(m.state.CurField, 2);
  EXPECT_EQ(m.state.PrevField, 0);
}

TEST(HitTest, TheFirstFieldInFieldOrderDecidesEvenWhenItDoesNotStop) {
  Mover m(EditorForm({{
      {.kind = kind::Box, .row = 100, .left = 100, .right = 200, .skip = -1, .bottom = 200},
      {.kind = kind::Button, .row = 100, .left = 100, .right = 200, .bottom = 200},
      {.row = 2, .left = 10, .right = 19, .skip = -1},
      {.row = 2, .left = 10, .right = 19},
  }}));
  EXPECT_EQ(PixelFieldAt(m.nav, 150, 150), 1);
  EXPECT_EQ(PixelFieldAt(m.nav, 150, 100), 0);  // the top edge is outside
  EXPECT_EQ(PixelFieldAt(m.nav, 200, 200), 1);
  // A text field that does not stop is passed over.
  EXPECT_EQ(TextFieldAt(m.nav, 2, 15), 4);
  EXPECT_EQ(TextFieldAt(m.nav, 3, 15), 0);
}

TEST(HitTest, ANotesFieldCoversItsRows) {
  Mover m(EditorForm({{{.kind = kind::Notes, .row = 5, .left = 10, .right = 40, .bottom = 9}}}));
  EXPECT_EQ(TextFieldAt(m.nav, 9, 40), 1);
  EXPECT_EQ(TextFieldAt(m.nav, 10, 40), 0);
  EXPECT_EQ(TextFieldAt(m.nav, 4, 10), 0);
}

TEST(ChoiceColumn, TheFirstColumnWhoseRowZeroNamesTheField) {
  ChoiceLists lists;
  lists.Redim(1, 2);
  lists(0, 0) = "25, 26";
  lists(0, 1) = " 3,27";
  lists(0, 2) = "27";
  EXPECT_EQ(ChoiceColumnOf(lists, 26), 0);
  EXPECT_EQ(ChoiceColumnOf(lists, 27), 1);
  EXPECT_EQ(ChoiceColumnOf(lists, 3), 1);
  EXPECT_EQ(ChoiceColumnOf(lists, 2), -1);
  EXPECT_EQ(ChoiceColumnOf(lists, 5), -1);
}

}  // namespace
}  // namespace dvx
