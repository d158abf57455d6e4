/*
 * Carries out one keystroke on the notes being edited. ProcessNoteKey bundles the caller's lines
 * and record with the stored editor state into an Edit, then passes a character to CharacterKey or
 * a scan code to ExtendedKey, which pick the handler. Handlers change text and cursor in place and
 * leave wrapping, line shifting and scrolling to the wrap and view helpers. Some draw the line at
 * once, others set st.redraw to ask for the whole window. Several set just the cursor, so the
 * closing ScrollIntoView has to come after the handler.
 */
#include "controls/dvedits_keys.h"

#include <algorithm>
#include <string>

#include "controls/dvedits_moves.h"
#include "controls/dvedits_view.h"
#include "controls/dvedits_wrap.h"
#include "device/backend.h"
#include "device/clock.h"
#include "device/draw.h"
#include "device/keyboard.h"
#include "device/keys.h"
#include "device/mouse.h"

namespace dvx {
namespace {

// Character keys the table acts on.
namespace ch {
inline constexpr uint8_t Backspace = 8;
inline constexpr uint8_t Tab = 9;
inline constexpr uint8_t Enter = 13;
inline constexpr uint8_t CtrlN = 14;
inline constexpr uint8_t CtrlP = 16;
inline constexpr uint8_t CtrlY = 25;
inline constexpr uint8_t Escape = 27;
}  // namespace ch

// Scan codes of the extended keys it acts on.
namespace scan {
inline constexpr uint8_t ShiftTab = 15;
inline constexpr uint8_t Home = 71;
inline constexpr uint8_t Up = 72;
inline constexpr uint8_t PgUp = 73;
inline constexpr uint8_t Left = 75;
inline constexpr uint8_t Right = 77;
inline constexpr uint8_t End = 79;
inline constexpr uint8_t Down = 80;
inline constexpr uint8_t PgDn = 81;
inline constexpr uint8_t Ins = 82;
inline constexpr uint8_t Del = 83;
inline constexpr uint8_t CtrlLeft = 115;
inline constexpr uint8_t CtrlRight = 116;
inline constexpr uint8_t CtrlEnd = 117;
inline constexpr uint8_t CtrlPgDn = 118;
inline constexpr uint8_t CtrlHome = 119;
inline constexpr uint8_t CtrlPgUp = 132;
}  // namespace scan

// Below this much free string memory a character key rings the bell.
constexpr int32_t kLowMemoryBytes = 1280;

// Everything a handler works on.
struct Edit {
  ControlsContext& ctx;
  NoteLines& lines;
  NoteRec& rec;
  NotesState& st;

  bool Wrapping() const { return rec.WrapWidth != 0; }
  // CurLine must lie in 1..Capacity, since the index is not checked. The reference stays with the
  // line it was taken for, even if CurLine changes afterwards.
  std::string& Line() { return lines[static_cast<size_t>(rec.CurLine)]; }
  int Length() { return static_cast<int>(Line().size()); }
  int Capacity() const { return dvx::Capacity(lines); }
  bool Inserting() const { return st.insert == -1; }
  void Changed() { rec.Changed = -1; }
  // Only raises the request flag, whereas RedrawLine below draws at once.
  void Redraw() { st.redraw = true; }
  void RedrawLine() { DrawNoteLine(ctx, lines, rec, rec.CurLine); }
};

void TrimTrailing(std::string& text) {
  // A text of blanks alone has no last character to keep and becomes empty; "ab" followed by two
  // blanks is cut back to size 2.
  const size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
}

// A held arrow key waiting behind the same arrow counts twice.
int ArrowStep(ControlsContext& ctx, uint8_t arrow) {
  // A waiting extended key peeks as its negated scan code, -75 for Left. It has to be read off as
  // well, or it would move the cursor a second time.
  if (KeyPeek(ctx) != -static_cast<int16_t>(arrow)) return 1;
  ReadKey(ctx);
  return 2;
}

void Type(Edit& e, char c) {
  // Ends the one-key effect of Ctrl+P: from here on, codes below 32 are commands again.
  e.st.printable = 32;
  // Below the end of the text a key goes on the line right after it: the
  // lines the cursor only passed over are no blank paragraphs anybody typed.
  if (e.rec.CurLine > e.rec.LastLine + 1) {
    e.rec.CurLine = static_cast<int16_t>(std::max(e.rec.LastLine + 1, 1));
    ScrollIntoView(e.ctx, e.rec);
    e.Redraw();
  }
  std::string& line = e.Line();
  const int length = e.Length();
  // A key is refused when the line or the cursor has reached the limit, and also on a full last
  // line of the array when wrapping, because no line is left to take the overflow.
  if (length >= kMaxNoteLine || e.rec.CurCol >= kMaxNoteLine ||
      (e.Wrapping() && e.rec.CurLine == e.Capacity() && length >= e.rec.WrapWidth))
    return;
  const bool withinOld = e.rec.CurCol <= length;
  // Past the end, the gap is filled with blanks up to and including the cursor's column. "ab" with
  // the cursor at column 5 grows to 5 characters, and the key then replaces the fifth.
  if (!withinOld) line.resize(static_cast<size_t>(e.rec.CurCol), ' ');
  // Typing on the line just after the text makes that line part of the text.
  e.rec.LastLine = std::max(e.rec.LastLine, e.rec.CurLine);
  const auto at = static_cast<size_t>(e.rec.CurCol - 1);
  if (e.Inserting() && withinOld) {
    line.insert(at, 1, c);
    DrawNoteLineFrom(e.ctx, e.lines, e.rec, e.rec.CurLine, e.rec.CurCol);
    // An insertion pushes the rest of the line to the right, so the wrap is checked whatever the
    // cursor's column. In the other branch the line grows no further than the cursor, and only a
    // cursor beyond WrapWidth calls for it.
    if (e.Wrapping()) WrapLine(e.lines, e.rec, e.st, e.rec.CurLine);
  } else {
    line[at] = c;
    DrawNoteLineFrom(e.ctx, e.lines, e.rec, e.rec.CurLine, e.rec.CurCol);
    if (e.Wrapping() && e.rec.CurCol > e.rec.WrapWidth) WrapLine(e.lines, e.rec, e.st, e.rec.CurLine);
  }
  ++e.rec.CurCol;
  e.Changed();
}

void Backspace(Edit& e) {
  NoteRec& rec = e.rec;
  if (rec.CurCol > 1) {
    --rec.CurCol;
    std::string& line = e.Line();
    const auto at = static_cast<size_t>(rec.CurCol - 1);
    // Inserting closes the gap. Overwriting keeps later characters in their columns by leaving a
    // blank, and shortens the line only when its last character goes.
    if (e.Inserting()) {
      if (at < line.size()) line.erase(at, 1);
      if (e.Wrapping()) PullUp(e.lines, rec, e.st, rec.CurLine);
    } else if (at + 1 == line.size()) {
      line.pop_back();
    } else if (at < line.size()) {
      line[at] = ' ';
    }
    if (rec.CurCol < rec.FirstCol) {
      rec.FirstCol = rec.CurCol;
      e.Redraw();
    } else {
      e.RedrawLine();
    }
  } else if (rec.CurLine > 1) {
    std::string& above = e.lines[static_cast<size_t>(rec.CurLine - 1)];
    const int blanks = JoinBlanks(above);
    // The cursor lands on the first character joined on. With "end." above, JoinBlanks asks for 2
    // blanks, giving column 4 + 2 + 1 = 7.
    rec.CurCol = static_cast<int16_t>(above.size() + static_cast<size_t>(blanks) + 1);
    above += std::string(static_cast<size_t>(blanks), ' ') + e.Line();
    rec.FirstCol =
        static_cast<int16_t>(std::max(rec.FirstCol, static_cast<int16_t>(rec.CurCol - rec.Width + 1)));
    // A line of the text is taken out and those below move up; a line below the text only needs
    // emptying. CurLine is lowered afterwards because both branches work on the lower line.
    if (rec.CurLine <= rec.LastLine) {
      DeleteTextLine(e.lines, rec, e.st, rec.CurLine);
    } else {
      e.Line().clear();
    }
    --rec.CurLine;
    UpAdjust(e.ctx, e.lines, rec);
    e.Redraw();
    if (e.Wrapping()) WrapLine(e.lines, rec, e.st, rec.CurLine);
  } else {
    return;
  }
  e.Changed();
}

void Enter(Edit& e) {
  NoteRec& rec = e.rec;
  if (rec.CurLine >= e.Capacity()) return;
  std::string& line = e.Line();
  // Counts the leading blanks. For an empty or all-blank line the search finds nothing, and the
  // minimum gives the line's whole length.
  const auto indent = static_cast<int>(std::min(line.find_first_not_of(' '), line.size()));
  if (e.Inserting() && rec.LastLine < e.Capacity()) {
    const auto cut = std::min(static_cast<size_t>(rec.CurCol - 1), line.size());
    std::string tail = line.substr(cut);
    TrimTrailing(tail);
    // The new line gets the old indent, but no more blanks than stood before the cursor, as the
    // tail still carries the rest. With an indent of 4 and the cursor at column 3, 2 blanks are
    // added to the 2 in the tail.
    tail.insert(0, static_cast<size_t>(std::min(indent + 1, static_cast<int>(rec.CurCol)) - 1), ' ');
    line.resize(cut);
    TrimTrailing(line);
    InsertTextLine(e.lines, rec, rec.CurLine + 1, std::move(tail));
    e.Changed();
  }
  // Overwriting, Enter at the end of the text makes the line it leaves a
  // paragraph, so that one typed below it keeps the blank line between.
  if (!e.Inserting() && rec.CurLine == rec.LastLine + 1) rec.LastLine = rec.CurLine;
  // CurLine still names the line being left. If that is now empty and had no indent, the cursor
  // keeps its column.
  if (indent > 0 || !e.Line().empty()) rec.CurCol = static_cast<int16_t>(indent + 1);
  rec.CurLine = static_cast<int16_t>(std::min(rec.CurLine + 1, e.Capacity()));
  ScrollIntoView(e.ctx, rec);
  e.Redraw();
}

void Tab(Edit& e) {
  NoteRec& rec = e.rec;
  const int width = rec.TabWidth;
  // Goes to the next stop after the cursor: with width 8, columns 1 to 8 give 9 and column 9 gives
  // 17. TabWidth must not be 0 here. The cap can put the stop at or before the cursor, which is
  // why blanks is tested for being positive.
  const int stop = std::min(((rec.CurCol + width - 1) / width) * width + 1, 255 - width);
  if (e.Wrapping() && stop > rec.WrapWidth) return;
  const int blanks = stop - rec.CurCol;
  if (e.Inserting() && rec.CurCol < e.Length() && blanks > 0 && e.Length() + blanks <= kMaxNoteLine) {
    e.Line().insert(static_cast<size_t>(rec.CurCol - 1), static_cast<size_t>(blanks), ' ');
    if (e.Wrapping()) WrapLine(e.lines, rec, e.st, rec.CurLine);
    e.Changed();
  }
  rec.CurCol = static_cast<int16_t>(stop);
  if (stop > rec.FirstCol + rec.Width - 1) {
    rec.FirstCol = static_cast<int16_t>(rec.FirstCol + width);
    e.Redraw();
  } else {
    e.RedrawLine();
  }
}

void BackTab(Edit& e) {
  NoteRec& rec = e.rec;
  const int width = rec.TabWidth;
  // Goes to the nearest stop before the cursor: with width 8, column 12 gives 9 and column 9 gives
  // 1. The lower bound matters for width 1, where column 1 would otherwise give 0.
  const int stop = std::max(((rec.CurCol - 2) / width) * width + 1, 1);
  if (e.Inserting() && rec.CurCol <= e.Length() && stop < rec.CurCol) {
    e.Line().erase(static_cast<size_t>(stop - 1), static_cast<size_t>(rec.CurCol - stop));
    if (e.Wrapping()) PullUp(e.lines, rec, e.st, rec.CurLine);
    e.Changed();
  }
  rec.CurCol = static_cast<int16_t>(stop);
  if (stop < rec.FirstCol) {
    rec.FirstCol = static_cast<int16_t>(stop);
    e.Redraw();
  } else {
    e.RedrawLine();
  }
}

void Delete(Edit& e) {
  NoteRec& rec = e.rec;
  std::string& line = e.Line();
  if (rec.CurCol > e.Length()) {
    // Past the end, Delete joins the next line at the cursor: the line is padded or cut to end
    // just before it, and the next line follows without its leading blanks. "first" at column 7
    // and " second part" become "first second part".
    line.resize(static_cast<size_t>(rec.CurCol - 1), ' ');
    if (rec.CurLine < e.Capacity()) {
      const std::string& next = e.lines[static_cast<size_t>(rec.CurLine + 1)];
      const size_t text = next.find_first_not_of(' ');
      if (text != std::string::npos) line.append(next, text);
      // The next line is removed only after its text has been copied, and only if it belongs to
      // the text.
      if (rec.CurLine + 1 <= rec.LastLine) DeleteTextLine(e.lines, rec, e.st, rec.CurLine + 1);
    }
    e.Redraw();
    if (e.Wrapping()) WrapLine(e.lines, rec, e.st, rec.CurLine);
  } else {
    line.erase(static_cast<size_t>(rec.CurCol - 1), 1);
    e.RedrawLine();
  }
  if (e.Wrapping()) PullUp(e.lines, rec, e.st, rec.CurLine);
  e.Changed();
}

void NewLine(Edit& e) {
  InsertTextLine(e.lines, e.rec, e.rec.CurLine, std::string());
  e.Redraw();
  e.Changed();
}

// Ctrl+Y: the line's cells flash for a tick, then the line goes.
void DeleteLine(Edit& e) {
  NoteRec& rec = e.rec;
  if (rec.CurLine > rec.LastLine) return;
  const int16_t h = TextCellHeight(e.ctx);
  // Screen row of the cursor line. BoxRow 3, FirstLine 1 and CurLine 2 give row 4, which with
  // 16-pixel cells covers pixel rows 48 to 63.
  const int row = rec.BoxRow - rec.FirstLine + rec.CurLine;
  MouseHide(e.ctx);
  FillBox(e.ctx, static_cast<int16_t>((rec.BoxCol - 1) * 8), static_cast<int16_t>((row - 1) * h),
          static_cast<int16_t>((rec.BoxCol - 1 + rec.Width) * 8 - 1), static_cast<int16_t>(row * h - 1),
          static_cast<int16_t>(((rec.Colors >> 8) & 15) + rop::Xor));
  MouseShow(e.ctx);
  DeleteTextLine(e.lines, rec, e.st, rec.CurLine);
  // The flash stays on the screen while the line is already gone from the array, until the tick
  // count changes. A stop request ends the wait early.
  const uint32_t flashed = Ticks(e.ctx);
  while (Ticks(e.ctx) == flashed && !e.ctx.stopRequested) WaitForEvent(e.ctx);
  e.Redraw();
  e.Changed();
}

void InsKey(Edit& e) {
  if (ShiftDown(e.ctx) != 0) {
    // The buffer is not emptied by inserting it, so pressing Shift+Ins again puts in another copy.
    if (e.st.deletedLine.empty()) return;
    InsertTextLine(e.lines, e.rec, e.rec.CurLine, e.st.deletedLine);
    e.Redraw();
    e.Changed();
    return;
  }
  e.st.insert = e.Inserting() ? 1 : -1;
  SetCursorShape(e.ctx, e.st.cursor, e.Inserting());
}

void Left(Edit& e) {
  NoteRec& rec = e.rec;
  if (rec.CurCol > 1) {
    // A double step from column 2 leaves CurCol at 0 for the moment, so LeftAdjust has to run
    // before the column is used.
    rec.CurCol = static_cast<int16_t>(rec.CurCol - ArrowStep(e.ctx, scan::Left));
    LeftAdjust(e.ctx, e.lines, rec);
  } else if (rec.CurLine > 1 && e.Wrapping()) {
    rec.CurCol = rec.WrapWidth;
    // Scrolls so that the wrap column is at the window's right edge: WrapWidth 60 and Width 20
    // give FirstCol 41.
    rec.FirstCol = static_cast<int16_t>(std::max(rec.WrapWidth - rec.Width + 1, 1));
    --rec.CurLine;
    UpAdjust(e.ctx, e.lines, rec);
    e.Redraw();
  }
}

void Right(Edit& e) {
  NoteRec& rec = e.rec;
  if (rec.CurCol < kMaxNoteLine) {
    rec.CurCol = static_cast<int16_t>(rec.CurCol + ArrowStep(e.ctx, scan::Right));
    RightAdjust(e.ctx, e.lines, rec);
  }
  // When wrapping, the cursor goes on to the start of the next line. CurLine may pass the last
  // line here, before DownAdjust runs.
  if (e.Wrapping() && rec.CurCol > rec.WrapWidth) {
    rec.CurCol = 1;
    rec.FirstCol = 1;
    ++rec.CurLine;
    DownAdjust(e.ctx, e.lines, rec);
    e.Redraw();
  }
}

void Home(Edit& e) {
  const size_t text = e.Line().find_first_not_of(' ');
  // An all-blank line counts as starting at column 1, so Home has nothing to toggle there.
  const int first = text == std::string::npos ? 1 : static_cast<int>(text) + 1;
  e.rec.CurCol = static_cast<int16_t>(e.rec.CurCol == first ? 1 : first);
}

void PageUp(Edit& e) {
  NoteRec& rec = e.rec;
  if (rec.FirstLine <= 1) return;
  // Window and cursor go back by the same amount, so the cursor keeps its row. From FirstLine 4
  // with 5 rows, both go back 3.
  const int back = std::min<int>(rec.Rows, rec.FirstLine - 1);
  rec.FirstLine = static_cast<int16_t>(rec.FirstLine - back);
  rec.CurLine = static_cast<int16_t>(std::max(rec.CurLine - back, 1));
  e.Redraw();
}

void PageDown(Edit& e) {
  NoteRec& rec = e.rec;
  // A full page further would reach or pass the last window position, so the window stops with the
  // array's last line at its bottom. With 40 lines and 5 rows, any FirstLine above 30 goes to 36.
  if (rec.FirstLine > e.Capacity() - 2 * rec.Rows) {
    const int first = std::max(e.Capacity() - rec.Rows + 1, 1);
    rec.CurLine = static_cast<int16_t>(rec.CurLine + first - rec.FirstLine);
    rec.FirstLine = static_cast<int16_t>(first);
  } else {
    rec.FirstLine = static_cast<int16_t>(rec.FirstLine + rec.Rows);
    rec.CurLine = static_cast<int16_t>(rec.CurLine + rec.Rows);
  }
  // Needed when the array has fewer lines than the window has rows.
  rec.CurLine = static_cast<int16_t>(std::clamp(static_cast<int>(rec.CurLine), 1, e.Capacity()));
  e.Redraw();
}

void TextEnd(Edit& e) {
  NoteRec& rec = e.rec;
  if (rec.LastLine <= 0 || rec.FirstLine > e.Capacity() - rec.Rows) return;
  rec.CurLine = rec.LastLine;
  if (!(rec.FirstLine < rec.CurLine && rec.CurLine < rec.FirstLine + rec.Rows)) {
    rec.FirstLine = static_cast<int16_t>(std::max(1, rec.CurLine - rec.Rows + 1));
    e.Redraw();
  }
  rec.CurCol = static_cast<int16_t>(e.Length() + 1);
  if (rec.CurCol < rec.FirstCol) {
    rec.FirstCol = static_cast<int16_t>(std::max(1, rec.CurCol - rec.Width + 1));
    e.Redraw();
  } else if (rec.CurCol > rec.FirstCol + rec.Width - 1) {
    rec.FirstCol = static_cast<int16_t>(rec.CurCol - rec.Width + 1);
    e.Redraw();
  }
}

bool CharacterKey(Edit& e, uint8_t c, int16_t action) {
  // The code is unsigned, so characters from 128 up are typed too. After Ctrl+P printable is 0 and
  // even Enter or Escape is typed as a character.
  if (c >= e.st.printable) {
    Type(e, static_cast<char>(c));
  } else {
    switch (c) {
      case ch::Backspace:
        Backspace(e);
        break;
      case ch::Enter:
        Enter(e);
        break;
      case ch::Tab:
        Tab(e);
        break;
      case ch::CtrlP:
        e.st.printable = 0;
        break;
      case ch::CtrlN:
        NewLine(e);
        break;
      case ch::CtrlY:
        DeleteLine(e);
        break;
      case ch::Escape:
        if (action == 0) return false;
        e.rec.Unhandled = -1;
        break;
      default:
        e.rec.Unhandled = -1;
        break;
    }
  }
  // Checked after the key has been processed, so the character is kept even when the bell rings.
  if (e.ctx.freeMemory < kLowMemoryBytes) {
    Beep(e.ctx);
    e.rec.Status = note_status::LowMemory;
  }
  return true;
}

void ExtendedKey(Edit& e, uint8_t code) {
  NoteRec& rec = e.rec;
  switch (code) {
    case scan::Up:
      rec.CurLine = static_cast<int16_t>(rec.CurLine - ArrowStep(e.ctx, scan::Up));
      UpAdjust(e.ctx, e.lines, rec);
      break;
    case scan::Down:
      rec.CurLine = static_cast<int16_t>(rec.CurLine + ArrowStep(e.ctx, scan::Down));
      DownAdjust(e.ctx, e.lines, rec);
      break;
    case scan::Left:
      Left(e);
      break;
    case scan::Right:
      Right(e);
      break;
    case scan::CtrlLeft:
      WordLeft(e.lines, rec);
      break;
    case scan::CtrlRight:
      WordRight(e.lines, rec);
      break;
    case scan::Home:
      Home(e);
      break;
    case scan::End:
      // Leaves room for the blanks a following word needs, the same number Backspace puts in when
      // it joins lines: "end." gives column 7.
      rec.CurCol = static_cast<int16_t>(e.Length() + JoinBlanks(e.Line()) + 1);
      break;
    case scan::CtrlHome:
      rec.CurLine = rec.FirstLine;
      break;
    case scan::CtrlEnd:
      rec.CurLine = static_cast<int16_t>(std::min(rec.FirstLine + rec.Rows - 1, e.Capacity()));
      break;
    case scan::PgUp:
      PageUp(e);
      break;
    case scan::PgDn:
      PageDown(e);
      break;
    case scan::CtrlPgUp:
      rec.CurCol = rec.CurLine = rec.FirstLine = rec.FirstCol = 1;
      e.Redraw();
      break;
    case scan::CtrlPgDn:
      TextEnd(e);
      break;
    case scan::Ins:
      InsKey(e);
      break;
    case scan::Del:
      Delete(e);
      break;
    case scan::ShiftTab:
      BackTab(e);
      break;
    default:
      rec.Unhandled = -1;
      break;
  }
}

}  // namespace

bool ProcessNoteKey(ControlsContext& ctx, NoteLines& lines, std::string_view key, int16_t action,
                    NoteRec& rec) {
  Edit e{ctx, lines, rec, ctx.notes};
  bool goOn = true;
  // key must hold at least one character. A lone character 0 reaches neither branch and does
  // nothing.
  if (key[0] != '\0') {
    goOn = CharacterKey(e, static_cast<uint8_t>(key[0]), action);
  } else if (key.size() > 1) {
    ExtendedKey(e, static_cast<uint8_t>(key[1]));
  }
  ScrollIntoView(ctx, rec);
  return goOn;
}

}  // namespace dvx
