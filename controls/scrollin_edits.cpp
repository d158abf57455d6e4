/*
 * These are plain string operations for one typed or deleted character, each checking its own
 * range so that callers may pass an index past the end.
 */
#include "controls/scrollin_edits.h"

#include <string_view>

#include "controls/scrollin.h"

namespace dvx {

bool FilterAccepts(int16_t filter, uint8_t character) {
  // Lower-casing serves the comparison only: 'D' passes the number filter and is stored as typed.
  auto lower = static_cast<char>(character >= 'A' && character <= 'Z' ? character + 32 : character);
  auto among = [lower](std::string_view set) { return set.find(lower) != std::string_view::npos; };
  switch (filter) {
    case scroll_filter::SignedDigits:
      return among("1234567890- ");
    case scroll_filter::Number:
      return among("1234567890.^ed+-/ ");
    case scroll_filter::Phone:
      return among("123456789-() ");
    default:
      return true;
  }
}

void InsertDropping(std::string& text, size_t index, char c) {
  if (index >= text.size()) return;
  text.insert(text.begin() + static_cast<std::ptrdiff_t>(index), c);
  text.pop_back();
}

void RemoveFilling(std::string& text, size_t index) {
  if (index >= text.size()) return;
  text.erase(index, 1);
  text.push_back(' ');
}

int16_t AfterLastNonBlank(const std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  // From a 0-based index to the 1-based place after it: "ab  " gives 1 + 2 = 3.
  return static_cast<int16_t>(last == std::string::npos ? 1 : last + 2);
}

}  // namespace dvx
