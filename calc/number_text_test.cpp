#include "calc/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dvx {
namespace {

struct DoubleCase {
  double value;
  const char* text;
};

TEST(NumberText, Doubles) {
  const DoubleCase cases[] = {
      {0, " 0"},
      {-0.0, " 0"},                  // no negative zero
      {5, " 5"},
      {-5, "-5"},
      {0.5, " .5"},                  // no 0 before the point
      {-0.25, "-.25"},
      {1234.5, " 1234.5"},
      {1e20, " 1D+20"},
      {0.1 + 0.2, " .3"},            // rounded to 16 digits
      {1.0 / 3, " .3333333333333333"},
      {2.0 / 3, " .6666666666666666"},  // .66666666666666663
      {123.456789012345678, " 123.4567890123457"},
      {1e100, " 1D+100"},
      {-1.5e-300, "-1.5D-300"},
      {1.7976931348623157e308, " 1.797693134862316D+308"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(NumberText, DoubleSwitchesToExponentBeyondSixteenPlaces) {
  const DoubleCase cases[] = {
      {1e15, " 1000000000000000"},            // 16 integer digits: fixed
      {1234567890123456, " 1234567890123456"},
      {1e16, " 1D+16"},                       // 17 integer digits
      {12345678901234567.0, " 1.234567890123457D+16"},
      {9999999999999998, " 9999999999999998"},
      {1e-16, " .0000000000000001"},          // 15 zeros and one digit
      {1e-17, " 1D-17"},
      {1.5e-15, " .0000000000000015"},
      {1.5e-16, " 1.5D-16"},
      {1.0 / 30, " 3.333333333333333D-02"},   // 1 zero + 16 digits
      {0.0123, " .0123"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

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
  EXPECT_EQ(NumberText(int32_t{-2147483647 - 1}), "-2147483648");
  EXPECT_EQ(NumberText(std::numeric_limits<double>::infinity()), "%");
  EXPECT_EQ(NumberText(std::nan("")), "%");
  EXPECT_EQ(BareNumberText(0.5), ".5");
  EXPECT_EQ(BareNumberText(-4.0), "-4");
  EXPECT_EQ(BareNumberTextInPlace(1.0L / 3 * 3).View(), "1");
  EXPECT_EQ(BareNumberTextInPlace(static_cast<long double>(1.0 / 3) * 3).View(), ".9999999999999999");
  EXPECT_EQ(BareNumberTextInPlace(-1e-300L).View(), "-1D-300");
}

TEST(NumberText, ReadsBackToTheSameValue) {
  for (double v : {1.0 / 3, 2.0 / 3, 1e-17, 1.5e-16, 12345678901234567.0, 1e308, -0.1}) {
    double rounded = ReadNumber(NumberText(v));
    EXPECT_EQ(NumberText(rounded), NumberText(v)) << v;
    EXPECT_NEAR(rounded, v, std::fabs(v) * 1e-15) << v;
  }
}

struct ReadCase {
  const char* text;
  double value;
};

TEST(ReadNumber, ReadsTheLeadingNumber) {
  const ReadCase cases[] = {
      {"12", 12},         {" -1.5D+3", -1500}, {"1e3", 1000}, {".5", 0.5},     {"5.", 5},
      {".", 0},           {"abc", 0},          {"1E", 1},     {"1E+", 1},      {"+7", 7},
      {"INF", 0},         {"NAN", 0},          {"1.5.3", 1.5}, {"2.5d-1x", 0.25}, {"1D-999", 0},
      {"-0004.50", -4.5}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.text), c.value) << c.text;
  EXPECT_EQ(ReadNumber("1D999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ReadNumber("-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(ReadNumber(".0001E-400"), 0);
}

}  // namespace
}  // namespace dvx
