/*
 * Checks the integer rounding against worked values and against std::to_chars. Ours writes a
 * RoundedDecimal in the same scientific notation that Reference gets from the library, so the two
 * compare as strings, and "none" stands for a value the quick path declines.
 */
#include "calc/significant_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

namespace dvx {
namespace {

// The library's correctly rounded conversion, as the reference.
template <typename Real>
std::string Reference(Real value) {
  char buf[64];
  // 15 places after the point make 16 significant digits, the number Ours asks for.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 15);
  return std::string(buf, r.ptr);
}

template <typename Real>
std::string Ours(Real value) {
  std::optional<BinaryValue> bits = Decompose(value);
  std::optional<RoundedDecimal> d = bits ? RoundToSignificant(*bits, 16) : std::nullopt;
  if (!d) return "none";
  std::string digits = std::to_string(d->digits);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d->exponent < 0 ? '-' : '+', std::abs(d->exponent));
  return digits.substr(0, 1) + "." + digits.substr(1) + exponent;
}

TEST(RoundToSignificant, Examples) {
  EXPECT_EQ(Ours(1.0 / 3), "3.333333333333333e-01");
  // The double nearest 1/3 lies slightly below it. The extended product keeps that shortfall,
  // where a double product would round to 1.
  EXPECT_EQ(Ours(static_cast<long double>(1.0 / 3) * 3), "9.999999999999999e-01");
  EXPECT_EQ(Ours(1234567890123456.5), "1.234567890123456e+15");  // a tie goes to the even digit
  EXPECT_EQ(Ours(1234567890123457.5), "1.234567890123458e+15");
  // Doubles are 2 apart here, so this literal is already 10^16 when it arrives.
  EXPECT_EQ(Ours(9999999999999999.0), "1.000000000000000e+16");
  EXPECT_EQ(Ours(0.5), "5.000000000000000e-01");
  EXPECT_EQ(Ours(1e-5), "none");  // beyond the quick range
  EXPECT_EQ(Ours(1e40), "none");
  std::optional<RoundedDecimal> fifteen = RoundToSignificant(*Decompose(9.3), 15);
  ASSERT_TRUE(fifteen);
  EXPECT_EQ(fifteen->digits, 930000000000000u);
  std::optional<RoundedDecimal> three = RoundToSignificant(*Decompose(0.0012345), 3);
  ASSERT_TRUE(three);
  EXPECT_EQ(three->digits, 123u);
  EXPECT_EQ(three->exponent, -3);
}

TEST(WholeNumberBelow, ReadsWholeNumbersFromTheBits) {
  EXPECT_TRUE(Decompose(9.3)->isDouble);
  EXPECT_FALSE(Decompose(static_cast<long double>(1.0 / 3) * 3)->isDouble);
  // A widened double leaves the low 11 mantissa bits zero; the product above needs some of them.
  EXPECT_TRUE(Decompose(static_cast<long double>(1.0 / 3))->isDouble);
  EXPECT_EQ(Decompose(0.0), std::nullopt);
  EXPECT_EQ(WholeNumberBelow(*Decompose(5.0), 100), 5u);
  // The largest double below 10^16; the next one equals the limit, which is itself excluded.
  EXPECT_EQ(WholeNumberBelow(*Decompose(9999999999999998.0), 10000000000000000), 9999999999999998u);
  EXPECT_EQ(WholeNumberBelow(*Decompose(1e16), 10000000000000000), std::nullopt);
  EXPECT_EQ(WholeNumberBelow(*Decompose(2.5), 100), std::nullopt);
  EXPECT_EQ(WholeNumberBelow(*Decompose(0.75L), 100), std::nullopt);
  EXPECT_EQ(WholeNumberBelow(*Decompose(1234567.0L), 10000000), 1234567u);
  EXPECT_EQ(WholeNumberBelow(*Decompose(static_cast<long double>(1.0 / 3) * 3), 100), std::nullopt);
}

TEST(RoundToSignificant, AgreesWithTheLibraryAcrossItsRange) {
  // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> exponent(-4, 35);
  std::uniform_real_distribution<double> mantissa(1, 10);
  int compared = 0;
  for (int i = 0; i < 60000; ++i) {
    double d = mantissa(random) * std::pow(10.0, std::floor(exponent(random)));
    // The factor adds at most about 1E-16 of the value, filling mantissa bits that a double does
    // not have.
    long double extended =
        static_cast<long double>(d) * (1 + static_cast<long double>(mantissa(random)) * 1e-17L);
    for (auto [ours, reference] :
         {std::pair{Ours(d), Reference(d)}, std::pair{Ours(extended), Reference(extended)}}) {
      if (ours == "none") continue;
      ASSERT_EQ(ours, reference);
      ++compared;
    }
  }
  // Of 120000 comparisons, fewer than 20000 may be skipped as "none"; otherwise a quick path that
  // declined everything would pass.
  EXPECT_GT(compared, 100000);
}

}  // namespace
}  // namespace dvx
