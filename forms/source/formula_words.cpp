#include "forms/source/formula_words.h"

#include <cstdint>
#include <vector>

namespace dvx {
namespace {

// Neighbours that let loading recognise a name (see FormulaWords).
bool Separates(char c) {
  auto u = static_cast<uint8_t>(c);
  return u < 48 || (u >= 60 && u <= 62);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Upper(text[i]) != prefix[i]) return false;
  return true;
}

// The evaluator's functions and word operators (matched after it raised the
// case) and constants (matched exactly as written).
constexpr std::string_view kWords[] = {
    "ARCSINH", "ARCCOSH", "ARCTANH", "ARCSECH", "ARCCSCH", "ARCCOTH", "ARCSIN", "ARCCOS", "ARCSEC",
    "ARCCSC",  "ARCCOT",  "SINH",    "TANH",    "SECH",    "CSCH",    "COTH",   "SEC",    "CSC",
    "COT",     "SIN",     "COS",     "TAN",     "ATN",     "LOG",     "EXP",    "SQR",    "CLG",
    "ABS",     "NOT",     "AND",     "OR",      "MOD"};
constexpr std::string_view kConstants[] = {"PI", "e", "@TODAY"};

// Lengths of the keywords or numbers the word can start with.
void Prefixes(std::string_view word, std::vector<size_t>& lengths) {
  lengths.clear();
  for (std::string_view w : kWords)
    if (StartsWithIgnoringCase(word, w)) lengths.push_back(w.size());
  for (std::string_view c : kConstants)
    if (word.starts_with(c)) lengths.push_back(c.size());
  // Digits, and an exponent letter with its digits ("2E5"; the sign is a
  // separator, so "2E+5" arrives as "2E" and "5").
  size_t n = 0;
  while (n < word.size() && IsDigit(word[n])) ++n;
  if (n == 0) return;
  lengths.push_back(n);
  if (n < word.size() && (word[n] == 'E' || word[n] == 'D')) {
    size_t m = n + 1;
    while (m < word.size() && IsDigit(word[m])) ++m;
    lengths.push_back(m);
  }
}

}  // namespace

std::vector<std::string> FormulaWords(std::string_view formula) {
  std::vector<std::string> words;
  bool quoted = false;
  std::string word;
  for (char c : formula) {
    if (c == '"') quoted = !quoted;
    if (quoted || Separates(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool IsFormulaKeyword(std::string_view word) {
  // Which prefixes of the word split into keywords and numbers.
  std::vector<bool> reachable(word.size() + 1, false);
  reachable[0] = true;
  std::vector<size_t> lengths;
  for (size_t i = 0; i < word.size(); ++i) {
    if (!reachable[i]) continue;
    Prefixes(word.substr(i), lengths);
    for (size_t n : lengths) reachable[i + n] = true;
  }
  return reachable[word.size()];
}

}  // namespace dvx
