/*
 * Checks PrintFields by the pixels it leaves on a VGA screen. Each test builds a TestForm, sets
 * colours and texts, draws through a Screen's context and then counts or samples pixels, and most
 * also look at what was written back to the range, the check box record or the pointer's hide
 * level. Field i stands on text row i from column 10, which is where the counts look.
 */
#include "calc/print_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/calc_test_support.h"
#include "device/draw.h"
#include "device/mouse.h"
#include "device/video_mode.h"

namespace dvx {
namespace {

using test::TestForm;

constexpr int kCell = 16;  // the VGA screen's character height

// A check box's two values.
const std::string kChecked = "X";
const std::string kClear = " ";

// A context in VGA mode with a mouse attached. The constructor ends by showing the pointer, so a
// hideLevel of 0 after PrintFields proves that its hide and show calls balance.
struct Screen {
  Screen() {
    SelectAdapter(ctx, Adapter::VgaColour);
    SetVideoMode(ctx, video_mode::Vga);
    ctx.settings[setting::CharHeight] = kCell;
    ctx.mouse.attached = true;
    int16_t present = 0;
    MouseReset(ctx, present);
    MouseShow(ctx);
  }
  int16_t Pixel(int x, int y) { return GetPixel(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y)); }
  // Pixels of text row `row`, columns `from`..`to`, in colour c.
  int CountInCells(int row, int from, int to, int16_t c) {
    int n = 0;
    // Rows and columns count from 1, pixels from 0: row 1, columns 10 to 13 cover x 72 to 103 and
    // y 0 to 15, which is 512 pixels.
    for (int y = kCell * (row - 1); y < kCell * row; ++y) {
      for (int x = 8 * (from - 1); x < 8 * to; ++x) n += Pixel(x, y) == c;
    }
    return n;
  }
  CalcContext ctx;
};

TEST(PrintFields, TextOnTheBackgroundSampledUnderItsFirstCell) {
  // One text field, row 1, columns 10..13, white text.
  TestForm form({{kind::Text, 4, 4}});
  form.fields[1].Attr = 15;
  Screen s;
  // The whole row gets colour 4 and only pixel (79, 15) gets colour 1, so a sample taken anywhere
  // else would show up as 4.
  FillBox(s.ctx, 0, 0, 639, kCell - 1, 4);
  FillBox(s.ctx, 8 * 10 - 1, kCell - 1, 8 * 10 - 1, kCell - 1, 1);  // bottom-right pixel of the first cell
  form.Text(1) = "    ";
  int first = 1, last = 1;
  PrintFields(s.ctx, first, last, form.values, form.fields);
  EXPECT_EQ(s.CountInCells(1, 10, 13, 1), 4 * 8 * kCell) << "all four cells take colour 1";
  EXPECT_EQ(s.Pixel(8 * 9 - 1, 0), 4) << "the neighbour keeps its colour";
  EXPECT_EQ(s.Pixel(8 * 13, 0), 4);

  form.Text(1) = "XXXX";
  PrintFields(s.ctx, first, last, form.values, form.fields);
  EXPECT_GT(s.CountInCells(1, 10, 13, 15), 0);
  // Text and background pixels together fill the cells, so nothing of the old picture shows
  // through.
  EXPECT_EQ(s.CountInCells(1, 10, 13, 15) + s.CountInCells(1, 10, 13, 1), 4 * 8 * kCell);
  EXPECT_EQ(s.ctx.mouse.hideLevel, 0) << "the pointer shows again";
}

TEST(PrintFields, AllPagesAndTheRangeWrittenBack) {
  // Page 1: fields 1, 2; page 2 (header 3): field 4; kinds that draw nothing here.
  TestForm form({{kind::Text, 2, 2}, {kind::Button, 2, 0}, {kind::PageHeader, 0, 0}, {kind::Double, 2, 8}});
  // Entry 0 holds the field count of page 1, as a page header does for its own page.
  form.fields[0].FieldCount() = 2;
  form.fields[3].FieldCount() = 1;
  for (int i : {1, 4}) {
    form.fields[static_cast<size_t>(i)].Attr = 15;
    form.Text(i) = "\xDB\xDB";  // full blocks
  }
  // The button gets the same full blocks as the drawn fields, so an empty row 2 is due to its kind
  // and not to a blank text.
  form.Text(2) = "\xDB\xDB";
  Screen s;
  int first = 0, last = 0;
  PrintFields(s.ctx, first, last, form.values, form.fields);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(s.CountInCells(1, 10, 11, 15), 2 * 8 * kCell);
  EXPECT_EQ(s.CountInCells(2, 10, 11, 15), 0) << "a push button draws nothing";
  EXPECT_EQ(s.CountInCells(4, 10, 11, 15), 2 * 8 * kCell);
}

TEST(PrintFields, RangeStartingAtAPageHeaderDrawsTheFieldAfterIt) {
  TestForm form({{kind::Text, 2, 2}, {kind::PageHeader, 0, 0}, {kind::Text, 2, 2}, {kind::Text, 2, 2}});
  form.fields[0].FieldCount() = 1;
  form.fields[2].FieldCount() = 2;
  for (int i : {1, 3, 4}) {
    form.fields[static_cast<size_t>(i)].Attr = 15;
    form.Text(i) = "\xDB\xDB";
  }
  Screen s;
  // Field 2 is the page header and draws nothing itself; field 3 is the one drawn, and field 4
  // lies past the end of the range.
  int first = 2, last = 3;
  PrintFields(s.ctx, first, last, form.values, form.fields);
  EXPECT_EQ(s.CountInCells(1, 10, 11, 15), 0);
  EXPECT_EQ(s.CountInCells(3, 10, 11, 15), 2 * 8 * kCell);
  EXPECT_EQ(s.CountInCells(4, 10, 11, 15), 0);
}

// The box spans 100 to 110 by 50 to 60, so its interior is 101 to 109 by 51 to 59. XOR with
// LargeStep 14 turns colour 0 into 14, and a second XOR turns it back into 0, which is why one
// fill too many would be seen.
TEST(PrintFields, CheckBoxInvertsOncePerChangeOfState) {
  TestForm form({{kind::Box, 1, 1}});
  FieldDef& box = form.fields[1];
  box.LeftCol = 100;
  box.Row = 50;
  box.RightCol = 110;
  box.Bottom = 60;
  box.MinValue = -1;
  box.LargeStep = 14;
  Screen s;
  auto inside = [&] { return s.Pixel(105, 55); };
  int first = 1, last = 1;
  form.Text(1) = kChecked;
  PrintFields(s.ctx, first, last, form.values, form.fields);
  EXPECT_EQ(box.MinValue, -2);
  EXPECT_EQ(inside(), 14);
  EXPECT_EQ(s.Pixel(101, 51), 14);
  EXPECT_EQ(s.Pixel(100, 50), 0) << "the frame stays";
  EXPECT_EQ(s.Pixel(110, 60), 0);
  PrintFields(s.ctx, first, last, form.values, form.fields);
  EXPECT_EQ(inside(), 14) << "drawn once only";
  form.Text(1) = kClear;
  PrintFields(s.ctx, first, last, form.values, form.fields);
  EXPECT_EQ(box.MinValue, -1);
  EXPECT_EQ(inside(), 0);

  // None of these is exactly "X" or one blank, so the recorded state and the pixels must both stay
  // as they are.
  for (const std::string other : {"x", "X ", ""}) {
    form.Text(1) = other;
    PrintFields(s.ctx, first, last, form.values, form.fields);
    EXPECT_EQ(box.MinValue, -1) << other;
    EXPECT_EQ(inside(), 0) << other;
  }

  box.MinValue = 0;  // a plain press area
  form.Text(1) = kChecked;
  PrintFields(s.ctx, first, last, form.values, form.fields);
  EXPECT_EQ(box.MinValue, 0);
  EXPECT_EQ(inside(), 0);
  EXPECT_EQ(s.ctx.mouse.hideLevel, 0);
}

// The fields the painter was asked to draw, in order.
std::vector<int> painted;
// Stands in for the context's painter and only notes the field index. The list is global because
// the painter is set as a plain function pointer, so a test clears it first.
void RecordPainted(CalcContext&, int field, const FormValues&, FieldDefs&) { painted.push_back(field); }

TEST(PrintFields, ControlFieldsGoToTheContextsPainterAndNothingElseDoes) {
  TestForm form({{kind::Notes, 4, 0},
                 {kind::Text, 2, 2},
                 {kind::ScrollText, 4, 20},
                 {kind::HScrollBar, 2, 2},
                 {kind::Box, 2, 1},
                 {kind::VScrollBar, 2, 2}});
  Screen s;
  int first = 0, last = 0;
  PrintFields(s.ctx, first, last, form.values, form.fields);  // no painter: they are left alone
  EXPECT_EQ(s.CountInCells(1, 10, 13, 0), 4 * 8 * kCell);

  painted.clear();
  s.ctx.paintControlField = &RecordPainted;
  PrintFields(s.ctx, first, last, form.values, form.fields);
  // Text field 2 and box 5 are missing here: PrintFields handles those kinds itself. The range is
  // still 1 to 6, as written back by the first call.
  EXPECT_EQ(painted, (std::vector<int>{1, 3, 4, 6}));
  EXPECT_EQ(s.ctx.mouse.hideLevel, 0);
}

}  // namespace
}  // namespace dvx
