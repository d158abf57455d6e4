/*
 * Pins the exact wording of refusals, calling the message functions directly with a store result,
 * a refused text and a field. Nothing is stored, so each row has to name the result that a store
 * would have given.
 */
#include "editor/field_messages.h"

#include <gtest/gtest.h>

#include "calc/values.h"

namespace dvx {
namespace {

// Only the kind and the limits matter to these messages; the columns just give the field a width
// of 10.
FieldDef Field(int16_t k, double min, double max) {
  FieldDef f;
  f.Kind = k;
  f.LeftCol = 1;
  f.RightCol = 10;
  f.MinValue = min;
  f.MaxValue = max;
  return f;
}

// Why each text was refused, as the window's second line and the tools say it.
TEST(RefusalReason, SaysWhatIsWrongWithTheLimit) {
  struct Case {
    int16_t result;
    const char* text;
    FieldDef field;
    const char* expected;
  };
  // Unreadable texts are sorted out before the limits are compared, so 1e999 is "not a number"
  // rather than above 100. The sentinel rows need limits that contain the value, or a limit would
  // be named instead. Day 1 is 01-01-1980, so 01-02-1980 lies one above that maximum.
  const Case cases[] = {
      {store_result::ValueRefused, "500  ", Field(kind::Integer, 0, 100),
       "500 is above the field's maximum 100"},
      {store_result::ValueRefused, "  -5", Field(kind::Integer, 0, 100), "-5 is below the field's minimum 0"},
      {store_result::ValueRefused, "-32767", Field(kind::Integer, -32768, 32767),
       "-32767 is reserved for a blank field"},
      {store_result::ValueRefused, "-2147483647", Field(kind::Long, -2147483648.0, 2147483647.0),
       "-2147483647 is reserved for a blank field"},
      {store_result::ValueRefused, "1e999", Field(kind::Double, 0, 100), "1e999 is not a number"},
      {store_result::ValueRefused, "1.5", Field(kind::Double, 2, 3), "1.5 is below the field's minimum 2"},
      {store_result::ValueRefused, "07-04-1890", Field(kind::Date, -29219, 31368), "07-04-1890 is no date"},
      {store_result::ValueRefused, "01-02-1980", Field(kind::Date, -29219, 1),
       "01-02-1980 is above the field's maximum 01-01-1980"},
      {store_result::NotADate, "02-30-1990", Field(kind::Date, -29219, 31368), "02-30-1990 is no date"},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusalReason(c.result, c.text, c.field), c.expected) << c.text;
}

// The range would contain the blank integer: the window says why instead.
TEST(RefusalText, TheRangeOrWhyAValueInsideItIsRefused) {
  const std::string pointer = "  \xC4\xC4\xC4\x10(";
  // The range keeps the blank that stands for a plus sign, hence " 0 ..  100" with two blanks
  // before 100.
  EXPECT_EQ(RefusalText(store_result::ValueRefused, "150", Field(kind::Integer, 0, 100)),
            "Value out of range!" + pointer + "150)\r 0 ..  100");
  EXPECT_EQ(RefusalText(store_result::ValueRefused, "-32767", Field(kind::Integer, -32768, 32767)),
            "Value out of range!" + pointer + "-32767)\r-32767 is reserved for a blank field");
}

}  // namespace
}  // namespace dvx
