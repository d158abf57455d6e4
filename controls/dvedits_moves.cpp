/*
 * Finds where a word move takes the cursor, reading the lines without changing them. Both moves
 * work on local copies of line and column, cross line ends as needed and write CurLine and CurCol
 * once at the end. FirstLine and FirstCol stay as they are, so the caller has to scroll.
 */
#include "controls/dvedits_moves.h"

#include <algorithm>
#include <string_view>

namespace dvx {
namespace {

const std::string& LineAt(const NoteLines& lines, int k) {
  static const std::string kEmpty;
  // Index 0 and numbers past the array read as an empty line, so callers need no range check.
  return k >= 1 && k < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(k)] : kEmpty;
}

int Length(const NoteLines& lines, int k) { return static_cast<int>(LineAt(lines, k).size()); }

// Past the end of a line counts as a delimiter.
bool DelimiterAt(const NoteLines& lines, int k, int col) {
  const std::string& line = LineAt(lines, k);
  return col < 1 || col > static_cast<int>(line.size()) ||
         IsWordDelimiter(line[static_cast<size_t>(col - 1)]);
}

}  // namespace

bool IsWordDelimiter(char c) {
  return std::string_view(" ^*()[]-=+,.<>/\\").find(c) != std::string_view::npos;
}

void WordLeft(const NoteLines& lines, NoteRec& rec) {
  int line = rec.CurLine;
  int col = rec.CurCol;
  do {
    if (col == 1 && line > 1) {
      --line;
      col = std::max(1, Length(lines, line));
    }
    if (col != 1) {
      --col;
      while (col > 1 && DelimiterAt(lines, line, col)) --col;
      while (col > 1 && !DelimiterAt(lines, line, col - 1)) --col;
    }
  } while (line > 1 && DelimiterAt(lines, line, col));
  rec.CurLine = static_cast<int16_t>(line);
  rec.CurCol = static_cast<int16_t>(col);
}

void WordRight(const NoteLines& lines, NoteRec& rec) {
  int line = rec.CurLine;
  int col = rec.CurCol;
  for (;;) {
    const int length = Length(lines, line);
    if (col <= length) {
      ++col;
      while (col <= length && !DelimiterAt(lines, line, col)) ++col;
    }
    while (col <= length && DelimiterAt(lines, line, col)) ++col;
    // On the last line the column may end one past the text: "gamma(delta)" has 12 characters and
    // gives 13.
    if (col <= length || line >= rec.LastLine) break;
    ++line;
    col = 1;
    if (Length(lines, line) != 0 && !DelimiterAt(lines, line, 1)) break;
  }
  rec.CurLine = static_cast<int16_t>(line);
  rec.CurCol = static_cast<int16_t>(col);
}

}  // namespace dvx
