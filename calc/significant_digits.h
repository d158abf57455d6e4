#pragma once
// Exact rounding of a binary floating-point value to a number of
// significant decimal digits with integer arithmetic: the quick path of
// NumberText, which rounds every intermediate result of the evaluator.
#include <cstdint>
#include <optional>

namespace dvx {

// A value rounded to `places` digits: digits * 10^(exponent - places + 1),
// with 10^(places - 1) <= digits < 10^places.
struct RoundedDecimal {
  uint64_t digits;
  int exponent;
};

// A positive finite value as m * 2^e, read from its bits: a double's 52
// stored bits and its hidden one, or the x87 extended format's explicit
// 64-bit mantissa.
struct BinaryValue {
  uint64_t m;
  int e;
  bool isDouble;  // the value is a double exactly
};

// Nothing for subnormals (far outside what the quick paths serve) and for
// long doubles of another format.
std::optional<BinaryValue> Decompose(double value);
std::optional<BinaryValue> Decompose(long double value);

// Rounds to `places` (1 to 19) digits, to nearest, ties to even, exactly.
// Gives nothing for magnitudes outside about 1E-4 .. 1E+35, where the
// caller takes the library's slower conversion.
std::optional<RoundedDecimal> RoundToSignificant(const BinaryValue& value, int places);

// The value as an integer when it is a whole number below `limit`.
std::optional<uint64_t> WholeNumberBelow(const BinaryValue& value, uint64_t limit);

}  // namespace dvx
