#include "compiler/formula_words.h"

#include <cstdint>
#include <vector>

#include "calc/evaluate.h"
#include "calc/number_text.h"
#include "forms/ascii_case.h"
#include "forms/libfile.h"

namespace dvx {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (UpperAscii(text[i]) != prefix[i]) return false;
  return true;
}

// Lengths of the keywords or numbers the word can start with.
void Prefixes(std::string_view word, std::vector<size_t>& lengths) {
  lengths.clear();
  for (std::string_view w : FormulaKeywords())
    if (StartsWithIgnoringCase(word, w)) lengths.push_back(w.size());
  for (std::string_view c : FormulaConstants())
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
    if (quoted || SeparatesNames(c)) {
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
