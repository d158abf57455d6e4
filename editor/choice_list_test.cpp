#include "editor/choice_list.h"

#include <gtest/gtest.h>

#include "controls/listbox.h"
#include "device/draw.h"
#include "device/key_codes.h"
#include "editor/editor_test_support.h"
#include "editor/field_messages.h"

namespace dvx {
namespace {

using test::EditorForm;
using test::EditorScreen;
using test::FieldSpec;
using test::kCell;
using test::VisibleScreen;

constexpr int16_t kWhite = 15, kBlue = 1;

// A name (1), the choice field GROUP (2) at row 4, columns 10 to 21, and a
// note (3); the column of ChoiceLists names field 2.
struct ChoiceScreen : EditorScreen {
  ChoiceScreen()
      : EditorScreen(EditorForm({{
            {.row = 2},
            {.kind = kind::Choice, .row = 4, .left = 10, .right = 21},
            {.row = 6},
        }})) {
    FillBox(ctx, 0, 0, 639, 479, kWhite);
    ctx.settings[setting::ListRows] = 7;
    ctx.settings[setting::ListColours] = 0x0700;
    ctx.settings[setting::ListHighlight] = 0x000F;
    ctx.choiceLists.Redim(5, 0);
    const char* column[] = {"1, 2", "Friends", "Family", "Work"};
    for (int row = 0; row < 4; ++row) ctx.choiceLists(row, 0) = column[row];
    form.fields[2].Attr = kBlue;
  }
  // Starts on GROUP holding `text`.
  void StartOn(std::string_view text) {
    form.Text(2) = std::string(text);
    state.CurField = 2;
    Start();
  }
  // The pixel of item `n`'s row (1 the top row), inside the list.
  void PressItem(int n) {
    MouseMovedTo(ctx, 8 * 22, static_cast<int16_t>(kCell * (3 + n - 1) + 8));
    MouseButtonChanged(ctx, button::Left, true);
    Call();
    MouseButtonChanged(ctx, button::Left, false);
    Call();
  }
};

std::string Padded(std::string_view text) {
  std::string padded(12, ' ');
  padded.replace(0, text.size(), text);
  return padded;
}

TEST(ChoiceList, OpensOnTheFieldsChoiceAndEnterTakesTheOneChosen) {
  ChoiceScreen s;
  s.StartOn("Family");
  s.Call("Enter");
  EXPECT_EQ(s.state.ListOpen, -1);
  EXPECT_EQ(s.state.KeyCode, 0);
  EXPECT_EQ(s.ctx.editor.choice.selection, 2);
  const std::vector<uint8_t> before = VisibleScreen(s.ctx);
  // The "ly" of Family, in the field's colour.
  const auto blueInColumns14And15 = [&s] {
    int blue = 0;
    for (int16_t y = kCell * 3; y < kCell * 4; ++y)
      for (int16_t x = 8 * 13; x < 8 * 15; ++x) blue += GetPixel(s.ctx, x, y) == kBlue;
    return blue;
  };
  EXPECT_GT(blueInColumns14And15(), 0);
  s.Call();
  EXPECT_NE(VisibleScreen(s.ctx), before);
  // Beside the field, its top-left cell at the field's last column.
  EXPECT_EQ(s.ctx.listBox.place.x1, 8 * (21 - 1));
  EXPECT_EQ(s.ctx.listBox.place.y1, kCell * 3);
  // The list box lowered the rows to the three choices; entry 99 keeps it.
  EXPECT_EQ(s.ctx.settings[setting::ListRows], 3);
  s.Call("Down");
  EXPECT_EQ(s.ctx.editor.choice.selection, 3);
  EXPECT_EQ(s.form.Text(2), Padded("Family"));
  s.Call("Enter");
  EXPECT_EQ(s.state.ListOpen, 0);
  EXPECT_EQ(s.form.Text(2), Padded("Work"));
  EXPECT_EQ(s.state.Changed, -1);
  EXPECT_EQ(s.state.CurField, 2);
  EXPECT_TRUE(s.ctx.editor.choice.items.empty());
  // The field shows the choice at once; the next Enter moves on and stores it.
  EXPECT_EQ(blueInColumns14And15(), 0);
  s.Press("Enter");
  EXPECT_EQ(s.state.CurField, 3);
  EXPECT_EQ(s.form.values(0, column::Text).substr(10, 12), Padded("Work"));
}

TEST(ChoiceList, EscapeKeepsTheValueAndPutsBackEveryPixel) {
  for (int32_t inMemory : {0, -1}) {
    ChoiceScreen s;
    s.ctx.settings[setting::ListSaveOption] = inMemory;
    s.StartOn("Work");
    s.Call("Enter");
    const std::vector<uint8_t> before = VisibleScreen(s.ctx);
    s.Call();
    s.Call("Up");
    s.Call("Escape");
    EXPECT_EQ(s.state.ListOpen, 0) << inMemory;
    EXPECT_EQ(s.state.KeyCode, 0) << inMemory;  // the host never sees it
    EXPECT_EQ(s.form.Text(2), Padded("Work")) << inMemory;
    EXPECT_EQ(s.state.Changed, 0) << inMemory;
    EXPECT_EQ(VisibleScreen(s.ctx), before) << inMemory;
  }
}

TEST(ChoiceList, APrintableKeyOpensTheListAndPicksByItsFirstLetter) {
  ChoiceScreen s;
  s.StartOn("");
  s.Call("w");
  EXPECT_EQ(s.state.ListOpen, -1);
  EXPECT_EQ(s.ctx.editor.choice.selection, 1);
  s.Call();
  EXPECT_EQ(s.ctx.editor.choice.selection, 3);
  s.Call("f");
  EXPECT_EQ(s.ctx.editor.choice.selection, 1);
  s.Call("Enter");
  EXPECT_EQ(s.form.Text(2), Padded("Friends"));
}

TEST(ChoiceList, AMessageShownWhenTheListOpensGoesFirst) {
  ChoiceScreen s;
  s.form.values(2, column::Help) = "Pick a group";
  s.StartOn("Work");
  s.Call("F1");
  ASSERT_TRUE(s.ctx.message.shown);
  s.Call("Enter");
  EXPECT_EQ(s.state.ListOpen, -1);
  s.Call();
  EXPECT_FALSE(s.ctx.message.shown);
  EXPECT_LT(s.ctx.editor.choice.action, 0);  // not shown yet
  s.Call();
  EXPECT_EQ(s.ctx.editor.choice.action, list_action::Poll);
}

TEST(ChoiceList, AClickChoosesAndADoubleClickTakesTheChoice) {
  ChoiceScreen s;
  s.StartOn("Friends");
  s.Click(8 * 12, kCell * 3 + 8);  // a press on the field opens its list
  EXPECT_EQ(s.state.ListOpen, -1);
  s.Call();
  s.PressItem(3);
  EXPECT_EQ(s.state.ListOpen, -1);
  EXPECT_EQ(s.ctx.editor.choice.selection, 3);
  s.PressItem(2);
  s.PressItem(2);
  EXPECT_EQ(s.state.ListOpen, 0);
  EXPECT_EQ(s.form.Text(2), Padded("Family"));
}

TEST(ChoiceList, AFieldNoColumnNamesIsPassedByEnter) {
  std::vector<FieldSpec> page;
  for (int16_t row = 1; row <= 28; ++row)
    page.push_back({.kind = row == 26 || row == 27 ? kind::Choice : kind::Text, .row = row});
  EditorScreen s(EditorForm({page}));
  s.ctx.settings[setting::ListRows] = 7;
  s.ctx.choiceLists.Redim(2, 0);
  s.ctx.choiceLists(0, 0) = "25, 26";
  s.ctx.choiceLists(1, 0) = "Red";
  s.state.CurField = 26;
  s.Start();
  s.Call("Enter");
  EXPECT_EQ(s.state.ListOpen, -1);
  s.Call();
  s.Call("Escape");
  s.state.CurField = 27;
  s.action = 2;
  s.Call();
  s.Call("Enter");
  EXPECT_EQ(s.state.ListOpen, 0);
  EXPECT_EQ(s.state.CurField, 28);
}

TEST(ChoiceList, AnEmptyColumnOpensAnEmptyListAndEnterKeepsTheValue) {
  ChoiceScreen s;
  s.ctx.choiceLists.Redim(3, 0);
  s.ctx.choiceLists(0, 0) = "2";
  s.ctx.choiceLists(2, 0) = "after the end";
  s.StartOn("Work");
  s.Call("Enter");
  EXPECT_TRUE(s.ctx.editor.choice.items.empty());
  s.Call();
  s.Call("Enter");
  EXPECT_EQ(s.state.ListOpen, 0);
  EXPECT_EQ(s.form.Text(2), Padded("Work"));
}

TEST(ChoiceList, TheListTakesTheFieldsColoursWhenEntry90AsksForThem) {
  ChoiceScreen s;
  s.ctx.settings[setting::FieldColouredLists] = -1;
  s.StartOn("Work");
  EXPECT_EQ(s.ctx.settings[setting::ListColours], kWhite * 256 + kBlue);
  EXPECT_EQ(s.ctx.settings[setting::ListHighlight], kBlue * 256 + kWhite);
  ChoiceScreen plain;
  plain.StartOn("Work");
  EXPECT_EQ(plain.ctx.settings[setting::ListColours], 0x0700);
}

TEST(ChoiceListCell, BesideTheFieldBelowItAtTheRightEdgeAndUpNearTheBottom) {
  struct Case {
    int16_t row, right, longest, count, wantRow, wantCol;
  };
  const Case cases[] = {
      {4, 21, 8, 3, 4, 22},    // beside
      {4, 66, 8, 3, 4, 67},    // just fits: column 80 - 8 - 5
      {4, 67, 8, 3, 5, 67},    // one further: below, pulled left
      {26, 21, 8, 3, 26, 22},  // the fourth row from the bottom stays
      {27, 21, 8, 5, 23, 22},  // lower: up so that five choices fit
      {29, 70, 8, 5, 23, 67},  // below the field, then up
      {28, 21, 8, 40, 1, 22},  // a long list starts at the top row
      {27, 21, 8, 1, 27, 22},  // a short one need not move
  };
  for (const Case& c : cases) {
    FieldDef f;
    f.Row = c.row;
    f.LeftCol = 10;
    f.RightCol = c.right;
    const ListCell cell = ChoiceListCell(f, c.longest, c.count, 30);
    EXPECT_EQ(cell.row, c.wantRow) << c.row << "," << c.right;
    EXPECT_EQ(cell.col, c.wantCol) << c.row << "," << c.right;
  }
}

// The list box counts in 16 bits: a column too long for it opens no list
// (which drew an empty box and chose nothing) but says why, with a beep;
// one choice fewer opens and chooses as any list does.
TEST(ChoiceList, AColumnTooLongForAListIsRefusedWithAMessage) {
  for (const int choices : {32767, 32768, 40000}) {
    ChoiceScreen s;
    s.ctx.choiceLists.Redim(choices, 0);
    s.ctx.choiceLists(0, 0) = "2";
    for (int row = 1; row <= choices; ++row) s.ctx.choiceLists(row, 0) = "Choice " + std::to_string(row);
    s.StartOn("");
    s.Call("Enter");
    const bool refused = choices > 32767;
    EXPECT_EQ(s.state.ListOpen, refused ? 0 : -1) << choices;
    EXPECT_EQ(s.ctx.editor.messageText, refused ? kTooManyChoices : "") << choices;
    EXPECT_EQ(s.ctx.beeps, refused ? 1 : 0) << choices;
    if (refused) continue;
    s.Call();
    s.Call("End");
    s.Call("Enter");
    EXPECT_EQ(s.form.Text(2), Padded("Choice 32767"));
  }
}

}  // namespace
}  // namespace dvx
