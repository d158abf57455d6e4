#include "calc/dvxcalc.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/calc_test_support.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "device/draw.h"
#include "device/video_mode.h"

namespace dvx {
namespace {

using test::FieldLayout;
using test::Join;
using test::Ref;
using test::TestForm;

constexpr double kMost = 1e300;

FieldLayout Integer() { return {kind::Integer, 6, 2, 0, -kMost, kMost}; }
FieldLayout Double(int16_t decimals = 2) { return {kind::Double, 10, 8, decimals, -kMost, kMost}; }
FieldLayout Calc(int16_t result, int16_t width = 10, int16_t dataLen = 8, int16_t decimals = 2) {
  return {kind::Calculated, width, dataLen, decimals, -kMost, kMost, result};
}

// Types a value into a field and stores it, as EditForm does on leaving it.
void Enter(TestForm& form, int field, std::string_view text) {
  PutLeft(form.Text(field), text);
  ASSERT_EQ(StoreFieldValue(field, form.values, form.fields), store_result::Stored) << text;
}

void SetFormula(TestForm& form, int field, std::string formula) {
  form.values(field, column::Formula) = formula;
}

TEST(CalcFields, DepthFirstInAscendingOrder) {
  // 1 quantity, 2 and 3 prices, 4 line 1 = Q*P1, 5 total = L1 + L2,
  // 6 line 2 = Q*P2, 7 a copy of the total's first text.
  TestForm form({Integer(), Double(), Double(), Calc(kind::Double), Calc(kind::Double), Calc(kind::Double),
                 Calc(kind::Text, 10, 10)});
  SetFormula(form, 4, Ref(1) + "*" + Ref(2));
  SetFormula(form, 5, Ref(4) + "+" + Ref(6));
  SetFormula(form, 6, Ref(1) + "*" + Ref(3));
  SetFormula(form, 7, Ref(5));
  Enter(form, 2, "10");
  Enter(form, 3, "100");
  Enter(form, 1, "2");
  CalcContext ctx;
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(4), "     20.00");
  EXPECT_EQ(form.Text(6), "    200.00");
  EXPECT_EQ(form.Text(5), "    220.00");
  // The total was first recomputed right after line 1, before line 2:
  // the copy took that first text and keeps it.
  EXPECT_EQ(form.Text(7), "     20.00");
  EXPECT_EQ(form.Stored(7), "     20.00");

  // Changing a price recomputes only its line and the total.
  Enter(form, 3, "50");
  CalcFields(ctx, 0, 3, form.values, form.fields);
  EXPECT_EQ(form.Text(6), "    100.00");
  EXPECT_EQ(form.Text(5), "    120.00");
}

TEST(CalcFields, OneRecomputationAlongEachPath) {
  // 2 and 3 both depend on 1; 4 on both of them; 5 counts the times 4 is
  // recomputed (it refers to itself, which recalculation leaves alone).
  TestForm form({Integer(), Calc(kind::Double), Calc(kind::Double), Calc(kind::Double), Calc(kind::Double)});
  SetFormula(form, 2, Ref(1) + "+1");
  SetFormula(form, 3, Ref(1) + "*2");
  SetFormula(form, 4, Ref(2) + "+" + Ref(3));
  SetFormula(form, 5, Ref(5) + "+1+0*" + Ref(4));
  CalcContext ctx;
  for (int i = 2; i <= 5; ++i) StoreNumber(form.values, form.fields[static_cast<size_t>(i)], kind::Double, 0);
  Enter(form, 1, "5");
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(4), "     16.00");
  EXPECT_EQ(form.Text(5), "      2.00");
}

TEST(CalcFields, CyclesEndAndLeaveValuesAsTheyAre) {
  // 2 = X + B and 3 = A * 2 depend on each other; 4 refers to itself.
  TestForm form({Integer(), Calc(kind::Double), Calc(kind::Double), Calc(kind::Double)});
  SetFormula(form, 2, Ref(1) + "+" + Ref(3));
  SetFormula(form, 3, Ref(2) + "*2");
  SetFormula(form, 4, Ref(4) + "+" + Ref(1));
  for (int i = 2; i <= 4; ++i) StoreNumber(form.values, form.fields[static_cast<size_t>(i)], kind::Double, 0);
  CalcContext ctx;
  Enter(form, 1, "1");
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(2), "      1.00");
  EXPECT_EQ(form.Text(3), "      2.00");
  EXPECT_EQ(form.Text(4), "      1.00");
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(2), "      3.00");  // 1 + the 2 of the first round
  EXPECT_EQ(form.Text(3), "      6.00");
  EXPECT_EQ(form.Text(4), "      2.00");
  // Called for the self-dependent field itself, nothing is recomputed.
  CalcFields(ctx, 0, 4, form.values, form.fields);
  EXPECT_EQ(form.Text(4), "      2.00");
}

TEST(CalcFields, TextComparedWithALiteral) {
  // 1 a name of 5 characters; 2..5 compare it.
  TestForm form({{kind::Text, 5, 5},
                 Calc(kind::Integer, 6, 2, 0),
                 Calc(kind::Integer, 6, 2, 0),
                 Calc(kind::Integer, 6, 2, 0),
                 Calc(kind::Integer, 6, 2, 0)});
  SetFormula(form, 2, Ref(1) + "=\"ABC  \"");
  SetFormula(form, 3, Ref(1) + " = \"ABC\"");
  SetFormula(form, 4, "\"abc  \"=" + Ref(1));
  SetFormula(form, 5, Join({"(", Ref(1), "=\"ABC  \") AND 7"}));
  Enter(form, 1, "abc");
  CalcContext ctx;
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(2), "    -1");  // full text, trailing blanks included; case does not matter
  EXPECT_EQ(form.Text(3), "     0");  // the literal lacks the blanks
  EXPECT_EQ(form.Text(4), "    -1");
  EXPECT_EQ(form.Text(5), "     7");
}

TEST(CalcFields, TextFormulas) {
  // 1 first name, 2 last name; 3 copies the first name; 4 joins both.
  TestForm form(
      {{kind::Text, 8, 8}, {kind::Text, 8, 8}, Calc(kind::Text, 8, 8), Calc(kind::UpperText, 14, 14)});
  SetFormula(form, 3, Ref(1));
  SetFormula(form, 4, Ref(1) + "+\" \"+" + Ref(2));
  CalcContext ctx;
  Enter(form, 1, "John");
  Enter(form, 2, "Smith");
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(3), "John    ");
  EXPECT_EQ(form.Text(4), "JOHN SMITH    ");
  EXPECT_EQ(form.Stored(4), "JOHN SMITH    ");

  // The copy filled its field once; later changes of the source leave it.
  Enter(form, 1, "Jim");
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(3), "John    ");
  EXPECT_EQ(form.Text(4), "JIM SMITH     ");
}

TEST(CalcFields, ResultOutsideTheRangeIsZero) {
  TestForm form({Integer(), Calc(kind::Double), Calc(kind::Integer, 6, 2, 0), Calc(kind::Double)});
  form.fields[2].MaxValue = 100;
  SetFormula(form, 2, Ref(1) + "*2");
  SetFormula(form, 3, Ref(1) + "*800");  // beyond a 2-byte integer at 60, though MaxValue allows it
  SetFormula(form, 4, Ref(1) + "/0");    // a failed evaluation gives 0
  CalcContext ctx;
  Enter(form, 1, "40");
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(2), "     80.00");
  EXPECT_EQ(form.Text(3), "32,000");
  Enter(form, 1, "60");
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(2), "      0.00");  // 0 formatted by its kind, not a blank
  EXPECT_EQ(form.Text(3), "     0");
  EXPECT_EQ(form.Text(4), "      0.00");
  EXPECT_EQ(form.Stored(3), std::string("\0\0", 2));
}

// A formula over blank fields only gives a blank; beside a value a blank
// counts as 0.
TEST(CalcFields, BlankValuesCountAsZeroBesideValuesAndDatesAsDays) {
  // 1 invoice date, 2 due = date + 30, 3 a long, 4 blank double, 5 = 3 + 4.
  TestForm form({{kind::Date, 10, 2, 0, -kMost, kMost},
                 Calc(kind::Date, 10, 2),
                 {kind::Long, 8, 4, 0, -kMost, kMost},
                 Double(),
                 Calc(kind::Double),
                 {kind::Single, 8, 4, -1, -kMost, kMost},
                 Calc(kind::Double, 20, 8, -1)});
  SetFormula(form, 2, Ref(1) + "+30");
  SetFormula(form, 5, Ref(3) + "+" + Ref(4));
  SetFormula(form, 7, Ref(6) + "*3");
  CalcContext ctx;
  Enter(form, 1, "  -  -19  ");
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(2), "  -  -19  ");                  // not day 0 + 30, 01-30-1980
  EXPECT_EQ(form.Stored(2), std::string("\x01\x80", 2));  // the blank date
  Enter(form, 1, "01-05-1985");
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(2), "02-04-1985");

  Enter(form, 3, "");
  Enter(form, 4, "");
  CalcFields(ctx, 0, 3, form.values, form.fields);
  EXPECT_EQ(form.Text(5), "          ");
  Enter(form, 3, "7");
  CalcFields(ctx, 0, 3, form.values, form.fields);
  EXPECT_EQ(form.Text(5), "      7.00");

  // A single's value text has its own seven digits.
  Enter(form, 6, ".1");
  CalcFields(ctx, 0, 6, form.values, form.fields);
  EXPECT_EQ(form.Text(7), "                  .3");
}

TEST(CalcFields, AValueTextHoldingAReferenceMarkerEnds) {
  TestForm form({{kind::Text, 6, 6}, Calc(kind::Double)});
  SetFormula(form, 2, Ref(1) + "+1");
  Enter(form, 1, "F 1");
  CalcContext ctx;
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(2), "      0.00");  // the text is no number; the formula gives nothing useful
}

TEST(CalcFields, OnlyFieldsOfThePageShownAreRedrawn) {
  // Page 1: 1 quantity, 2 = Q*2 on row 2. Page 2 (header 3): 4 = Q*3 on row 5.
  TestForm form({Integer(), Calc(kind::Double), {kind::PageHeader, 0, 0}, Calc(kind::Double)});
  form.fields[0].FieldCount() = 2;
  form.fields[3].FieldCount() = 1;
  form.fields[4].DataPos = form.fields[2].DataPos + form.fields[2].DataLen;
  form.fields[4].Row = 5;
  for (int i : {2, 4}) form.fields[static_cast<size_t>(i)].Attr = 15;
  SetFormula(form, 2, Ref(1) + "*2");
  SetFormula(form, 4, Ref(1) + "*3");
  CalcContext ctx;
  SelectAdapter(ctx, Adapter::VgaColour);
  SetVideoMode(ctx, video_mode::Vga);
  ctx.settings[setting::CharHeight] = 16;
  Enter(form, 1, "4");
  CalcFields(ctx, 0, 1, form.values, form.fields);
  EXPECT_EQ(form.Text(2), "      8.00");
  EXPECT_EQ(form.Text(4), "     12.00");
  auto litInRow = [&](int row) {
    int lit = 0;
    for (int y = 16 * (row - 1); y < 16 * row; ++y) {
      for (int x = 0; x < 640; ++x)
        lit += GetPixel(ctx, static_cast<int16_t>(x), static_cast<int16_t>(y)) != 0;
    }
    return lit;
  };
  EXPECT_GT(litInRow(2), 0);
  EXPECT_EQ(litInRow(5), 0);
}

}  // namespace
}  // namespace dvx
