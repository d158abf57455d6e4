/*
 * Pins the exact text NumberText and its bare forms give for doubles, singles and integers, and
 * the value ReadNumber takes back from text. Tables of literal cases cover signs, the switch
 * between fixed and exponent notation, and values out of range. A round trip then feeds texts
 * through ReadNumber, and a random run compares NumberText with std::to_chars, with Significant
 * reducing both notations to the same digits and exponent.
 */
#include "calc/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>

namespace dvx {
namespace {

// The expected text includes the leading blank that a number that is not negative carries.
struct DoubleCase {
  double value;
  const char* text;
};

TEST(NumberText, Doubles) {
  const DoubleCase cases[] = {
      {0, " 0"},
      {-0.0, " 0"},  // no negative zero
      {5, " 5"},
      {-5, "-5"},
      {0.5, " .5"},  // no 0 before the point
      {-0.25, "-.25"},
      {1234.5, " 1234.5"},
      {1e20, " 1D+20"},
      {0.1 + 0.2, " .3"},  // rounded to 16 digits
      {1.0 / 3, " .3333333333333333"},
      {2.0 / 3, " .6666666666666666"},  // .66666666666666663
      {123.456789012345678, " 123.4567890123457"},
      {1e100, " 1D+100"},
      {-1.5e-300, "-1.5D-300"},
      {1.7976931348623157e308, " 1.797693134862316D+308"},
      // The shortest text that reads back as the double, not its exact
      // 16-digit rounding 9.300000000000001.
      {9.3, " 9.3"},
      {0.7 + 0.1, " .7999999999999999"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(NumberText, DoubleSwitchesToExponentBeyondSixteenPlaces) {
  const DoubleCase cases[] = {
      {1e15, " 1000000000000000"},  // 16 integer digits: fixed
      {1234567890123456, " 1234567890123456"},
      {1e16, " 1D+16"},  // 17 integer digits
      {12345678901234567.0, " 1.234567890123457D+16"},
      {9999999999999998, " 9999999999999998"},
      {1e-16, " .0000000000000001"},  // 15 zeros and one digit
      {1e-17, " 1D-17"},
      {1.5e-15, " .0000000000000015"},
      {1.5e-16, " 1.5D-16"},
      {1.0 / 30, " 3.333333333333333D-02"},  // 1 zero + 16 digits
      {0.0123, " .0123"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

// The value must stay a float: a double here would pick the other overload and be written with 16
// digits and a D exponent.
struct SingleCase {
  float value;
  const char* text;
};

TEST(NumberText, SinglesHaveSevenDigits) {
  const SingleCase cases[] = {
      {0.1f, " .1"},
      {-2.5f, "-2.5"},
      {1234567.f, " 1234567"},
      {9999999.f, " 9999999"},
      {12345678.f, " 1.234568E+07"},
      {1e7f, " 1E+07"},
      {1e-7f, " .0000001"},
      {1e-8f, " 1E-08"},
      {1.0f / 3, " .3333333"},
      {3.4028235e38f, " 3.402823E+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(NumberText, IntegersAndNonFinite) {
  EXPECT_EQ(NumberText(5), " 5");
  EXPECT_EQ(NumberText(-32767), "-32767");
  // The smallest int32_t gives the longest integer text, 11 characters, and its sign takes the
  // place of the blank.
  EXPECT_EQ(NumberText(int32_t{-2147483647 - 1}), "-2147483648");
  EXPECT_EQ(NumberText(std::numeric_limits<double>::infinity()), "%");
  EXPECT_EQ(NumberText(std::nan("")), "%");
  EXPECT_EQ(BareNumberText(0.5), ".5");
  EXPECT_EQ(BareNumberText(-4.0), "-4");
  EXPECT_EQ(BareNumberTextInPlace(1.0L / 3 * 3).View(), "1");
  // The double nearest 1/3 keeps its error when widened, so the product is just below 1. This
  // needs a long double wider than double; in plain double arithmetic the product would round to
  // 1.
  EXPECT_EQ(BareNumberTextInPlace(static_cast<long double>(1.0 / 3) * 3).View(), ".9999999999999999");
  EXPECT_EQ(BareNumberTextInPlace(-1e-300L).View(), "-1D-300");
  // An extended result that is no double is rounded exactly.
  EXPECT_EQ(BareNumberTextInPlace(static_cast<long double>(9.3) * 10).View(), "93.00000000000001");
  EXPECT_EQ(BareNumberTextInPlace(static_cast<long double>(9.3)).View(), "9.3");
}

// Sixteen digits do not identify every double, so the value may move slightly while its text must
// not. 12345678901234567.0 is held as 12345678901234568, and its text reads back as
// 12345678901234570, which gives the same text again.
TEST(NumberText, ReadsBackToTheSameValue) {
  for (double v : {1.0 / 3, 2.0 / 3, 1e-17, 1.5e-16, 12345678901234567.0, 1e308, -0.1}) {
    double rounded = ReadNumber(NumberText(v));
    EXPECT_EQ(NumberText(rounded), NumberText(v)) << v;
    EXPECT_NEAR(rounded, v, std::fabs(v) * 1e-15) << v;
  }
}

// The significant digits of a number text (any notation, E or D) and the
// decimal exponent of the first: "1.5D+03" and " 1500" both give 15, 3.
std::pair<std::string, int> Significant(std::string_view text) {
  std::string digits;
  int point = -1;
  int exponent = 0;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == '.') {
      point = static_cast<int>(digits.size());
    } else if (c == 'e' || c == 'E' || c == 'D') {
      // std::stoi accepts the sign, including "+", and leading zeros.
      exponent = std::stoi(std::string(text.substr(i + 1)));
      break;
    }
  }
  if (point < 0) point = static_cast<int>(digits.size());
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return {"0", 0};
  // For ".0123" the digits are 0123, point is 0 and first is 1, so the exponent is 0 - 1 - 1 = -2,
  // as in 1.23E-02.
  int e = point - static_cast<int>(first) - 1 + exponent;
  digits = digits.substr(first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, e};
}

// NumberText of a double is its shortest text that reads back as it when
// that has at most 16 digits, else its rounding to 16 digits.
TEST(NumberText, ShortestTextOrSixteenDigits) {
  // A fixed seed repeats the same sequence, so a failure can be reproduced.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-30, 40);
  std::uniform_real_distribution<double> mantissa(1, 10);
  for (int i = 0; i < 20000; ++i) {
    double v = mantissa(random) * std::pow(10.0, std::floor(exponent(random)));
    // Tiny values become 0 here, which Significant reports as "0" with exponent 0 for both texts.
    if (i % 3 == 0) v = std::round(v * 100) / 100;  // typed amounts: few digits
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string reference(buf, r.ptr);
    if (Significant(reference).first.size() > 16) {
      // The precision counts digits after the first, so 15 asks for 16 significant digits.
      r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 15);
      reference.assign(buf, r.ptr);
    }
    ASSERT_EQ(Significant(NumberText(v)), Significant(reference)) << reference;
  }
}

struct ReadCase {
  const char* text;
  double value;
};

TEST(ReadNumber, ReadsTheLeadingNumber) {
  const ReadCase cases[] = {
      {"12", 12},     {" -1.5D+3", -1500}, {"1e3", 1000}, {".5", 0.5},        {"5.", 5},  {".", 0},
      {"abc", 0},     {"1E", 1},           {"1E+", 1},    {"+7", 7},          {"INF", 0}, {"NAN", 0},
      {"1.5.3", 1.5}, {"2.5d-1x", 0.25},   {"1D-999", 0}, {"-0004.50", -4.5}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.text), c.value) << c.text;
  // These go past the double range, where ReadNumber picks infinity or 0 from the decimal
  // magnitude: one integer digit plus 999 is above 0, while three leading zeros with exponent -400
  // give -403.
  EXPECT_EQ(ReadNumber("1D999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ReadNumber("-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ReadNumber(".0001E-400"), 0);
}

}  // namespace
}  // namespace dvx
