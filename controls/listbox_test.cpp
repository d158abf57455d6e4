/*
 * Drives the list box on a simulated screen and checks the chosen item, the key and action handed
 * back, and sampled pixels. The fixture's members are the arguments of the call: Open makes the
 * first call at a cell, then each Call runs a further pass over queued keys or mouse events.
 * ListBox writes its results into those same variables, so what one call leaves there is what the
 * next one gets. The modal tests instead feed a script to a single call that runs until the list
 * ends.
 */
#include "controls/listbox.h"

#include <gtest/gtest.h>

#include "controls/controls_test_support.h"
#include "device/display_test_support.h"
#include "device/headless/headless_backend.h"
#include "device/keyboard.h"
#include "device/text_screen.h"

namespace dvx {
namespace {

using test::ControlsScreen;
using test::Key;
using test::LeftDown;
using test::LeftUp;
using test::MoveTo;
using test::Pixel;
using test::ScreenPixels;

constexpr int16_t kListBack = 15, kHighBack = 1, kHighFore = 14, kTrack = 3;

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> items;
  for (int i = 1; i <= count; ++i) items.push_back("Item " + std::to_string(i));
  return items;
}

// A list at cell (5, 10), 12 characters wide, 7 rows of 16 pixels: the box
// is 64..167 by 64..175, item row r at y = 16 (r - 1), its bar 168..186.
class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The background colour goes in the high byte and the text colour in the low one: 1 * 256 + 14
    // = 270 for the chosen row.
    ctx.settings[setting::ListColours] = kListBack * 256 + 0;
    ctx.settings[setting::ListHighlight] = kHighBack * 256 + kHighFore;
    ctx.settings[setting::ListBarLight] = 15;
    ctx.settings[setting::ListBarFace] = 7;
    ctx.settings[setting::ListBarDark] = 8;
    ctx.settings[setting::ListTrack] = kTrack;
    ctx.settings[setting::TrackHighlight] = 12;
    test::FillWithStripes(ctx);
  }

  // The list takes its place from the text cursor, so that is set before the call. An open list
  // leaves Poll in action, which makes later calls ordinary passes.
  void Open(int16_t how, int16_t row = 5, int16_t col = 10) {
    LocateCursor(ctx, row, col);
    action = how;
    Call();
  }
  void Call() { ListBox(ctx, items, selection, width, rows, key, hotKeys, action); }
  void Type(std::string_view name) {
    StuffKeys(ctx, Key(name));
    Call();
  }
  // Press and release are both queued before the list looks, yet a pass handles just one of them,
  // so a click takes two calls.
  void QuickClick(int x, int y) {
    MoveTo(ctx, x, y);
    LeftDown(ctx);
    LeftUp(ctx);
    Call();  // the press
    Call();  // its release
  }
  bool RowHasText(int row) {
    for (int y = 16 * (row - 1); y < 16 * row; ++y)
      for (int x = 72; x < 160; ++x)
        if (Pixel(ctx, x, y) != Pixel(ctx, 66, 16 * (row - 1) + 3)) return true;
    return false;
  }
  // The background under the blank that starts the nth screen row.
  int16_t RowBackground(int row) { return Pixel(ctx, 66, 16 * (row - 1) + 3); }

  ControlsScreen ctx;
  std::vector<std::string> items = Numbered(20);
  int16_t selection = 1;
  int16_t width = 12;
  int16_t rows = 7;
  std::string key;
  std::vector<int16_t> hotKeys;
  int16_t action = 0;
};

TEST(DrawFocusFrame, DotsEveryOtherPixelInsideTheCorners) {
  ControlsScreen ctx;
  // The far edges lie at 10 + 8 = 18 and 10 + 4 = 14. Each line starts one pixel in from the
  // corner, at 11, where the pattern has a gap, so its first dot falls on 12.
  DrawFocusFrame(ctx, 10, 10, 8, 4, 9);
  // Pattern 5555h from each line's first pixel: 0, 1, 0, 1, ...
  const test::Points want = {{12, 10}, {14, 10}, {16, 10}, {12, 14}, {14, 14}, {16, 14}, {10, 12}, {18, 12}};
  EXPECT_EQ(test::LitPixels(ctx), want);
}

TEST_F(ListBoxTest, ABoxOfTheRowsItsItemsNeedUnlessItHasHotKeys) {
  // Empty strings at the end aren't counted, so 7 entries hold 3 items and rows comes back as 3.
  // It is set to 7 again before the second opening.
  items = {"One", "Two", "Three", "", "", "", ""};
  Open(list_action::Open);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(action, list_action::Poll);
  EXPECT_EQ(Pixel(ctx, 100, 112), 0);      // the frame under 3 rows
  EXPECT_EQ(RowBackground(5), kHighBack);  // item 1 chosen
  EXPECT_EQ(RowBackground(6), kListBack);
  rows = 7;
  hotKeys = {'Q'};
  Open(list_action::Open);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(Pixel(ctx, 100, 176), 0);  // the frame under all 7 rows
  EXPECT_EQ(RowBackground(10), kListBack);
}

TEST_F(ListBoxTest, AScrollBarOnlyWithMoreItemsThanRows) {
  Open(list_action::Open);
  EXPECT_EQ(Pixel(ctx, 177, 120), kTrack);
  EXPECT_EQ(ctx.listBox.bar.PageStep, 5);
  rows = 3;
  // The first list was not closed, so without fresh stripes its track would still colour the pixel
  // at (177, 130).
  test::FillWithStripes(ctx);
  Open(list_action::Open);
  EXPECT_NE(Pixel(ctx, 177, 130), kTrack);  // 3 rows: 48 pixels, too short for a bar
  EXPECT_FALSE(ctx.listBox.hasBar);
}

TEST_F(ListBoxTest, KeysMoveTheChoiceAndKeepItInTheList) {
  // PgUp and PgDn move by rows - 1 = 6, so 5 goes to 11 and 10 to 4. A step past an end stops
  // there: 18 + 6 = 24 becomes 20.
  const struct {
    int16_t from;
    const char* key;
    int16_t to;
  } cases[] = {
      {20, "Down", 20}, {1, "Up", 1},   {18, "PgDn", 20}, {5, "PgDn", 11},
      {10, "PgUp", 4},  {3, "PgUp", 1}, {7, "End", 20},   {9, "Home", 1},
  };
  for (const auto& c : cases) {
    selection = c.from;
    Open(list_action::Open);
    Type(c.key);
    EXPECT_EQ(selection, c.to) << c.key << " from " << c.from;
    EXPECT_EQ(action, list_action::Poll);
  }
}

TEST_F(ListBoxTest, TheChoiceScrollsIntoView) {
  Open(list_action::Open);
  Type("End");
  EXPECT_EQ(RowBackground(11), kHighBack);  // item 20 in the bottom row
  EXPECT_EQ(ctx.listBox.lastVisible, 20);
  EXPECT_EQ(ctx.listBox.bar.Value, 20);
  Call();  // the bar's pass comes first in a pass: its thumb follows in the next
  EXPECT_EQ(ctx.listBox.bar.Thumb, ctx.listBox.bar.Y2 - 33);
  Type("Home");
  EXPECT_EQ(RowBackground(5), kHighBack);
  EXPECT_EQ(RowBackground(11), kListBack);
  EXPECT_EQ(ctx.listBox.lastVisible, 7);
}

TEST_F(ListBoxTest, EnterAndEscapeEndTheList) {
  for (const char* name : {"Enter", "Escape"}) {
    Open(list_action::Open);
    Type(name);
    EXPECT_EQ(action, list_action::Done) << name;
    // Both keys give Done, so the key handed back is what tells accepting from cancelling.
    EXPECT_EQ(key, Key(name)) << name;
  }
}

TEST_F(ListBoxTest, AFirstLetterChoosesTheNextItemWithIt) {
  items = {"apple", "Banana", "berry"};
  selection = 2;
  Open(list_action::Open);
  Type("b");
  EXPECT_EQ(selection, 3);
  // The search ignores case, starts after the chosen item and wraps: from 3 it goes on to item 1,
  // which doesn't match, and stops at Banana.
  Type("B");
  EXPECT_EQ(selection, 2);
  Type("Space");
  EXPECT_EQ(selection, 2);
  Type("z");
  EXPECT_EQ(selection, 2);
  selection = 0;
  Open(list_action::Open);
  Type("a");  // with nothing chosen the search starts after item 1
  EXPECT_EQ(selection, 1);
}

TEST_F(ListBoxTest, NothingChosenShowsAFrameUntilAKeyChooses) {
  selection = 0;
  Open(list_action::Open);
  EXPECT_EQ(Pixel(ctx, 66, 64), kHighBack);  // the dotted frame on the top row
  EXPECT_EQ(RowBackground(5), kListBack);
  Type("c");  // nothing begins with it
  EXPECT_EQ(selection, 0);
  // The item changes without a Recount, and the next key still finds it, because the search reads
  // the caller's items. Item 4 sits in row 5 + 3 = 8.
  items[3] = "cherry";
  Type("c");
  EXPECT_EQ(selection, 4);
  EXPECT_EQ(Pixel(ctx, 66, 64), kListBack);  // the frame is gone
  EXPECT_EQ(RowBackground(8), kHighBack);
}

TEST_F(ListBoxTest, ClicksChooseAndADoubleClickWithinSixTicksAccepts) {
  // Clicks 5 ticks apart make a double click, 6 apart do not. They may hit different items: the
  // second one's item is chosen and accepted.
  for (uint32_t apart : {5u, 6u}) {
    Open(list_action::Open);
    QuickClick(100, 88);  // row 6: item 2
    EXPECT_EQ(selection, 2);
    ctx.clock.ticks += apart;
    QuickClick(100, 104);  // row 7: item 3
    EXPECT_EQ(selection, 3) << apart;
    EXPECT_EQ(action, apart < 6 ? list_action::Done : list_action::Poll) << apart;
    EXPECT_EQ(key, apart < 6 ? "\r" : "") << apart;
    // A long gap keeps this round's last release from pairing with the next round's first click.
    ctx.clock.ticks += 100;
  }
}

TEST_F(ListBoxTest, TheRightButtonCancels) {
  Open(list_action::Open);
  MouseButtonChanged(ctx, button::Right, true);
  Call();
  EXPECT_EQ(key, "\x1b");
  EXPECT_EQ(action, list_action::Done);
}

TEST_F(ListBoxTest, TheBarMovesTheChoice) {
  Open(list_action::Open);
  MoveTo(ctx, 177, 170);  // the lower arrow
  LeftDown(ctx);
  // An arrow held down steps once in each pass, so two calls take the choice from 1 to 3.
  Call();
  Call();
  EXPECT_EQ(selection, 3);
  LeftUp(ctx);
  // The bar needs a pass with the button up to let go of the arrow before another press can start
  // a page.
  Call();
  MoveTo(ctx, 177, 150);  // the track below the thumb: a page of rows - 2
  LeftDown(ctx);
  Call();
  EXPECT_EQ(selection, 8);
  LeftUp(ctx);
  Call();
  EXPECT_EQ(selection, 8);
  EXPECT_EQ(RowBackground(11), kHighBack);
}

TEST_F(ListBoxTest, APressOutsideGivesUpTheFocusOnlyWithHotKeys) {
  Open(list_action::Open);
  ASSERT_EQ(Pixel(ctx, 66, 64), kHighFore);  // the chosen row's dotted frame
  QuickClick(100, 177);                      // a pixel below the frame
  EXPECT_EQ(action, list_action::Poll);
  EXPECT_EQ(Pixel(ctx, 66, 64), kHighFore);
  // With a hot-key table the outside press ends the list. The row loses its dots but stays
  // highlighted, so the pixel at (66, 64) shows the row's background.
  hotKeys = {'Q'};
  Open(list_action::Open);
  MoveTo(ctx, 100, 177);
  LeftDown(ctx);
  Call();
  EXPECT_EQ(action, list_action::Done);
  EXPECT_EQ(RowBackground(5), kHighBack);    // still highlighted
  EXPECT_EQ(Pixel(ctx, 66, 64), kHighBack);  // without its frame
}

TEST_F(ListBoxTest, AltHotKeysAndTabNeedAHotKeyTable) {
  // With a table, a listed Alt letter comes back as the plain letter, while Tab and Shift+Tab come
  // back as typed. Where the action stays Poll, the key is left unchanged for the caller.
  const struct {
    std::vector<int16_t> hot;
    const char* key;
    int16_t action;
    std::string keyBack;
  } cases[] = {
      {{'W', 'Q'}, "Alt+Q", list_action::Done, "Q"},
      {{'W'}, "Alt+Q", list_action::Poll, Key("Alt+Q")},
      {{}, "Alt+Q", list_action::Poll, Key("Alt+Q")},
      {{'W'}, "Tab", list_action::Done, "\t"},
      {{}, "Tab", list_action::Poll, "\t"},
      {{'W'}, "Shift+Tab", list_action::Done, Key("Shift+Tab")},
  };
  for (const auto& c : cases) {
    hotKeys = c.hot;
    selection = 4;
    Open(list_action::Open);
    Type(c.key);
    EXPECT_EQ(action, c.action) << c.key << " with " << c.hot.size();
    EXPECT_EQ(key, c.keyBack) << c.key << " with " << c.hot.size();
    EXPECT_EQ(selection, 4);
  }
}

TEST(ListBoxClose, PutsBackEveryPixelUnderTheList) {
  // In VGA the area under this list takes 4 + 4 * 18 * 114 = 8212 bytes. The last case has 100
  // free, so the copy goes off screen although memory was asked for.
  const struct {
    int16_t mode;
    int16_t how;
    int32_t freeMemory;
    SavedIn where;
  } cases[] = {
      {video_mode::Vga, list_action::OpenOffscreen, kDefaultFreeMemory, SavedIn::Offscreen},
      {video_mode::Vga, list_action::OpenMemory, kDefaultFreeMemory, SavedIn::Memory},
      {video_mode::Ega, list_action::OpenOffscreen, kDefaultFreeMemory, SavedIn::Offscreen},
      {video_mode::Vga, list_action::OpenMemory, 100, SavedIn::Offscreen},  // no memory: the other place
  };
  for (const auto& c : cases) {
    ControlsScreen ctx(c.mode);
    ctx.freeMemory = c.freeMemory;
    test::FillWithStripes(ctx);
    const std::vector<int16_t> before = ScreenPixels(ctx);
    std::vector<std::string> items = Numbered(20);
    int16_t selection = 3, rows = 7, action = c.how;
    std::string key;
    LocateCursor(ctx, 5, 10);
    ListBox(ctx, items, selection, 12, rows, key, {}, action);
    EXPECT_EQ(ctx.listBox.background.in, c.where) << c.how;
    // Without this check a list that drew nothing would pass the comparison after Close.
    EXPECT_NE(ScreenPixels(ctx), before) << c.how;
    StuffKeys(ctx, Key("Down"));
    ListBox(ctx, items, selection, 12, rows, key, {}, action);
    action = list_action::Close;
    ListBox(ctx, items, selection, 12, rows, key, {}, action);
    EXPECT_EQ(ScreenPixels(ctx), before) << c.how;
    EXPECT_EQ(ctx.listBox.background.in, SavedIn::Nowhere);
  }
}

TEST_F(ListBoxTest, ClosingWithoutASavedBackgroundIsAPass) {
  // Plain Open saves no background, so Close has nothing to put back and runs as an ordinary pass,
  // which takes the queued Down from item 1 to 2.
  Open(list_action::Open);
  const std::vector<int16_t> shown = ScreenPixels(ctx);
  rows = 0;
  action = list_action::Close;
  StuffKeys(ctx, Key("Down"));
  Call();
  EXPECT_EQ(selection, 2);
  EXPECT_EQ(ScreenPixels(ctx), shown);  // with no rows nothing is drawn, above the list or anywhere
}

TEST(ListBoxClose, WithNowhereToSaveTheBellRingsAndTheListStillOpens) {
  ControlsScreen ctx;
  ctx.freeMemory = 100;
  // With so little memory and a spare segment of 0, neither place can take the copy.
  ctx.settings[setting::SpareSegment] = 0;
  std::vector<std::string> items = Numbered(5);
  int16_t selection = 1, rows = 5, action = list_action::OpenMemory;
  std::string key;
  LocateCursor(ctx, 5, 10);
  ListBox(ctx, items, selection, 12, rows, key, {}, action);
  EXPECT_EQ(ctx.beeps, 1u);
  EXPECT_EQ(ctx.listBox.background.in, SavedIn::Nowhere);
  EXPECT_EQ(action, list_action::Poll);
  EXPECT_EQ(Pixel(ctx, 100, 144), 0);  // the frame under 5 rows
}

TEST(ListBoxModal, RunsUntilDoneWaitingForInput) {
  ControlsScreen ctx;
  Script script;
  std::string error;
  ASSERT_TRUE(ParseScript("key Down\nwait 4\nkey Down\nkey Enter\nwait 100\n", script, error)) << error;
  // The script is connected before the call, since a modal list doesn't return between passes and
  // the test could add no input later.
  ConnectHeadless(ctx, script);
  std::vector<std::string> items = Numbered(10);
  int16_t selection = 1, rows = 5, action = list_action::Modal;
  std::string key;
  LocateCursor(ctx, 5, 10);
  ListBox(ctx, items, selection, 12, rows, key, {}, action);
  EXPECT_EQ(action, list_action::Done);
  EXPECT_EQ(selection, 3);
  EXPECT_EQ(key, "\r");
  EXPECT_EQ(Ticks(ctx), 4u);  // the wait passed, nothing beyond it
}

TEST(ListBoxModal, ADoubleClickByScriptAccepts) {
  ControlsScreen ctx;
  Script script;
  std::string error;
  // Row 7 of the list at (5, 10) is item 3; the second click comes 3 ticks on.
  ASSERT_TRUE(ParseScript("click 100 104\nwait 3\nclick 100 104\nwait 100\n", script, error)) << error;
  ConnectHeadless(ctx, script);
  int16_t present = 0;
  MouseReset(ctx, present);
  std::vector<std::string> items = Numbered(10);
  int16_t selection = 1, rows = 5, action = list_action::Modal;
  std::string key;
  LocateCursor(ctx, 5, 10);
  ListBox(ctx, items, selection, 12, rows, key, {}, action);
  EXPECT_EQ(action, list_action::Done);
  EXPECT_EQ(selection, 3);
  EXPECT_EQ(key, "\r");
}

TEST(ListBoxModal, AnEndedScriptCancelsTheList) {
  ControlsScreen ctx;
  Script script;
  std::string error;
  // The script ends without Enter. The list then reports Escape instead of waiting for input that
  // can't come, and the item reached by Down stays in selection.
  ASSERT_TRUE(ParseScript("key Down\n", script, error)) << error;
  ConnectHeadless(ctx, script);
  std::vector<std::string> items = Numbered(10);
  int16_t selection = 1, rows = 5, action = list_action::Modal;
  std::string key;
  ListBox(ctx, items, selection, 12, rows, key, {}, action);
  EXPECT_EQ(action, list_action::Done);
  EXPECT_EQ(key, "\x1b");
  EXPECT_EQ(selection, 2);
}

TEST_F(ListBoxTest, RecountShowsTheItemsAnew) {
  items = Numbered(3);
  rows = 7;
  hotKeys = {'Q'};
  Open(list_action::Open);
  EXPECT_EQ(rows, 3);
  EXPECT_FALSE(RowHasText(10));
  items = Numbered(6);
  // The first call lowered rows to 3, so the wanted 7 is set again, or the new items would get too
  // few rows. The box is already 7 rows high because of the hot-key table.
  rows = 7;
  action = list_action::Recount;
  Call();
  EXPECT_EQ(rows, 6);
  EXPECT_EQ(action, list_action::Poll);
  EXPECT_EQ(RowBackground(5), kHighBack);  // item 1 still chosen, in its row
  EXPECT_EQ(RowBackground(6), kListBack);
  EXPECT_TRUE(RowHasText(10));  // item 6 is shown
  Type("End");
  EXPECT_EQ(selection, 6);
  EXPECT_EQ(RowBackground(10), kHighBack);
}

TEST_F(ListBoxTest, AnEmptyListChoosesNothing) {
  items = {};
  Open(list_action::Open);
  EXPECT_EQ(rows, 0);
  Type("Down");
  Type("b");
  EXPECT_EQ(action, list_action::Poll);
  // Moves and letters do nothing in an empty list, yet Enter still ends it.
  Type("Enter");
  EXPECT_EQ(action, list_action::Done);
}

}  // namespace
}  // namespace dvx
