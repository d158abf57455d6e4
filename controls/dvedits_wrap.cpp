#include "controls/dvedits_wrap.h"

#include <algorithm>
#include <vector>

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

// Where a line without a mark in reach splits (1-based: the first character
// of the tail): after the last blank at or before wrapWidth + 1 and the
// blanks that follow it, or at wrapWidth + 1 when there is none.
size_t BlankSplit(std::string_view line, int wrapWidth) {
  const auto limit = static_cast<size_t>(wrapWidth) + 1;
  const size_t blank = line.rfind(' ', limit - 1);
  if (blank == std::string_view::npos) return limit;
  size_t s = blank + 1;
  while (s <= line.size() && line[s - 1] == ' ') ++s;
  return s;
}

// Where line splits, taking out a paragraph mark that ends the part which
// fits; markRemoved says so.
size_t SplitPoint(std::string& line, int wrapWidth, bool& markRemoved) {
  const size_t mark = line.find(kParagraphMark);
  markRemoved = mark != std::string::npos && mark + 1 <= static_cast<size_t>(wrapWidth) + 1;
  if (!markRemoved) return BlankSplit(line, wrapWidth);
  line.erase(mark, 1);
  return mark + 1;
}

std::string Trimmed(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

// A line that is empty or begins with a mark or a blank: a wrapped tail
// goes before it on a line of its own.
bool StartsParagraph(std::string_view line) {
  return line.empty() || line[0] == kParagraphMark || line[0] == ' ';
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

// Splits line k again and again while every tail goes to a new line of its
// own (the line after it starts a paragraph): the pieces are cut in one pass
// over the line and put into the array at once, so a long stored text wraps
// in time proportional to its length. Returns the line to go on from, or 0
// when the wrap is over.
int SplitIntoNewLines(NoteLines& lines, NoteRec& rec, NotesState& state, int k) {
  const int capacity = Capacity(lines);
  const auto wrapWidth = static_cast<size_t>(rec.WrapWidth);
  const std::string source = std::move(lines[static_cast<size_t>(k)]);
  int room = k + 1 <= rec.LastLine ? capacity - rec.LastLine : capacity - k;
  std::vector<std::string> heads;
  std::string rest;
  size_t offset = 0;
  size_t mark = source.find(kParagraphMark);
  int goOn = 0;
  for (int line = k;; ++line) {
    const std::string_view text = std::string_view(source).substr(offset);
    const size_t markAt = mark == std::string::npos ? std::string_view::npos : mark - offset;
    if (text.size() <= wrapWidth && markAt == std::string_view::npos) {
      rest = text;
      break;
    }
    const bool markSplits = markAt != std::string_view::npos && markAt + 1 <= wrapWidth + 1;
    const size_t length = text.size() - (markSplits ? 1 : 0);
    const size_t s = markSplits ? markAt + 1 : BlankSplit(text, rec.WrapWidth);
    if (s > length) {  // nothing moves: the line keeps its text, a mark at its end gone
      rest = markSplits ? std::string(text.substr(0, markAt)) : std::string(text);
      goOn = line + 1;
      break;
    }
    if (room == 0 || line + 1 > capacity) {  // no line for the tail: nothing moves, nothing is lost
      rest = text;
      rec.Status = note_status::OutOfLines;
      break;
    }
    heads.push_back(Trimmed(text.substr(0, s - 1)));
    --room;
    FollowTail(lines, rec, line, s);
    offset += markSplits ? s : s - 1;
    if (markSplits) mark = source.find(kParagraphMark, offset);
  }
  const auto added = static_cast<int>(heads.size());
  if (added > 0) {
    if (k + 1 <= rec.LastLine) {
      std::move_backward(lines.begin() + k + 1, lines.begin() + rec.LastLine + 1,
                         lines.begin() + rec.LastLine + 1 + added);
      rec.LastLine = static_cast<int16_t>(rec.LastLine + added);
    } else {
      rec.LastLine = static_cast<int16_t>(k + added);
    }
    std::move(heads.begin(), heads.end(), lines.begin() + k);
    state.redraw = true;
  }
  lines[static_cast<size_t>(k + added)] = std::move(rest);
  return goOn;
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
    if (k + 1 > capacity || StartsParagraph(lines[static_cast<size_t>(k + 1)])) {
      k = SplitIntoNewLines(lines, rec, state, k);
      if (k == 0) return;
      --k;  // the loop goes on with that line
      continue;
    }
    // The tail goes in front of the next line of the paragraph.
    bool markRemoved = false;
    const size_t s = SplitPoint(line, wrapWidth, markRemoved);
    if (s > line.size()) continue;  // nothing to move: a mark at the very end went
    std::string tail = line.substr(s - 1);
    std::string& next = lines[static_cast<size_t>(k + 1)];
    next = tail + std::string(static_cast<size_t>(JoinBlanks(tail)), ' ') + next;
    line.resize(s - 1);
    TrimTrailing(line);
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
