#include "calc/numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace dvx {
namespace {

struct ParseCase {
  const char* text;
  int16_t error;
  double value;
};

TEST(ParseNumber, DropsWhatCannotBelongToANumber) {
  const ParseCase cases[] = {
      {"$1,234.50", 0, 1234.5},
      {" 12 345 ", 0, 12345},
      {"1.5e3", 0, 1500},
      {"2D2", 0, 200},
      {"e5", 0, 5},  // an exponent letter before any digit goes
      {"abc", 0, 0},
      {"", 0, 0},
      {"-7", 0, -7},
      {"1-2-3", 0, 1},    // the third sign ends the scan
      {"1.2.3", 0, 1.2},  // so does a second point
      {"1E5E3", 0, 1e5},  // and a second exponent letter
      {"1.79769313486231E308", 0, 1.79769313486231e308},
      {"1E-307", 0, 1e-307},
  };
  for (const auto& c : cases) {
    ParsedNumber r = ParseNumber(c.text);
    EXPECT_EQ(r.error, c.error) << c.text;
    EXPECT_EQ(r.value, c.value) << c.text;
  }
}

TEST(ParseNumber, RejectsBeyondTheDoubleRange) {
  for (const char* text : {"1E309", "1.8E308", "-2D308", ".5E309", "1E-309", "1D-400",
                           // beyond the double maximum yet below 1.79769313486232E+308
                           "1.797693134862316E308"}) {
    ParsedNumber r = ParseNumber(text);
    EXPECT_EQ(r.error, -1) << text;
    EXPECT_EQ(r.value, 0) << text;
  }
  EXPECT_EQ(ParseNumber(std::string(308, '9')).error, 0);
  EXPECT_EQ(ParseNumber(std::string(309, '1')).error, -1);  // 309 integer digits
}

struct MaskCase {
  const char* mask;
  const char* number;
  const char* result;
};

TEST(FormatUsing, MaskExamples) {
  const MaskCase cases[] = {
      {"#####,.##", " 1234.567", " 1,234.57"},
      {"#.##", " 12.345", "%.35"},
      {"$$####,.##", "-1234.5", "-$1,234.50"},
      {"**$#####,.##", " 12.5", "******$12.50"},
      {".##", " .999", "%00"},  // the carry writes "1" though no integer place
      {"#####,.##", " 999.999", " 1,000.00"},
      {"###,.##", "-.001", "  -0.00"},
      {"##.##", " .5", " 0.50"},
      {".##", " .5", ".50"},             // no integer place, no "0"
      {"####.##", " 2.675", "   2.68"},  // rounds the text, not the binary value
      {"#####,", " 123456", "%3,456"},
      {"#########,", " 999999.5", " 1,000,000"},
      {"####", " 1234567", "%567"},
      {"##,##,#.##", " 12345.6", "  12345.60"},  // two commas: no grouping
      {"##.#.#", " 1.25", "  1.25"},             // the first point starts the places
      {"+###", " 5", "  +5"},
      {"+###", "-5", "  -5"},
      {"$$###", " 12", "  $12"},
      {"**###", " 5", "****5"},
      {"#######", " 1.5D+3", "   1500"},
      {"#.###", " 1.5E-2", "0.015"},
      {"###", " 2.5", "  3"},
      {"##,", " 0", "  0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatUsing(c.number, c.mask), c.result) << c.mask << " " << c.number;
}

TEST(FormatUsing, InvalidMasksGiveNothing) {
  for (const char* mask : {"", "+", "$##", "*##", "#x#", "##$$", "## ", "#+#"})
    EXPECT_EQ(FormatUsing(" 5", mask), "") << mask;
}

FieldDef NumberField(int16_t k, int width, int16_t decimals, std::string_view currency = "") {
  FieldDef f;
  f.Kind = k;
  f.LeftCol = 1;
  f.RightCol = static_cast<int16_t>(width);
  f.Decimals = decimals;
  SetFixedText(f.CurrencyText, currency);
  return f;
}

std::string Formatted(double value, const FieldDef& f) {
  std::string text(static_cast<size_t>(f.RightCol), '?');
  FormatNumber(value, f, text);
  return text;
}

TEST(FormatNumber, MasksByWidthAndDecimals) {
  EXPECT_EQ(Formatted(1234.5, NumberField(kind::Double, 10, 2)), "  1,234.50");
  EXPECT_EQ(Formatted(1234567, NumberField(kind::Long, 10, 0)), " 1,234,567");
  EXPECT_EQ(Formatted(999.999, NumberField(kind::Double, 9, 2)), " 1,000.00");
  EXPECT_EQ(Formatted(-0.001, NumberField(kind::Double, 6, 2)), " -0.00");
  EXPECT_EQ(Formatted(0.5, NumberField(kind::Double, 6, 2)), "  0.50");
  EXPECT_EQ(Formatted(2.675, NumberField(kind::Double, 6, 2)), "  2.68");
  EXPECT_EQ(Formatted(123456, NumberField(kind::Integer, 6, 0)), "%3,456");
  EXPECT_EQ(Formatted(2.7, NumberField(kind::Integer, 6, 0)), "     3");
  // Too narrow for the point: the mask is all digit places.
  EXPECT_EQ(Formatted(12.5, NumberField(kind::Double, 3, 2)), " 13");
}

TEST(FormatNumber, FreeFormatKeepsTheLeftPart) {
  EXPECT_EQ(Formatted(1234.5678, NumberField(kind::Double, 5, -1)), "1234.");
  EXPECT_EQ(Formatted(0.5, NumberField(kind::Double, 8, -1)), "      .5");
  EXPECT_EQ(Formatted(-3, NumberField(kind::Double, 4, -1)), "  -3");
  // Scroll bars always show free format.
  EXPECT_EQ(Formatted(42, NumberField(kind::HScrollBar, 6, 2)), "    42");
}

TEST(FormatNumber, SinglesShowSevenDigits) {
  // A single read back from the record, widened to a double, shows the
  // digits the single holds.
  EXPECT_EQ(Formatted(static_cast<float>(0.1), NumberField(kind::Single, 10, -1)), "        .1");
  EXPECT_EQ(Formatted(static_cast<float>(2.675), NumberField(kind::Single, 6, 2)), "  2.68");
}

TEST(FormatNumber, CurrencySymbol) {
  EXPECT_EQ(Formatted(1234.5, NumberField(kind::Currency, 12, 2)), "   $1,234.50");
  EXPECT_EQ(Formatted(1234.5, NumberField(kind::Currency, 12, 2, "DM")), " DM 1,234.50");
  EXPECT_EQ(Formatted(1234.5, NumberField(kind::Currency, 12, 2, "\x9C")),
            "   \x9C"
            "1,234.50");
  EXPECT_EQ(Formatted(1234.5, NumberField(kind::Currency, 12, 2, "US$")), "   $1,234.50");
  EXPECT_EQ(Formatted(1.5, NumberField(kind::Currency, 10, 2, "EURO")), " EURO 1.50");
  // No room before the "$": the symbol starts at the first position and
  // writes no more characters than the "$" position.
  EXPECT_EQ(Formatted(123.45, NumberField(kind::Currency, 10, 2, "EURO")), "EURO123.45");
  EXPECT_EQ(Formatted(-5, NumberField(kind::Currency, 8, 2)), "  -$5.00");
  // A symbol of several characters keeps the sign in front of it.
  EXPECT_EQ(Formatted(-5, NumberField(kind::Currency, 12, 2, "DM")), "    -DM 5.00");
  EXPECT_EQ(Formatted(-1234.5, NumberField(kind::Currency, 12, 2, "DM")), "-DM 1,234.50");
  EXPECT_EQ(Formatted(-5, NumberField(kind::Currency, 12, 2, "\x9C")),
            "      -\x9C"
            "5.00");
  // No room for both: the sign is kept, the symbol cut.
  EXPECT_EQ(Formatted(-123.45, NumberField(kind::Currency, 10, 2, "EURO")), "-EUR123.45");
}

}  // namespace
}  // namespace dvx
