#include "calc/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "calc/significant_digits.h"

namespace dvx {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Integers below this magnitude have at most `digits` digits and are
// written exactly, without going through the decimal rounding.
double ExactIntegerLimit(int digits) { return digits == kSingleDigits ? 1e7 : 1e16; }

void AppendExponent(NumberTextBuffer& out, char letter, int exponent) {
  out.Append(letter);
  out.Append(exponent < 0 ? '-' : '+');
  int e = std::abs(exponent);
  if (e < 10) out.Append('0');
  char buf[8];
  auto r = std::to_chars(buf, buf + sizeof buf, e);
  out.Append(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

// NumberText with `digits` significant digits and exponent letter `letter`;
// `lead` is the character written before a number that is not negative
// (a blank, or nothing for the bare form).
template <typename Real>
NumberTextBuffer Compose(Real x, int digits, char letter, bool lead) {
  NumberTextBuffer out;
  if (!std::isfinite(x)) {
    out.Append('%');
    return out;
  }
  if (x < 0) {
    out.Append('-');
  } else if (lead) {
    out.Append(' ');
  }
  Real m = std::fabs(x);
  char buf[64];
  if (m < ExactIntegerLimit(digits) && m == std::floor(m)) {
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(m));
    out.Append(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
    return out;
  }
  // The digits correctly rounded to `digits` significant places.
  std::array<char, 24> mantissa{};
  int n = 0;
  int exponent = 0;
  std::optional<SixteenDigits> quick;
  if (digits == kDoubleDigits) quick = RoundToSixteenDigits(m);
  if (quick) {
    n = static_cast<int>(std::to_chars(mantissa.data(), mantissa.data() + mantissa.size(), quick->digits).ptr -
                         mantissa.data());
    exponent = quick->exponent;
  } else {
    // d.ddd...e+XX
    auto r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, digits - 1);
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p) {
      if (*p != '.') mantissa[static_cast<size_t>(n++)] = *p;
    }
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponent);
  }
  while (n > 1 && mantissa[static_cast<size_t>(n - 1)] == '0') --n;
  auto digitsFrom = [&](int from, int to) {
    return std::string_view(mantissa.data() + from, static_cast<size_t>(to - from));
  };

  bool fixed = exponent >= 0 ? exponent + 1 <= digits : -exponent - 1 + n <= digits;
  if (!fixed) {
    out.Append(mantissa[0]);
    if (n > 1) {
      out.Append('.');
      out.Append(digitsFrom(1, n));
    }
    AppendExponent(out, letter, exponent);
  } else if (exponent >= 0) {
    int whole = exponent + 1;
    for (int i = 0; i < whole; ++i) out.Append(i < n ? mantissa[static_cast<size_t>(i)] : '0');
    if (n > whole) {
      out.Append('.');
      out.Append(digitsFrom(whole, n));
    }
  } else {
    out.Append('.');
    for (int i = 0; i < -exponent - 1; ++i) out.Append('0');
    out.Append(digitsFrom(0, n));
  }
  return out;
}

}  // namespace

std::string NumberText(double x) { return std::string(Compose(x, kDoubleDigits, 'D', true).View()); }
std::string NumberText(float x) { return std::string(Compose(x, kSingleDigits, 'E', true).View()); }

std::string NumberText(int32_t x) {
  char buf[16];
  buf[0] = ' ';
  auto r = std::to_chars(buf + (x < 0 ? 0 : 1), buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

std::string BareNumberText(double x) { return std::string(Compose(x, kDoubleDigits, 'D', false).View()); }

NumberTextBuffer BareNumberTextInPlace(long double x) { return Compose(x, kDoubleDigits, 'D', false); }

double ReadNumber(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  size_t intDigits = 0;     // before the point, leading zeros not counted
  size_t leadingZeros = 0;  // after the point, before the first other digit
  bool seenNonZero = false;
  while (i < n && IsDigit(text[i])) {
    if (text[i] != '0' || seenNonZero) {
      seenNonZero = true;
      ++intDigits;
    }
    ++i;
  }
  bool anyDigit = i > start;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) {
      if (!seenNonZero && text[i] == '0') ++leadingZeros;
      if (text[i] != '0') seenNonZero = true;
      anyDigit = true;
      ++i;
    }
  }
  if (!anyDigit) return negative ? -0.0 : 0.0;
  const size_t mantissaEnd = i;
  size_t end = mantissaEnd;
  bool dLetter = false;
  long long exponent = 0;
  if (i < n && IsExponentLetter(text[i])) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
    size_t digitsStart = j;
    while (j < n && IsDigit(text[j])) {
      if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
      ++j;
    }
    if (j > digitsStart) {
      end = j;
      dLetter = text[i] == 'D' || text[i] == 'd';
      if (expNegative) exponent = -exponent;
    }
  }

  double value = 0;
  std::from_chars_result r;
  if (dLetter) {
    std::string copy(text.substr(start, end - start));
    copy[mantissaEnd - start] = 'e';
    r = std::from_chars(copy.data(), copy.data() + copy.size(), value);
  } else {
    r = std::from_chars(text.data() + start, text.data() + end, value);
  }
  if (r.ec == std::errc::result_out_of_range) {
    if (!seenNonZero) {
      value = 0;
    } else {
      long long magnitude = intDigits > 0 ? static_cast<long long>(intDigits) : -static_cast<long long>(leadingZeros);
      value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
  }
  return negative ? -value : value;
}

}  // namespace dvx
