#include "calc/evaluate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "calc/dates.h"
#include "calc/number_text.h"
#include "calc/text_helpers.h"
#include "forms/ascii_case.h"

namespace dvx {
namespace {

// Half pi as ARCCOS, ARCSEC and ARCCSC have always used it.
constexpr double kHalfPi = 1.57079637050629;

// Deeper nesting of parentheses than any form needs fails at once, so a
// hostile formula cannot exhaust the stack.
constexpr int kMaxNesting = 200;

int Nesting(std::string_view formula) {
  int level = 0;
  int most = 0;
  for (char c : formula) {
    if (c == '(') most = std::max(most, ++level);
    if (c == ')') --level;
  }
  return most;
}

enum class Function {
  ArcSinH,
  ArcCosH,
  ArcTanH,
  ArcSecH,
  ArcCscH,
  ArcCotH,
  ArcSin,
  ArcCos,
  ArcSec,
  ArcCsc,
  ArcCot,
  SinH,
  TanH,
  SecH,
  CscH,
  CotH,
  Sec,
  Csc,
  Cot,
  Sin,
  Cos,
  Tan,
  Atn,
  Log,
  Exp,
  Sqr,
  Clg,
  Abs,
  Not,
};

// One bit for each letter A to Z that a text holds.
constexpr uint32_t LetterMask(std::string_view text) {
  uint32_t mask = 0;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') mask |= uint32_t{1} << (c - 'A');
  }
  return mask;
}

struct FunctionName {
  constexpr FunctionName(std::string_view n, Function f) : name(n), function(f), letters(LetterMask(n)) {}
  std::string_view name;
  Function function;
  uint32_t letters;
};

// Longer names come before the shorter names they contain.
constexpr FunctionName kFunctions[] = {
    {"ARCSINH", Function::ArcSinH}, {"ARCCOSH", Function::ArcCosH}, {"ARCTANH", Function::ArcTanH},
    {"ARCSECH", Function::ArcSecH}, {"ARCCSCH", Function::ArcCscH}, {"ARCCOTH", Function::ArcCotH},
    {"ARCSIN", Function::ArcSin},   {"ARCCOS", Function::ArcCos},   {"ARCSEC", Function::ArcSec},
    {"ARCCSC", Function::ArcCsc},   {"ARCCOT", Function::ArcCot},   {"SINH", Function::SinH},
    {"TANH", Function::TanH},       {"SECH", Function::SecH},       {"CSCH", Function::CscH},
    {"COTH", Function::CotH},       {"SEC", Function::Sec},         {"CSC", Function::Csc},
    {"COT", Function::Cot},         {"SIN", Function::Sin},         {"COS", Function::Cos},
    {"TAN", Function::Tan},         {"ATN", Function::Atn},         {"LOG", Function::Log},
    {"EXP", Function::Exp},         {"SQR", Function::Sqr},         {"CLG", Function::Clg},
    {"ABS", Function::Abs},         {"NOT", Function::Not},
};

constexpr std::string_view kWordOperators[] = {"AND", "OR", "MOD"};

constexpr auto kKeywords = [] {
  std::array<std::string_view, std::size(kFunctions) + std::size(kWordOperators)> names{};
  size_t n = 0;
  for (const FunctionName& f : kFunctions) names[n++] = f.name;
  for (std::string_view w : kWordOperators) names[n++] = w;
  return names;
}();

// Searched in this order; their texts stand at the same places in
// ReplaceConstants.
constexpr std::string_view kConstants[] = {"PI", "e", "@TODAY"};

constexpr std::array<double, 171> MakeFactorials() {
  std::array<double, 171> f{};
  f[0] = 1;
  for (size_t n = 1; n < f.size(); ++n) f[n] = f[n - 1] * static_cast<double>(n);
  return f;
}
constexpr std::array<double, 171> kFactorials = MakeFactorials();

bool IsDigitOrPoint(char c) { return IsDigit(c) || c == '.'; }
bool IsSign(char c) { return c == '+' || c == '-'; }

// The double-precision functions of the table formulas, failing where they
// are not defined: a division by zero, LOG of 0 or less, SQR of a negative.
struct Math {
  bool ok = true;
  double Div(double a, double b) {
    if (b == 0) {
      ok = false;
      return 0;
    }
    return a / b;
  }
  double Log(double x) {
    if (!(x > 0)) {
      ok = false;
      return 0;
    }
    return std::log(x);
  }
  double Sqr(double x) {
    if (!(x >= 0)) {
      ok = false;
      return 0;
    }
    return std::sqrt(x);
  }
};

double Sgn(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// x rounded to a 32-bit integer (nearest, ties to even); false when it does not fit.
bool ToInt32(double x, int64_t& out) {
  double r = std::nearbyint(x);
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) return false;
  out = static_cast<int64_t>(r);
  return true;
}

bool Apply(Function f, double x, double& result) {
  Math m;
  switch (f) {
    case Function::ArcSinH:
      result = m.Log(x + m.Sqr(x * x + 1));
      break;
    case Function::ArcCosH:
      result = m.Log(x + m.Sqr(x * x - 1));
      break;
    case Function::ArcTanH:
      result = m.Log(m.Div(1 + x, 1 - x)) / 2;
      break;
    case Function::ArcSecH:
      result = m.Log(m.Div(m.Sqr(1 - x * x) + 1, x));
      break;
    case Function::ArcCscH:
      result = m.Log(m.Div(Sgn(x) * m.Sqr(x * x + 1) + 1, x));
      break;
    case Function::ArcCotH:
      result = m.Log(m.Div(x + 1, x - 1)) / 2;
      break;
    case Function::ArcSin:
      result = std::atan(m.Div(x, m.Sqr(1 - x * x)));
      break;
    case Function::ArcCos:
      result = kHalfPi - std::atan(m.Div(x, m.Sqr(1 - x * x)));
      break;
    case Function::ArcSec:
      result = std::atan(m.Div(x, m.Sqr(x * x - 1))) + Sgn(Sgn(x) - 1) * kHalfPi;
      break;
    case Function::ArcCsc:
      result = std::atan(m.Div(x, m.Sqr(x * x - 1))) + (Sgn(x) - 1) * kHalfPi;
      break;
    case Function::ArcCot:
      result = std::atan(x) + 2 * std::atan(1.0);
      break;
    case Function::SinH:
      result = (std::exp(x) - std::exp(-x)) / 2;
      break;
    case Function::TanH:
      result = m.Div(std::exp(x) - std::exp(-x), std::exp(x) + std::exp(-x));
      break;
    case Function::SecH:
      result = m.Div(2, std::exp(x) + std::exp(-x));
      break;
    case Function::CscH:
      result = m.Div(2, std::exp(x) - std::exp(-x));
      break;
    case Function::CotH:
      result = m.Div(std::exp(x) + std::exp(-x), std::exp(x) - std::exp(-x));
      break;
    case Function::Sec:
      result = m.Div(1, std::cos(x));
      break;
    case Function::Csc:
      result = m.Div(1, std::sin(x));
      break;
    case Function::Cot:
      result = m.Div(1, std::tan(x));
      break;
    case Function::Sin:
      result = std::sin(x);
      break;
    case Function::Cos:
      result = std::cos(x);
      break;
    case Function::Tan:
      result = std::tan(x);
      break;
    case Function::Atn:
      result = std::atan(x);
      break;
    case Function::Log:
      result = m.Log(x);
      break;
    case Function::Exp:
      result = std::exp(x);
      break;
    case Function::Sqr:
      result = m.Sqr(x);
      break;
    case Function::Clg:
      result = m.Log(x) / std::log(10.0);
      break;
    case Function::Abs:
      result = std::fabs(x);
      break;
    case Function::Not: {
      int64_t n = 0;
      if (!ToInt32(x, n)) return false;
      result = static_cast<double>(~n);
      break;
    }
  }
  return m.ok;
}

bool EvaluateText(CalcContext& ctx, std::string_view formula, double& value);

// The end of the number that starts at `start`: a sign, digits with one
// point, an exponent letter and the sign directly after it, digits.
size_t NumberEnd(std::string_view w, size_t start) {
  const size_t n = w.size();
  size_t j = start;
  if (j < n && IsSign(w[j])) ++j;
  bool point = false;
  while (j < n && (IsDigit(w[j]) || (w[j] == '.' && !point))) {
    if (w[j] == '.') point = true;
    ++j;
  }
  if (j < n && (w[j] == 'E' || w[j] == 'D')) {
    ++j;
    if (j < n && IsSign(w[j])) ++j;
    while (j < n && IsDigit(w[j])) ++j;
  }
  return j;
}

// One call's working text and the rewriting steps on it.
class Rewriter {
 public:
  Rewriter(CalcContext& ctx, std::string text) : ctx_(ctx), w_(std::move(text)) {}

  bool Run(double& value);

 private:
  bool Parentheses();
  bool Functions();
  bool Factorials();
  void SignPairs();
  bool Powers();
  bool Multiplications();
  bool Additions();
  bool Comparisons();
  bool Logic(std::string_view word, bool isAnd);

  // The start of the number that ends before `p`, scanning left over
  // digits, points, one exponent letter and the signs that belong to it.
  size_t LeftStart(size_t p) const;
  double NumberAt(size_t start, size_t end) const {
    return ReadNumber(std::string_view(w_).substr(start, end - start));
  }
  // Replaces w_[from, to) by the result's number text; false when the
  // result is not a finite double. Arithmetic results come in extended
  // precision and are rounded to 16 digits from there.
  bool Put(size_t from, size_t to, long double result);
  // An operator at `p` whose right operand starts at `rightStart`: reads
  // both operands and the extent they cover.
  bool Operands(size_t p, size_t rightStart, double& a, double& b, size_t& from, size_t& to) const;
  // The number text of `text` when it is a plain number already: its own
  // number text, or "+" and that.
  std::optional<NumberTextBuffer> PlainNumber(std::string_view text) const;

  CalcContext& ctx_;
  std::string w_;
};

size_t Rewriter::LeftStart(size_t p) const {
  size_t j = p;
  bool letter = false;
  while (j > 0) {
    char c = w_[j - 1];
    if (IsDigitOrPoint(c)) {
      --j;
    } else if ((c == 'E' || c == 'D') && !letter) {
      letter = true;
      --j;
    } else if (IsSign(c) && (j == 1 || !IsDigitOrPoint(w_[j - 2]))) {
      --j;
    } else {
      break;
    }
  }
  return j;
}

bool Rewriter::Put(size_t from, size_t to, long double result) {
  if (!std::isfinite(static_cast<double>(result))) return false;
  w_.replace(from, to - from, BareNumberTextInPlace(result).View());
  return true;
}

bool Rewriter::Operands(size_t p, size_t rightStart, double& a, double& b, size_t& from, size_t& to) const {
  from = LeftStart(p);
  to = NumberEnd(w_, rightStart);
  a = NumberAt(from, p);
  b = ReadNumber(std::string_view(w_).substr(rightStart));
  return std::isfinite(a) && std::isfinite(b);
}

std::optional<NumberTextBuffer> Rewriter::PlainNumber(std::string_view text) const {
  // Only one number can be one; most texts fail this before any conversion.
  if (NumberEnd(text, 0) != text.size()) return std::nullopt;
  NumberTextBuffer buffer = BareNumberTextInPlace(ReadNumber(text));
  std::string_view own = buffer.View();
  if (text == own || (text.size() == own.size() + 1 && text[0] == '+' && text.substr(1) == own))
    return buffer;
  return std::nullopt;
}

bool Rewriter::Parentheses() {
  size_t search = 0;
  for (;;) {
    size_t open = w_.find('(', search);
    if (open == std::string::npos) return true;
    size_t close = std::string::npos;
    int level = 0;
    for (size_t j = open; j < w_.size(); ++j) {
      if (w_[j] == '(') ++level;
      if (w_[j] == ')' && --level == 0) {
        close = j;
        break;
      }
    }
    if (close == std::string::npos) return false;
    std::string_view inner = std::string_view(w_).substr(open + 1, close - open - 1);
    if (std::optional<NumberTextBuffer> own = PlainNumber(inner)) {
      w_.replace(open, close + 1 - open, own->View());
    } else {
      double value = 0;
      if (!EvaluateText(ctx_, inner, value) || !Put(open, close + 1, value)) return false;
    }
    search = open + 1;
  }
}

bool Rewriter::Functions() {
  // A name whose letters are not all in the text cannot be found there.
  const uint32_t present = LetterMask(w_);
  for (const FunctionName& f : kFunctions) {
    if ((f.letters & ~present) != 0) continue;
    // A result is a number, which holds no name: the next one lies after
    // where the last began.
    size_t p = 0;
    while ((p = w_.find(f.name, p)) != std::string::npos) {
      size_t start = p + f.name.size();
      double x = ReadNumber(std::string_view(w_).substr(start));
      double result = 0;
      if (!std::isfinite(x) || !Apply(f.function, x, result) || !Put(p, NumberEnd(w_, start), result))
        return false;
    }
  }
  return true;
}

bool Rewriter::Factorials() {
  size_t p = 0;
  while ((p = w_.find('!', p)) != std::string::npos) {
    size_t start = p;
    while (start > 0 && IsDigit(w_[start - 1])) --start;
    if (p - start >= 5) return false;
    int n = 0;
    for (size_t i = start; i < p; ++i) n = n * 10 + (w_[i] - '0');
    if (n > 170) return false;
    Put(start, p + 1, kFactorials[static_cast<size_t>(n)]);
    p = start;
  }
  return true;
}

// The rewriting of "++" to "+", "-+" to "-" and "--" to "+", each leftmost
// first in that order, changes each run of signs on its own and leaves
// what that gives in one pass: every "+" but a leading one goes ("++" and
// "-+" remove it), then each "--" pair of the minus signs left becomes a
// "+" that joins the one in front. So a run that starts with "+" ends as
// "+" (an even count of "-") or "+-" (odd); one that starts with "-" as
// "-" (a single "-"), "+" (even) or "+-" (odd, three or more).
void Rewriter::SignPairs() {
  std::string out;
  out.reserve(w_.size());
  for (size_t i = 0; i < w_.size();) {
    size_t end = i;
    size_t minus = 0;
    while (end < w_.size() && IsSign(w_[end])) minus += w_[end++] == '-';
    if (end - i < 2) {
      out.append(w_, i, std::max<size_t>(end - i, 1));
      i = std::max(end, i + 1);
      continue;
    }
    if (w_[i] == '-' && minus == 1) {
      out += '-';
    } else {
      out += minus % 2 == 0 ? "+" : "+-";
    }
    i = end;
  }
  w_ = std::move(out);
}

// Each step below takes its leftmost operator, and nothing before the
// left operand changes, so the next search starts where that operand
// started: every step reads its text once however many operators it has.
bool Rewriter::Powers() {
  size_t p = 0;
  while ((p = w_.find('^', p)) != std::string::npos) {
    if (p == 0) return false;
    double a, b;
    size_t from, to;
    if (!Operands(p, p + 1, a, b, from, to) ||
        !Put(from, to, std::pow(static_cast<long double>(a), static_cast<long double>(b))))
      return false;
    p = from;
  }
  return true;
}

bool Rewriter::Multiplications() {
  for (size_t search = 0;;) {
    size_t p = std::string::npos;
    bool mod = false;
    // An operator in the last position is not one.
    for (size_t i = search; i + 1 < w_.size(); ++i) {
      char c = w_[i];
      if (c == '*' || c == '/' || c == '\\') {
        p = i;
        break;
      }
      if (c == 'M' && w_.compare(i, 3, "MOD") == 0) {
        p = i;
        mod = true;
        break;
      }
    }
    if (p == std::string::npos) return true;
    if (p == 0) return false;
    const char op = w_[p];
    double a, b;
    size_t from, to;
    if (!Operands(p, p + (mod ? 3 : 1), a, b, from, to)) return false;
    long double result = 0;
    if (op == '*') {
      result = static_cast<long double>(a) * b;
    } else {
      if (b == 0) return false;
      if (op == '/') {
        result = static_cast<long double>(a) / b;
      } else {
        int64_t ia, ib;
        if (!ToInt32(a, ia) || !ToInt32(b, ib) || ib == 0) return false;
        result = static_cast<long double>(mod ? ia % ib : ia / ib);
      }
    }
    if (!Put(from, to, result)) return false;
    search = from;
  }
}

bool Rewriter::Additions() {
  for (size_t search = 1;;) {
    size_t p = std::string::npos;
    // "+" not after an exponent letter, "-" after a digit; neither at the
    // first or the last position.
    for (size_t i = search; i + 1 < w_.size(); ++i) {
      char c = w_[i];
      char before = w_[i - 1];
      if ((c == '+' && before != 'E' && before != 'D') || (c == '-' && IsDigit(before))) {
        p = i;
        break;
      }
    }
    if (p == std::string::npos) return true;
    double a, b;
    size_t from, to;
    if (!Operands(p, p + 1, a, b, from, to) ||
        !Put(from, to, w_[p] == '+' ? static_cast<long double>(a) + b : static_cast<long double>(a) - b))
      return false;
    search = std::max<size_t>(from, 1);
  }
}

bool Rewriter::Comparisons() {
  for (size_t search = 0;;) {
    size_t p = std::string::npos;
    for (size_t i = search; i + 1 < w_.size(); ++i) {
      if (w_[i] == '=' || w_[i] == '>' || w_[i] == '<') {
        p = i;
        break;
      }
    }
    if (p == std::string::npos) return true;
    if (p == 0) return false;
    const char op = w_[p];
    int order;  // <0, 0, >0: left against right
    size_t from, to;
    if (w_[p - 1] == '"') {
      size_t open = p >= 2 ? w_.rfind('"', p - 2) : std::string::npos;
      from = open == std::string::npos ? 0 : open;
      size_t leftStart = open == std::string::npos ? 0 : open + 1;
      size_t rightStart = p + 2;
      size_t close = rightStart <= w_.size() ? w_.find('"', rightStart) : std::string::npos;
      if (close == std::string::npos) return false;
      std::string_view left = std::string_view(w_).substr(leftStart, p - 1 - leftStart);
      std::string_view right = std::string_view(w_).substr(rightStart, close - rightStart);
      order = left.compare(right);
      to = close + 1;
    } else {
      double a, b;
      if (!Operands(p, p + 1, a, b, from, to)) return false;
      order = a < b ? -1 : (a > b ? 1 : 0);
    }
    bool holds = (op == '=' && order == 0) || (op == '>' && order > 0) || (op == '<' && order < 0);
    Put(from, to, holds ? -1 : 0);
    search = from;
  }
}

bool Rewriter::Logic(std::string_view word, bool isAnd) {
  size_t p = 0;
  while ((p = w_.find(word, p)) != std::string::npos) {
    double a, b;
    size_t from, to;
    int64_t ia, ib;
    if (!Operands(p, p + word.size(), a, b, from, to) || !ToInt32(a, ia) || !ToInt32(b, ib)) return false;
    Put(from, to, static_cast<double>(isAnd ? (ia & ib) : (ia | ib)));
    p = from;
  }
  return true;
}

// Which operators a working text holds. The steps only ever write number
// texts (digits, ".", "-", "+", "D"), so what the text lacks at the start
// it lacks throughout, and the steps for it need not search.
namespace operator_mark {
inline constexpr uint8_t Factorial = 1;
inline constexpr uint8_t Power = 2;
inline constexpr uint8_t Multiplication = 4;
inline constexpr uint8_t Comparison = 8;
inline constexpr uint8_t Word =
    16;  // a letter other than the exponent letters: every function name and word operator has one
}  // namespace operator_mark

constexpr std::array<uint8_t, 256> MakeOperatorMarks() {
  std::array<uint8_t, 256> marks{};
  marks['!'] = operator_mark::Factorial;
  marks['^'] = operator_mark::Power;
  marks['*'] = marks['/'] = marks['\\'] = operator_mark::Multiplication;
  marks['='] = marks['<'] = marks['>'] = operator_mark::Comparison;
  for (int c = 'A'; c <= 'Z'; ++c) {
    if (c != 'D' && c != 'E') marks[static_cast<size_t>(c)] = operator_mark::Word;
  }
  return marks;
}
constexpr std::array<uint8_t, 256> kOperatorMarks = MakeOperatorMarks();

struct Operators {
  explicit Operators(std::string_view w) {
    for (char c : w) marks |= kOperatorMarks[static_cast<unsigned char>(c)];
    const auto open = std::count(w.begin(), w.end(), '(');
    balanced = open == std::count(w.begin(), w.end(), ')');
    parentheses = open > 0;
  }
  bool Has(uint8_t mark) const { return (marks & mark) != 0; }
  bool balanced = true;
  bool parentheses = false;
  uint8_t marks = 0;
};

bool Rewriter::Run(double& value) {
  const Operators has(w_);
  if (!has.balanced) return false;
  if (has.parentheses && !Parentheses()) return false;
  if (PlainNumber(w_)) {
    value = ReadNumber(w_);
    return std::isfinite(value);
  }
  const bool words = has.Has(operator_mark::Word);
  if ((words && !Functions()) || (has.Has(operator_mark::Factorial) && !Factorials())) return false;
  SignPairs();
  if ((has.Has(operator_mark::Power) && !Powers()) ||
      ((has.Has(operator_mark::Multiplication) || words) && !Multiplications())) {
    return false;
  }
  if (!Additions() || (has.Has(operator_mark::Comparison) && !Comparisons())) return false;
  if (words && (!Logic("AND", true) || !Logic("OR", false))) return false;
  value = ReadNumber(w_);
  return std::isfinite(value);
}

// Blanks go except inside double-quoted text.
std::string WithoutBlanks(std::string_view formula) {
  std::string w(formula.size(), ' ');
  char* out = w.data();
  bool quoted = false;
  for (char c : formula) {
    quoted ^= c == '"';
    *out = c;
    out += c != ' ' || quoted;
  }
  w.resize(static_cast<size_t>(out - w.data()));
  return w;
}

// The named constants, matched exactly (so before the text is raised to
// upper case) and also inside longer words; an occurrence inside quoted
// text ends the work on that constant. The texts put in are digits and a
// point, which neither hold a name nor start one, so one pass from left to
// right makes the same text as searching again from the start each time.
void ReplaceConstants(std::string& w, const std::string& today) {
  const std::string_view texts[std::size(kConstants)] = {"3.14159265358979323846", "2.71828182845904523536",
                                                         today};
  for (size_t k = 0; k < std::size(kConstants); ++k) {
    const std::string_view name = kConstants[k];
    size_t p = w.find(name);
    if (p == std::string::npos) continue;
    std::string out;
    size_t done = 0, quotes = 0;
    for (; p != std::string::npos; p = w.find(name, done)) {
      quotes += static_cast<size_t>(std::count(w.begin() + static_cast<std::ptrdiff_t>(done),
                                               w.begin() + static_cast<std::ptrdiff_t>(p), '"'));
      if (quotes % 2 != 0) break;
      out.append(w, done, p - done);
      out += texts[k];
      done = p + name.size();
    }
    out.append(w, done);
    w = std::move(out);
  }
}

bool EvaluateText(CalcContext& ctx, std::string_view formula, double& value) {
  std::string w = WithoutBlanks(formula);
  ReplaceConstants(w, *ctx.evaluator.today);
  UpperCaseAscii(w);
  if (w.starts_with('%')) return false;
  return Rewriter(ctx, std::move(w)).Run(value);
}

}  // namespace

double Evaluate(CalcContext& ctx, std::string& formula) {
  if (!ctx.evaluator.today)
    ctx.evaluator.today = BareNumberText(static_cast<double>(DateToDays(SystemDate())));
  double value = 0;
  if (formula.size() <= kLongestFormula && Nesting(formula) <= kMaxNesting &&
      EvaluateText(ctx, formula, value))
    return value;
  formula.insert(formula.begin(), '%');
  return 0;
}

bool ParenthesesPair(std::string_view formula) {
  // Each "(" needs a ")" after it; a ")" with none open before it is one
  // too many, which leaves some "(" without a partner.
  size_t open = 0, unpaired = 0;
  for (char c : formula) {
    if (c == '(') ++open;
    if (c == ')') (open > 0 ? --open : ++unpaired);
  }
  return open == 0 && unpaired == 0;
}

std::span<const std::string_view> FormulaKeywords() { return kKeywords; }
std::span<const std::string_view> FormulaConstants() { return kConstants; }

}  // namespace dvx
