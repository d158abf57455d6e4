#include "controls/note_wrap.h"

#include <algorithm>

namespace dvx {
namespace {

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

void TrimTrailing(std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
}

// The part of line that fits in room columns when joined on: all of it when
// it is shorter, else up to the last blank at or before position room,
// without trailing blanks; empty when nothing fits.
std::string_view PieceThatFits(std::string_view line, int room) {
  if (room <= 0) return {};
  if (static_cast<int>(line.size()) < room) return line;
  const size_t blank = line.rfind(' ', static_cast<size_t>(room - 1));
  if (blank == std::string_view::npos) return {};
  std::string_view piece = line.substr(0, blank);
  const size_t end = piece.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : piece.substr(0, end + 1);
}

// Where line splits (1-based: the first character of the tail), taking out
// a paragraph mark that ends the part which fits; markRemoved says so.
size_t SplitPoint(std::string& line, int wrapWidth, bool& markRemoved) {
  const auto limit = static_cast<size_t>(wrapWidth) + 1;
  const size_t mark = line.find(kParagraphMark);
  markRemoved = mark != std::string::npos && mark + 1 <= limit;
  if (markRemoved) {
    line.erase(mark, 1);
    return mark + 1;
  }
  const size_t blank = line.rfind(' ', limit - 1);
  if (blank == std::string::npos) return limit;
  size_t s = blank + 1;
  while (s <= line.size() && line[s - 1] == ' ') ++s;
  return s;
}

// A wrap that cannot move text keeps the line whole: a mark taken out goes
// back, so the paragraph break is not lost either.
void CannotMove(std::string& line, NoteRec& rec, bool markRemoved, size_t s) {
  if (markRemoved) line.insert(s - 1, 1, kParagraphMark);
  rec.Status = note_status::OutOfLines;
}

// The cursor goes along with the text moved from line k to line k + 1.
void FollowTail(NoteLines& lines, NoteRec& rec, int k, size_t s) {
  if (rec.CurLine != k || rec.CurCol < static_cast<int>(s)) return;
  rec.CurCol = static_cast<int16_t>(rec.CurCol - static_cast<int>(s) + 1);
  rec.FirstCol = static_cast<int16_t>((rec.CurCol / std::max<int16_t>(rec.Width, 1)) * rec.Width + 1);
  rec.CurLine = static_cast<int16_t>(std::min(k + 1, Capacity(lines)));
  if (rec.CurLine >= rec.FirstLine + rec.Rows)
    rec.FirstLine = static_cast<int16_t>(rec.CurLine - rec.Rows + 1);
}

}  // namespace

int JoinBlanks(std::string_view piece) {
  if (piece.empty()) return 0;
  switch (piece.back()) {
    case '.':
    case '!':
    case '?':
      return 2;
    case ' ':
      return 0;
    default:
      return 1;
  }
}

bool InsertTextLine(NoteLines& lines, NoteRec& rec, int k, std::string text) {
  const int capacity = Capacity(lines);
  if (k < 1 || k > capacity || (k <= rec.LastLine && rec.LastLine >= capacity)) {
    rec.Status = note_status::OutOfLines;
    return false;
  }
  if (k <= rec.LastLine) {
    std::move_backward(lines.begin() + k, lines.begin() + rec.LastLine + 1, lines.begin() + rec.LastLine + 2);
    ++rec.LastLine;
  } else {
    rec.LastLine = static_cast<int16_t>(k);
  }
  lines[static_cast<size_t>(k)] = std::move(text);
  return true;
}

void DeleteTextLine(NoteLines& lines, NoteRec& rec, NotesState& state, int k) {
  if (k < 1 || k > rec.LastLine || k > Capacity(lines)) return;
  if (k < rec.LastLine) {
    state.deletedLine = std::move(lines[static_cast<size_t>(k)]);
    std::move(lines.begin() + k + 1, lines.begin() + rec.LastLine + 1, lines.begin() + k);
  }
  lines[static_cast<size_t>(rec.LastLine)].clear();
  --rec.LastLine;
}

void WrapLine(NoteLines& lines, NoteRec& rec, NotesState& state, int k) {
  const int capacity = Capacity(lines);
  const int wrapWidth = rec.WrapWidth;
  for (; k >= 1; ++k) {
    if (k > capacity) {
      rec.Status = note_status::OutOfLines;
      return;
    }
    std::string& line = lines[static_cast<size_t>(k)];
    if (static_cast<int>(line.size()) <= wrapWidth && line.find(kParagraphMark) == std::string::npos) return;
    bool markRemoved = false;
    const size_t s = SplitPoint(line, wrapWidth, markRemoved);
    if (s > line.size()) continue;  // nothing to move: a mark at the very end went
    if (k + 1 > capacity) {
      CannotMove(line, rec, markRemoved, s);
      return;
    }
    std::string tail = line.substr(s - 1);
    std::string& next = lines[static_cast<size_t>(k + 1)];
    if (next.empty() || next[0] == kParagraphMark || next[0] == ' ') {
      if (!InsertTextLine(lines, rec, k + 1, std::move(tail))) {
        CannotMove(lines[static_cast<size_t>(k)], rec, markRemoved, s);
        return;
      }
    } else {
      next = tail + std::string(static_cast<size_t>(JoinBlanks(tail)), ' ') + next;
    }
    std::string& head = lines[static_cast<size_t>(k)];
    head.resize(s - 1);
    TrimTrailing(head);
    state.redraw = true;
    FollowTail(lines, rec, k, s);
  }
}

int PullUp(NoteLines& lines, NoteRec& rec, NotesState& state, int k) {
  const int start = k;
  const int wrapWidth = rec.WrapWidth;
  while (k >= 1 && k < rec.LastLine && k < Capacity(lines)) {
    std::string& line = lines[static_cast<size_t>(k)];
    if (IsBlankLine(line)) break;
    std::string& next = lines[static_cast<size_t>(k + 1)];
    const size_t mark = next.find(kParagraphMark);
    if (mark != std::string::npos) next.erase(mark, 1);
    if (!next.empty() && next[0] == ' ') break;
    const int blanks = JoinBlanks(line);
    const int length = static_cast<int>(line.size());
    std::string_view piece = PieceThatFits(next, wrapWidth - length - blanks + 1);
    if (piece.empty()) {
      ++k;
      continue;
    }
    if (k == start) {
      // Onto the first line only one word comes up, judged at the width the
      // text was last wrapped to when the width has since grown.
      std::string_view judged =
          wrapWidth > state.wrapWidth ? PieceThatFits(next, state.wrapWidth - length - blanks + 1) : piece;
      if (judged.find(' ') != std::string_view::npos) break;
    }
    const size_t taken = piece.size();
    line += std::string(static_cast<size_t>(blanks), ' ');
    line.append(next, 0, taken);
    const size_t rest = next.find_first_not_of(' ', taken);
    next.erase(0, rest == std::string::npos ? next.size() : rest);
    state.redraw = true;
    if (next.empty()) {
      DeleteTextLine(lines, rec, state, k + 1);
      if (k + 1 > rec.LastLine) break;
    } else {
      ++k;
    }
  }
  return k;
}

void WrapAll(NoteLines& lines, NoteRec& rec, NotesState& state, int k) {
  while (k >= 1 && k <= rec.LastLine && k <= Capacity(lines)) {
    if (lines[static_cast<size_t>(k)].empty()) {
      ++k;
      continue;
    }
    WrapLine(lines, rec, state, k);
    k = PullUp(lines, rec, state, k) + 1;
  }
}

}  // namespace dvx
