#include "calc/numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/number_text.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"

namespace dvx {
namespace {

bool IsNumberCharacter(char c) {
  return IsDigit(c) || c == '+' || c == '-' || c == '.' || IsExponentLetter(c);
}

// A mask that FormatUsing understood.
struct Mask {
  // The width of the result: shorter output is padded on the left to it, longer output is cut and
  // marked with "%".
  size_t length = 0;
  bool plusSign = false;
  bool dollar = false;
  bool asterisks = false;
  bool point = false;
  int decimals = 0;
  // FormatUsing only asks whether this is above 0, which decides if a number below 1 gets a "0"
  // before the point.
  int integerPlaces = 0;
  int commas = 0;
};

// Expects a fresh Mask, since the counts are added to. The prefixes are recognised only in the
// order "+", "$$", "**"; after them just "#", "," and "." are accepted, and anything else makes
// the mask invalid.
bool ParseMask(std::string_view text, Mask& mask) {
  mask.length = text.size();
  size_t i = 0;
  if (i < text.size() && text[i] == '+') {
    mask.plusSign = true;
    ++i;
  }
  if (text.substr(i, 2) == "$$") {
    mask.dollar = true;
    mask.integerPlaces = 1;
    i += 2;
  }
  if (text.substr(i, 2) == "**") {
    mask.asterisks = true;
    mask.integerPlaces = 2;
    i += 2;
    if (i < text.size() && text[i] == '$') {
      mask.dollar = true;
      ++i;
    }
  }
  if (text.empty() || (mask.plusSign && text.size() == 1)) return false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '#') {
      if (mask.point) {
        ++mask.decimals;
      } else {
        ++mask.integerPlaces;
      }
    } else if (c == ',') {
      ++mask.commas;
      ++mask.integerPlaces;
    } else if (c == '.') {
      mask.point = true;
    } else {
      return false;
    }
  }
  return true;
}

// A number text as decimal digits: integer digits without leading zeros and
// fraction digits, the exponent already applied.
struct Decimal {
  bool negative = false;
  std::string whole;
  std::string fraction;
};

// The exponent is applied by moving the point and filling with zeros. "1.5D+03" has digits 15 and
// point 1, moved to 4, giving whole 1500; "2.5D-02" moves the point to -1, so one zero goes in
// front and the fraction is 025. A value below 1 leaves whole empty.
Decimal ReadDecimal(std::string_view text) {
  Decimal d;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  d.negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::string digits;
  long long point = -1;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits += text[i];
    } else if (text[i] == '.' && point < 0) {
      point = static_cast<long long>(digits.size());
    } else {
      break;
    }
  }
  if (point < 0) point = static_cast<long long>(digits.size());
  if (i < text.size() && IsExponentLetter(text[i])) {
    ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long long e = 0;
    // No double needs more than a few hundred places; the bound keeps a
    // malformed exponent from asking for a huge text.
    for (; i < text.size() && IsDigit(text[i]); ++i) e = std::min(e * 10 + (text[i] - '0'), 1000LL);
    point += negative ? -e : e;
  }
  if (point < 0) {
    digits.insert(0, static_cast<size_t>(-point), '0');
    point = 0;
  } else if (point > static_cast<long long>(digits.size())) {
    digits.append(static_cast<size_t>(point) - digits.size(), '0');
  }
  d.whole = digits.substr(0, static_cast<size_t>(point));
  d.fraction = digits.substr(static_cast<size_t>(point));
  size_t firstNonZero = d.whole.find_first_not_of('0');
  d.whole.erase(0, firstNonZero == std::string::npos ? d.whole.size() : firstNonZero);
  return d;
}

// Adds one unit to the last digit of `digits`; true when it carries out.
bool Increment(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

}  // namespace

// Each refusal returns the result as constructed; only the last path sets error to 0 and stores a
// value. Text without digits is accepted as 0.
ParsedNumber ParseNumber(std::string_view text) {
  std::string s = TrimBlanks(text);
  int signs = 0;
  long lastSign = -1;
  long point = -1;
  long exponentAt = -1;
  int digits = 0;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    // The index stays put after an erase because the next character has moved into it. An exponent
    // letter counts only after a digit, so "EUR 1,234.5" shrinks to "1234.5".
    if ((IsExponentLetter(c) && digits == 0) || c == ' ' || !IsNumberCharacter(c)) {
      s.erase(i, 1);
      continue;
    }
    if (c == '+' || c == '-') {
      // A third sign, like a second point or exponent letter, ends the scan and leaves the rest of
      // the text unfiltered.
      if (++signs == 3) break;
      if (exponentAt < 0) lastSign = static_cast<long>(i);
    } else if (c == '.') {
      if (point >= 0) break;
      point = static_cast<long>(i);
    } else if (IsExponentLetter(c)) {
      if (exponentAt >= 0) break;
      exponentAt = static_cast<long>(i);
    } else {
      ++digits;
    }
    ++i;
  }
  const size_t scanEnd = i;

  // Overflow: more than 308 integer digits, or a normalised exponent beyond
  // the double range.
  ParsedNumber result;
  long mantissaEnd = exponentAt >= 0 ? exponentAt : static_cast<long>(s.size());
  // A point after the exponent letter belongs to the exponent, so it does not mark the end of the
  // integer digits.
  long mantissaPoint = point >= 0 && point < mantissaEnd ? point : mantissaEnd;
  // Integer digits between the last mantissa sign and the point, leading zeros included: "-123.4"
  // gives 4 - (0 + 1) = 3.
  long k = mantissaPoint - (lastSign + 1);
  if (k > 308) return result;
  if (exponentAt >= 0) {
    double e = RoundHalfEven(ReadNumber(std::string_view(s).substr(
        static_cast<size_t>(exponentAt) + 1, scanEnd - static_cast<size_t>(exponentAt) - 1)));
    // The exponent with one digit before the point: "12E307" gives 2 + 307 - 1 = 308, and its
    // mantissa 1.2 then passes the check below. The absolute value bounds small numbers too, so
    // "1E-309" is refused.
    double exponent = std::fabs(static_cast<double>(k) + e - 1);
    if (exponent > 308) return result;
    if (exponent == 308) {
      double mantissa =
          ReadNumber(std::string_view(s).substr(0, static_cast<size_t>(exponentAt))) / std::pow(10.0, k - 1);
      if (std::fabs(mantissa) > 1.79769313486232) return result;
    }
  }
  double value = ReadNumber(s);
  // The check above lets through the sliver between the double maximum and
  // 1.79769313486232E+308, which reads as an infinity.
  if (!std::isfinite(value)) return result;
  result.error = 0;
  result.value = value;
  return result;
}

// An invalid mask gives an empty string; otherwise the result has exactly the mask's length.
std::string FormatUsing(std::string_view numberText, std::string_view maskText) {
  Mask mask;
  if (!ParseMask(maskText, mask)) return "";
  Decimal d = ReadDecimal(numberText);

  // Round on the decimal digits: only the first dropped digit counts.
  std::string fraction = d.fraction;
  bool carry = false;
  size_t places = static_cast<size_t>(mask.decimals);
  if (fraction.size() > places) {
    bool up = fraction[places] >= '5';
    fraction.resize(places);
    if (up) carry = Increment(fraction);
  } else {
    fraction.append(places - fraction.size(), '0');
  }
  std::string whole = d.whole;
  if (carry) {
    // With two decimals, .995 leaves fraction "00" and a carry into an empty whole, giving 1.00; a
    // whole of 999 turns to 000 and gets its 1 here.
    if (whole.empty() || Increment(whole)) whole.insert(whole.begin(), '1');
  }

  // Composed from right to left, then reversed.
  std::string out(fraction.rbegin(), fraction.rend());
  if (mask.point) out += '.';
  if (!whole.empty()) {
    for (size_t i = 0; i < whole.size(); ++i) {
      // Digits are counted from the right, so no comma can end up in front. A mask with two or
      // more commas gets no grouping.
      if (mask.commas == 1 && i > 0 && i % 3 == 0) out += ',';
      out += whole[whole.size() - 1 - i];
    }
  } else if (mask.integerPlaces > 0) {
    out += '0';
  }
  if (mask.dollar) out += '$';
  if (d.negative) {
    out += '-';
  } else if (mask.plusSign) {
    out += '+';
  }
  std::reverse(out.begin(), out.end());

  if (out.size() > mask.length) {
    // Keeps the rightmost characters: 1234.5 in "###,.##" composes to "1,234.50", one too long for
    // 7, and becomes "%234.50".
    out.erase(0, out.size() - (mask.length - 1));
    out.insert(out.begin(), '%');
    return out;
  }
  out.insert(out.begin(), mask.length - out.size(), mask.asterisks ? '*' : ' ');
  return out;
}

void FormatNumber(double value, const FieldDef& field, std::string& text) {
  const size_t n = text.size();
  const int k = ResolvedKind(field);
  // A single is shown with the digits a single has, not those of its value
  // widened to a double.
  std::string number = k == kind::Single ? NumberText(static_cast<float>(value)) : NumberText(value);
  if (field.Decimals < 0 || field.Kind == kind::HScrollBar || field.Kind == kind::VScrollBar) {
    std::string bare = number.substr(number[0] == ' ' ? 1 : 0);
    if (bare.size() >= n) {
      text = bare.substr(0, n);
    } else {
      text = std::string(n - bare.size(), ' ') + bare;
    }
    return;
  }

  std::string mask(n, '#');
  const int d = field.Decimals;
  const long p = static_cast<long>(n) - d - 1;
  if (d > 0 && p >= 1) {
    mask[static_cast<size_t>(p - 1)] = ',';
    mask[static_cast<size_t>(p)] = '.';
  } else if (d == 0 && n > 0) {
    mask[n - 1] = ',';
  }
  if (k == kind::Currency) Overwrite(mask, 0, "$$");
  PutLeft(text, FormatUsing(number, mask));

  if (k != kind::Currency) return;
  std::string_view currency(field.CurrencyText.data(), field.CurrencyText.size());
  size_t dollar = text.find('$');
  if (currency.find('$') != std::string_view::npos || dollar == std::string::npos) return;
  std::string symbol = TrimBlanks(currency);
  // The symbol, and a blank after one of several letters, ends where the "$" stood.
  long p1 = static_cast<long>(dollar) + 1;
  long q = p1 - static_cast<long>(symbol.size()) + 1;
  if (symbol.size() > 1) {
    symbol += ' ';
    --q;
  }
  // A sign the symbol would cover goes in front of it: -5 is "-DM 5.00".
  const char before = dollar > 0 ? text[dollar - 1] : ' ';
  if (q < p1 && (before == '-' || before == '+')) {
    symbol.insert(symbol.begin(), before);
    --q;
  }
  q = std::max(q, 1L);
  Overwrite(text, static_cast<size_t>(q - 1), symbol, static_cast<size_t>(p1));
}

}  // namespace dvx
