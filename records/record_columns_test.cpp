/*
 * Checks the choice and typing of columns, and the round trip of packed notes through whole,
 * truncated and redesigned forms. The forms are built from field lists whose position, counted
 * from 1, is the field number the checks use.
 */
#include "records/record_columns.h"

#include <gtest/gtest.h>

#include "calc/calc_test_support.h"

namespace dvx {
namespace {

using test::TestForm;

TEST(RecordColumns, OneTypedColumnPerNamedFieldThatHoldsAValue) {
  // Four entries get no column: 5 is a box with minimum 0, 7 a button, 8 repeats NAME in lower
  // case and 9 has no name. The others keep their field number, so COST is still 10.
  TestForm form({{.kind = kind::Text, .name = "NAME"},
                 {.kind = kind::VScrollBar, .width = 6, .dataLen = 2, .name = "LEVEL"},
                 {.kind = kind::Calculated, .dataLen = 4, .bottom = kind::Single, .name = "RATE"},
                 {.kind = kind::EuroDate, .dataLen = 2, .name = "DAY"},
                 {.kind = kind::Box, .width = 1, .dataLen = 1, .minValue = 0, .name = "AREA"},
                 {.kind = kind::Box, .width = 1, .dataLen = 1, .minValue = -2, .name = "TICK"},
                 {.kind = kind::Button, .dataLen = 0, .name = "GO"},
                 {.kind = kind::Phone, .width = 14, .dataLen = 10, .name = "name"},
                 {.kind = kind::Text, .name = ""},
                 {.kind = kind::Currency, .dataLen = 8, .name = "COST"}});
  std::vector<std::string> seen;
  for (const RecordColumn& c : RecordColumns(form.fields))
    seen.push_back(std::to_string(c.field) + " " + c.name + " " + std::to_string(static_cast<int>(c.type)));
  auto t = [](SqlType type) { return std::to_string(static_cast<int>(type)); };
  // RATE is calculated and gets its type from the kind in .bottom.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"1 NAME " + t(SqlType::Text), "2 LEVEL " + t(SqlType::Integer),
                                      "3 RATE " + t(SqlType::Real), "4 DAY " + t(SqlType::Date),
                                      "6 TICK " + t(SqlType::Boolean), "10 COST " + t(SqlType::Numeric)}));
}

TEST(RecordColumns, DamagedPackedTextsAreReadAsFarAsTheyGo) {
  TestForm form({{.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "A"},
                 {.kind = kind::Text, .width = 4, .dataLen = 4, .name = "B"},
                 {.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "C"}});
  form.Text(1) = "first";
  form.Text(3) = "third";
  const std::string packed = PackOtherTexts(form.values, form.fields);
  TestForm back({{.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "A"},
                 {.kind = kind::Text, .width = 4, .dataLen = 4, .name = "B"},
                 {.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "C"}});
  UnpackOtherTexts(packed, back.values, back.fields);
  EXPECT_EQ(back.Text(1), "first");
  EXPECT_EQ(back.Text(3), "third");

  // Cut inside the second text: the first stays, the second is empty.
  UnpackOtherTexts(packed.substr(0, packed.size() - 2), back.values, back.fields);
  // Each entry takes 14 bytes of head plus five of text, 38 in all. With 36 left the second entry
  // starts at 19 and its text at 33, where only 3 of the 5 bytes remain.
  EXPECT_EQ(back.Text(1), "first");
  EXPECT_EQ(back.Text(3), "");

  // The form redesigned: C moved first, A renamed away, an unnamed notes
  // field at A's old place. C's text follows its name; A's has no home.
  TestForm moved({{.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "C"},
                  {.kind = kind::Text, .width = 4, .dataLen = 4, .name = "B"},
                  {.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "D"}});
  UnpackOtherTexts(packed, moved.values, moved.fields);
  EXPECT_EQ(moved.Text(1), "third");
  EXPECT_EQ(moved.Text(2), "    ");
  // C's text was packed with index 3, which is D's place here, but the index of a named text is
  // ignored.
  EXPECT_EQ(moved.Text(3), "");
}

}  // namespace
}  // namespace dvx
