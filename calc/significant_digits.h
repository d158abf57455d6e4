#pragma once
// Exact rounding of a binary floating-point value to 16 significant
// decimal digits with integer arithmetic: the quick path of NumberText,
// which rounds every intermediate result of the evaluator.
#include <cstdint>
#include <optional>

namespace dvx {

// A value rounded to 16 digits: digits * 10^(exponent - 15), with
// 10^15 <= digits < 10^16.
struct SixteenDigits {
  uint64_t digits;
  int exponent;
};

// `value` must be positive and finite. Rounds to nearest, ties to even,
// exactly. Gives nothing for magnitudes outside about 1E-4 .. 1E+35 (and for
// long doubles wider than 64 bits), where the caller takes the library's
// slower conversion.
std::optional<SixteenDigits> RoundToSixteenDigits(double value);
std::optional<SixteenDigits> RoundToSixteenDigits(long double value);

}  // namespace dvx
