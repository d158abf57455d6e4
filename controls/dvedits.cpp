#include "controls/dvedits.h"

#include <algorithm>

#include "controls/dvedits_keys.h"
#include "controls/dvedits_view.h"
#include "controls/dvedits_wrap.h"
#include "device/backend.h"
#include "device/keyboard.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/text_screen.h"

namespace dvx {
namespace {

constexpr int16_t kBlinkPeriod = 4;
constexpr int16_t kMinWrap = 10;
constexpr int16_t kMaxWrap = 255;
// What a press in the window leaves as the next key: an extended key the
// table does not use.
constexpr std::string_view kClickKey("\0\3", 2);

// Searches from the end, so empty lines between paragraphs count as text; 0 means that all lines
// are empty.
int16_t LastNonEmptyLine(const NoteLines& lines) {
  for (int k = Capacity(lines); k >= 1; --k) {
    if (!lines[static_cast<size_t>(k)].empty()) return static_cast<int16_t>(k);
  }
  return 0;
}

// Whatever the caller left in the record, the cursor stays on a line of the
// array and within the longest line.
void KeepCursorInArray(const NoteLines& lines, NoteRec& rec) {
  rec.CurLine = static_cast<int16_t>(std::clamp<int>(rec.CurLine, 1, Capacity(lines)));
  rec.CurCol = static_cast<int16_t>(std::clamp<int>(rec.CurCol, 1, kMaxNoteLine));
  rec.TabWidth = std::max<int16_t>(rec.TabWidth, 1);
}

void Start(ControlsContext& ctx, NoteRec& rec) {
  NotesState& st = ctx.notes;
  st.insert = rec.InsertFlag == 0 || rec.InsertFlag == -1 ? -1 : 1;
  rec.BoxRow = static_cast<int16_t>(ctx.display.cursorRow + 1);
  rec.BoxCol = static_cast<int16_t>(ctx.display.cursorCol + 1);
  rec.Rows = std::clamp<int16_t>(rec.Rows, 1, static_cast<int16_t>(ctx.display.textRows - rec.BoxRow + 1));
  rec.Width = std::clamp<int16_t>(rec.Width, 1, static_cast<int16_t>(kTextColumns - rec.BoxCol + 1));
  for (int16_t* member : {&rec.FirstCol, &rec.CurCol, &rec.FirstLine, &rec.CurLine})
    *member = std::max<int16_t>(*member, 1);
  st.wrapWidth = rec.WrapWidth;
  st.printable = 32;
  HideEditCursor(ctx, st.cursor);
  st.cursor.period = kBlinkPeriod;
  SetCursorShape(ctx, st.cursor, st.insert == -1);
  StartBlink(ctx);
}

void Prepare(ControlsContext& ctx, NoteLines& lines, NoteRec& rec, int16_t action) {
  NotesState& st = ctx.notes;
  rec.LastLine = LastNonEmptyLine(lines);
  if (rec.WrapWidth != 0) {
    rec.WrapWidth = std::clamp(rec.WrapWidth, kMinWrap, kMaxWrap);
    // Action 4 rewraps from the cursor line only, so CurLine must already be a valid index here.
    if (action == 4) {
      WrapLine(lines, rec, st, rec.CurLine);
      PullUp(lines, rec, st, rec.CurLine);
    } else {
      WrapAll(lines, rec, st);
    }
    st.wrapWidth = rec.WrapWidth;
  }
  st.redraw = true;
  rec.CurLine =
      std::max(rec.FirstLine, std::min(rec.CurLine, static_cast<int16_t>(rec.FirstLine + rec.Rows - 1)));
  rec.CurCol =
      std::max(rec.FirstCol, std::min(rec.CurCol, static_cast<int16_t>(rec.FirstCol + rec.Width - 1)));
  KeepCursorInArray(lines, rec);
}

// A press in the window moves the cursor there; a held button only reports
// where the pointer is.
void PollMouse(ControlsContext& ctx, const NoteLines& lines, NoteRec& rec, std::string& key) {
  int16_t buttons = 0, count = 0, x = 0, y = 0;
  MousePressInfo(ctx, 1, buttons, count, x, y);
  rec.Presses = count;
  if (count == 0 && buttons == 0) return;
  // Without a new press the position comes from the pointer itself, so a held button keeps
  // updating ClickRow and ClickCol.
  if (count == 0) MouseState(ctx, x, y, buttons);
  rec.ClickRow = static_cast<int16_t>(y / TextCellHeight(ctx) + 1);
  rec.ClickCol = static_cast<int16_t>(x / 8 + 1);
  const bool inWindow = rec.ClickRow >= rec.BoxRow && rec.ClickRow < rec.BoxRow + rec.Rows &&
                        rec.ClickCol >= rec.BoxCol && rec.ClickCol < rec.BoxCol + rec.Width;
  // A press outside the window leaves Presses set for the caller; one inside is used up here and
  // sets it to 0.
  if (count == 0 || !inWindow) return;
  HideEditCursor(ctx, ctx.notes.cursor);
  rec.CurLine = static_cast<int16_t>(rec.ClickRow - rec.BoxRow + rec.FirstLine);
  rec.CurCol = static_cast<int16_t>(rec.ClickCol - rec.BoxCol + rec.FirstCol);
  KeepCursorInArray(lines, rec);
  rec.Presses = 0;
  // A key read in the same poll goes back to the keyboard for the next
  // call, so the click never swallows what was typed.
  UnreadKey(ctx, key);
  // A key that is not empty ends the modal wait, so the next pass places the screen cursor at the
  // new position.
  key.assign(kClickKey);
}

void Finish(ControlsContext& ctx, int16_t& action) {
  HideEditCursor(ctx, ctx.notes.cursor);
  ctx.notes.deletedLine.clear();
  action = 1;
}

void Blink(ControlsContext& ctx, const NoteRec& rec) {
  BlinkStep(ctx, ctx.notes.cursor, CursorX(rec), CursorYBelow(ctx, rec), CursorColourOp(rec.Colors));
}

// The key (if any), then the line left behind and the window brought up to date.
bool ActOnKey(ControlsContext& ctx, NoteLines& lines, const std::string& key, int16_t action, NoteRec& rec) {
  const int before = rec.CurLine;
  bool goOn = true;
  if (!key.empty()) {
    // Copied before the key is processed, to tell an edited line from one merely passed through.
    const std::string beforeText = lines[static_cast<size_t>(before)];
    HideEditCursor(ctx, ctx.notes.cursor);
    goOn = ProcessNoteKey(ctx, lines, key, action, rec);
    if (!goOn) return false;
    std::string& left = lines[static_cast<size_t>(before)];
    // Trailing blanks go only once the cursor has left a changed line; while it is there, a blank
    // just typed must stay. "abc  " becomes "abc", and a line of blanks becomes empty.
    if (rec.CurLine != before && left != beforeText) {
      const size_t end = left.find_last_not_of(' ');
      left.resize(end == std::string::npos ? 0 : end + 1);
    }
  }
  // Prepare sets this flag to force a full redraw; clearing it spares the window a repaint on
  // passes that change nothing.
  if (ctx.notes.redraw) {
    DrawNoteWindow(ctx, lines, rec);
    ctx.notes.redraw = false;
  }
  LocateCursor(ctx, static_cast<int16_t>(rec.BoxRow - rec.FirstLine + rec.CurLine),
               static_cast<int16_t>(rec.BoxCol - rec.FirstCol + rec.CurCol));
  return true;
}

}  // namespace

void NotesEditor(ControlsContext& ctx, NoteLines& lines, std::string& key, int16_t& action, NoteRec& rec) {
  NotesState& st = ctx.notes;
  rec.Status = note_status::Done;
  if (lines.size() < 2) lines.resize(2);
  if (action == 5) {
    Finish(ctx, action);
    rec.InsertFlag = st.insert;
    return;
  }
  if (action == 0 || action == 1) Start(ctx, rec);
  // Must come before Prepare and ActOnKey, which index the array with CurLine.
  KeepCursorInArray(lines, rec);
  if (action == 0 || action == 1 || action == 2 || action == 4) Prepare(ctx, lines, rec, action);
  for (;;) {
    if (action != 2) Blink(ctx, rec);
    rec.Unhandled = 0;
    if (!ActOnKey(ctx, lines, key, action, rec)) {
      HideEditCursor(ctx, st.cursor);
      st.deletedLine.clear();
      key.clear();
      break;
    }
    if (action != 0 && action != 3) {
      // Clears the key just handled, so that the following action 3 does not act on it again.
      key.clear();
      action = 3;
      break;
    }
    key = ReadKey(ctx);
    PollMouse(ctx, lines, rec, key);
    // Hands the key back unprocessed; the caller may change or clear it before the next call acts
    // on it.
    if (action == 3) break;
    while (key.empty() && !ctx.stopRequested) {
      WaitForEvent(ctx);
      Blink(ctx, rec);
      key = ReadKey(ctx);
      PollMouse(ctx, lines, rec, key);
    }
    // Still empty only when a stop was requested. Finish sets action to 1, so the 0 of a modal run
    // is put back after it.
    if (key.empty()) {
      Finish(ctx, action);
      action = 0;
      break;
    }
  }
  rec.InsertFlag = st.insert;
}

int NoteLineCapacity(const DeviceContext& ctx, size_t textLength, int16_t wrapWidth) {
  // Clamps the width as Prepare does, so 5 counts as 10. With 66000 free, no text and a width of
  // 64, the result is 32000 / 64 = 500 lines; too little memory gives 25.
  const int64_t width = wrapWidth == 0 ? kTextColumns : std::clamp(wrapWidth, kMinWrap, kMaxWrap);
  const int64_t lines =
      ((static_cast<int64_t>(ctx.freeMemory) - 2000) / 2 + static_cast<int64_t>(textLength)) / width;
  return static_cast<int>(std::clamp<int64_t>(lines, 25, 32767));
}

NoteLines NoteLinesFor(const DeviceContext& ctx, std::string_view text, int16_t wrapWidth) {
  // One entry more than the capacity, because index 0 is not used.
  NoteLines lines(static_cast<size_t>(NoteLineCapacity(ctx, text.size(), wrapWidth)) + 1);
  lines[1] = std::string(text);
  return lines;
}

NoteLines WrappedNoteLines(const DeviceContext& ctx, std::string_view text, int16_t wrapWidth) {
  NoteLines lines = NoteLinesFor(ctx, text, wrapWidth);
  NoteRec rec{};
  rec.FirstLine = rec.CurLine = rec.FirstCol = rec.CurCol = 1;
  rec.WrapWidth = std::clamp(wrapWidth, kMinWrap, kMaxWrap);
  rec.LastLine = LastNonEmptyLine(lines);
  NotesState state;
  state.wrapWidth = rec.WrapWidth;
  WrapAll(lines, rec, state);
  return lines;
}

namespace {

// How many blanks join line `next` to the paragraph of `line`, or -1 when
// it starts a paragraph of its own. Only the wrap leaves a line whose next
// word did not fit on it; a line that is empty or starts with a blank, or
// whose first word would have fitted (Enter put it there), begins one. A
// full line without a blank may have cut a long word or ended at a blank:
// its end is kept as a mark, so no character is added or lost.
int JoiningBlanks(std::string_view line, std::string_view next, int wrapWidth) {
  if (wrapWidth <= 0 || line.empty() || next.empty() || next[0] == ' ' ||
      (static_cast<int>(line.size()) >= wrapWidth && line.find(' ') == std::string_view::npos))
    return -1;
  const int blanks = JoinBlanks(line);
  const size_t word = std::min(next.find(' '), next.size());
  return static_cast<int>(line.size() + word) + blanks > wrapWidth ? blanks : -1;
}

}  // namespace

std::string NoteLinesText(const NoteLines& lines, int16_t lastLine, int16_t wrapWidth) {
  std::string text;
  const int last = std::min<int>(lastLine, Capacity(lines));
  for (int k = 1; k <= last; ++k) {
    const std::string& line = lines[static_cast<size_t>(k)];
    text += line;
    const int blanks = k < last ? JoiningBlanks(line, lines[static_cast<size_t>(k + 1)], wrapWidth) : -1;
    if (blanks < 0) {
      text += kParagraphMark;
    } else {
      text.append(static_cast<size_t>(blanks), ' ');
    }
  }
  return text;
}

}  // namespace dvx
