/*
 * Treats blanks and NULs alike as padding when it tests or trims text, and writes into existing
 * strings without changing their length.
 */
#include "calc/text_helpers.h"

#include <algorithm>

namespace dvx {

int16_t IsBlank(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\0') return 0;
  }
  return -1;
}

std::string TrimBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return std::string(text.substr(0, end));
}

void PutLeft(std::string& text, std::string_view value) {
  size_t n = std::min(text.size(), value.size());
  std::copy_n(value.begin(), n, text.begin());
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(n), text.end(), ' ');
}

void Overwrite(std::string& text, size_t pos, std::string_view value, size_t count) {
  // Without this return the unsigned text.size() - pos below would wrap round to a huge room for a
  // pos past the end.
  if (pos >= text.size()) return;
  size_t n = std::min({value.size(), count, text.size() - pos});
  std::copy_n(value.begin(), n, text.begin() + static_cast<std::ptrdiff_t>(pos));
}

}  // namespace dvx
