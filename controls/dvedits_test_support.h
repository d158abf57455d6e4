#pragma once
// Helpers for the notes editor's tests: line arrays from lists and back.
#include <initializer_list>
#include <string>
#include <vector>

#include "controls/dvedits_record.h"

namespace dvx::test {

// A line array of the given capacity holding texts from line 1 on.
inline NoteLines Lines(std::initializer_list<std::string> texts, int capacity = 40) {
  NoteLines lines(static_cast<size_t>(capacity) + 1);
  size_t k = 1;
  for (const std::string& text : texts) lines[k++] = text;
  return lines;
}

// Lines 1..last as a list.
inline std::vector<std::string> Used(const NoteLines& lines, int last) {
  return {lines.begin() + 1, lines.begin() + 1 + last};
}

// The last non-empty line.
inline int LastUsed(const NoteLines& lines) {
  for (int k = static_cast<int>(lines.size()) - 1; k >= 1; --k) {
    if (!lines[static_cast<size_t>(k)].empty()) return k;
  }
  return 0;
}

}  // namespace dvx::test
