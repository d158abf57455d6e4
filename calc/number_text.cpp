#include "calc/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "calc/significant_digits.h"

namespace dvx {
namespace {

// Whole numbers below this have at most `digits` digits and are written
// exactly, without going through the decimal rounding.
uint64_t ExactIntegerLimit(int digits) { return digits == kSingleDigits ? 10000000 : 10000000000000000; }

// The bits of a value as the quick paths read them; a single widens to a
// double exactly.
template <typename Real>
std::optional<BinaryValue> Bits(Real m) {
  if constexpr (std::is_same_v<Real, float>) {
    return Decompose(static_cast<double>(m));
  } else {
    return Decompose(m);
  }
}

void AppendExponent(NumberTextBuffer& out, char letter, int exponent) {
  out.Append(letter);
  out.Append(exponent < 0 ? '-' : '+');
  int e = std::abs(exponent);
  if (e < 10) out.Append('0');
  char buf[8];
  auto r = std::to_chars(buf, buf + sizeof buf, e);
  out.Append(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

// The significant digits of a number and the decimal exponent of the first.
struct Digits {
  std::array<char, 24> mantissa;  // count of them are set
  int count = 0;
  int exponent = 0;

  // From the library's "d.ddde+XX".
  void ReadScientific(const char* begin, const char* end) {
    count = 0;
    const char* p = begin;
    for (; p < end && *p != 'e'; ++p) {
      if (*p != '.' && count < static_cast<int>(mantissa.size())) mantissa[static_cast<size_t>(count++)] = *p;
    }
    if (p + 1 < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  }
};

// Whether digits * 10^(exponent - places + 1) reads back as `value`. The
// digits are below 2^53 and the power of ten exact, so one multiplication
// or division rounds as reading the text would.
bool ReadsBackAs(const RoundedDecimal& r, int places, double value) {
  static constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const int j = r.exponent - places + 1;
  if (j < -22 || j > 22 || r.digits >= (uint64_t{1} << 53)) return false;
  const double digits = static_cast<double>(r.digits);
  return (j >= 0 ? digits * kExactPowers[j] : digits / kExactPowers[-j]) == value;
}

// `m` (positive, finite) rounded to at most `places` significant digits.
// A value that is a double exactly shows its 15-digit rounding when that
// reads back as the same double: a double holds not quite 16 digits, and
// the exact 16-digit rounding of the double nearest 9.3 would be
// 9.300000000000001. Where 15 digits do not read back, and for
// extended-precision results of the evaluator that are no double, the
// value is rounded exactly to 16 digits. Singles show the shortest text
// that reads back as them when it has at most 7 digits.
template <typename Real>
Digits SignificantDigits(Real m, const std::optional<BinaryValue>& bits, int places) {
  Digits d;
  auto take = [&d](const RoundedDecimal& r) {
    d.count = static_cast<int>(
        std::to_chars(d.mantissa.data(), d.mantissa.data() + d.mantissa.size(), r.digits).ptr -
        d.mantissa.data());
    d.exponent = r.exponent;
    return d;
  };
  const bool isDouble =
      bits ? bits->isDouble && !std::is_same_v<Real, float>
           : std::is_same_v<Real, double> ||
                 (std::is_same_v<Real, long double> && static_cast<long double>(static_cast<double>(m)) == m);
  if (places == kDoubleDigits && bits) {
    if (isDouble) {
      std::optional<RoundedDecimal> fifteen = RoundToSignificant(*bits, kDoubleDigits - 1);
      if (fifteen && ReadsBackAs(*fifteen, kDoubleDigits - 1, static_cast<double>(m))) return take(*fifteen);
    }
    if (std::optional<RoundedDecimal> sixteen = RoundToSignificant(*bits, kDoubleDigits))
      return take(*sixteen);
  }
  // Singles, and magnitudes beyond the quick range: the library's shortest
  // text when it fits, else its exact rounding.
  char buf[64];
  if (isDouble || std::is_same_v<Real, float>) {
    auto r =
        std::is_same_v<Real, float>
            ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(m), std::chars_format::scientific)
            : std::to_chars(buf, buf + sizeof buf, static_cast<double>(m), std::chars_format::scientific);
    d.ReadScientific(buf, r.ptr);
    if (d.count <= places) return d;
  }
  auto r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, places - 1);
  d.ReadScientific(buf, r.ptr);
  return d;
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
  const std::optional<BinaryValue> bits = Bits(m);
  std::optional<uint64_t> whole;
  if (m == 0) {
    whole = 0;
  } else if (bits) {
    whole = WholeNumberBelow(*bits, ExactIntegerLimit(digits));
  }
  if (whole) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, *whole);
    out.Append(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
    return out;
  }
  Digits d = SignificantDigits(m, bits, digits);
  const std::array<char, 24>& mantissa = d.mantissa;
  int n = d.count;
  const int exponent = d.exponent;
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
      long long magnitude =
          intDigits > 0 ? static_cast<long long>(intDigits) : -static_cast<long long>(leadingZeros);
      value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
  }
  return negative ? -value : value;
}

}  // namespace dvx
