#pragma once
// The one conversion of a number to text used throughout the engine, and the
// one way a number is read back from text.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace dvx {

// The characters a number text is read from: its digits, and the letters
// that may start its exponent.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Significant digits of a number text: doubles and singles.
constexpr int kDoubleDigits = 16;
constexpr int kSingleDigits = 7;

// A blank for a number that is not negative, "-" for a negative one, then
// the number rounded to 16 (single: 7) significant digits with the trailing
// zeros of its fraction dropped and no "0" before the point (.5, -.25).
//
// Fixed notation is used while every digit it has to write fits in those
// significant places: integers up to 16 (7) digits, and fractions whose
// leading zeros after the point plus their digits are at most 16 (7).
// Beyond that the exponent form: one digit, the point and the other digits
// when there are any, then D (double) or E (single), the sign and at least
// two exponent digits: 1D+16, 1.5D-17, 1E+07, 2.5E-08.
// A value that is not finite has no number text; it gives "%".
std::string NumberText(double x);
std::string NumberText(float x);
std::string NumberText(int32_t x);

// NumberText without its leading blank; a negative number keeps its "-".
std::string BareNumberText(double x);

// A number text kept in place: the evaluator writes one for every step.
class NumberTextBuffer {
 public:
  void Append(char c) {
    if (size_ < chars_.size()) chars_[size_++] = c;
  }
  void Append(std::string_view text) {
    const size_t n = std::min(text.size(), chars_.size() - size_);
    std::memcpy(chars_.data() + size_, text.data(), n);
    size_ += n;
  }
  std::string_view View() const { return std::string_view(chars_.data(), size_); }

 private:
  std::array<char, 48> chars_;  // the longest text is 33 characters; only size_ of them are set
  size_t size_ = 0;
};

// BareNumberText of an extended-precision value, rounded to 16 digits from
// there: the evaluator computes each step so, and 1/3*3 gives
// .9999999999999999, not 1.
NumberTextBuffer BareNumberTextInPlace(long double x);

// The number at the start of `text` (leading blanks passed over): an
// optional sign, digits with at most one point, and an optional exponent of
// E, e, D or d, an optional sign and digits. Reading stops at the first
// character that does not fit; no digits give 0. A magnitude beyond the
// double range gives an infinity, one below it 0.
double ReadNumber(std::string_view text);

}  // namespace dvx
