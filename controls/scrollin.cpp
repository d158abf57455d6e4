/*
 * A call either draws the field once or runs passes over it. A pass blinks the cursor, reads one
 * key and the mouse, turns a left press into a cursor position or an Enter, acts on the key and
 * then brings the cursor back into the box. What must last between passes is in ctx.scrollInput,
 * which opening fills, so an opening call has to come before any polling. The text position is
 * never stored; it follows from box.First and box.CursorCol together. Code that moves the window
 * may overshoot, because DrawInputBox brings box.First back into range.
 */
#include "controls/scrollin.h"

#include <algorithm>

#include "controls/scrollin_edits.h"
#include "device/backend.h"
#include "device/clock.h"
#include "device/draw.h"
#include "device/key_codes.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/text_case.h"

namespace dvx {
namespace {

// A button held this many ticks on an edge column starts scrolling.
constexpr uint32_t kEdgeDelayTicks = 2;
constexpr int16_t kBlinkPeriod = 3;

// A longer text is cut and a shorter one padded with blanks. A negative length counts as 0, since
// cast to size_t it would ask for a huge string.
void Fit(std::string& text, int16_t length) {
  text.resize(static_cast<size_t>(std::max<int16_t>(length, 0)), ' ');
}

// The cursor's text index, from 1.
int Index(const ControlsContext& ctx, const ScrollInputBox& box) {
  // With First 32, the box starting at column 11 and the cursor at column 30, this gives 32 + 19 =
  // 51.
  return box.First + (box.CursorCol - ctx.scrollInput.start);
}

void CursorHeightFor(ControlsContext& ctx, const ScrollInputBox& box) {
  SetCursorShape(ctx, ctx.scrollInput.cursor, box.Insert != 0);
}

// The window never shows past the text's end; then the visible part.
void DrawInputBox(ControlsContext& ctx, std::string& text, ScrollInputBox& box, int16_t row, int16_t start,
                  int16_t colour) {
  // With MaxLen 60 and Width 20, a First of 42 leaves 19 characters to show and becomes 41. A text
  // shorter than the box gives a value below 1 here, so the next line has to come second.
  if (box.MaxLen - box.First + 1 < box.Width) box.First = static_cast<int16_t>(box.MaxLen - box.Width + 1);
  if (box.First < 1) box.First = 1;
  // This changes the caller's text, not only the part shown, so even a draw-only call can alter
  // it.
  if (box.Filter == scroll_filter::Capitalised) CapitalizeWords(text);
  // The start is held to the text's size because substr throws when it lies beyond the end. A
  // short result is padded below, so old characters in the box are painted over.
  std::string shown = text.substr(std::min(text.size(), static_cast<size_t>(box.First - 1)),
                                  static_cast<size_t>(std::max<int16_t>(box.Width, 0)));
  shown.resize(static_cast<size_t>(std::max<int16_t>(box.Width, 0)), ' ');
  // The edit cursor and the mouse pointer come off before the cells are painted. Only the pointer
  // is put back here; the edit cursor is left to the blink step of a later pass.
  HideEditCursor(ctx, ctx.scrollInput.cursor);
  MouseHide(ctx);
  DrawText(ctx, row, start, shown, colour);
  MouseShow(ctx);
}

void DrawInputBox(ControlsContext& ctx, std::string& text, ScrollInputBox& box) {
  const ScrollInputState& st = ctx.scrollInput;
  DrawInputBox(ctx, text, box, st.row, st.start, st.colour);
}

// Draw only: the field's visible part at the text cursor, leaving the state
// of an input that may be active elsewhere alone.
void DrawOnly(ControlsContext& ctx, std::string& text, ScrollInputBox& box) {
  Fit(text, box.MaxLen);
  // The display counts its cursor from 0, the box from 1.
  box.CursorCol = static_cast<int16_t>(ctx.display.cursorCol + 1);
  DrawInputBox(ctx, text, box, static_cast<int16_t>(ctx.display.cursorRow + 1), box.CursorCol,
               box.EditColour);
}

void Open(ControlsContext& ctx, std::string& text, ScrollInputBox& box) {
  ScrollInputState& st = ctx.scrollInput;
  // The cursor is hidden before the state is replaced, because the record of it is part of that
  // state.
  HideEditCursor(ctx, st.cursor);
  st = ScrollInputState{};
  st.row = static_cast<int16_t>(ctx.display.cursorRow + 1);
  st.start = static_cast<int16_t>(ctx.display.cursorCol + 1);
  // A width below 1 counts as one column, so the end never comes before the start and the clamp
  // below has a valid range.
  st.end = static_cast<int16_t>(st.start + std::max<int16_t>(box.Width, 1) - 1);
  box.CursorCol = st.start;
  Fit(text, box.MaxLen);
  // Saved after the fitting, so a restored text has the full length too.
  st.entryText = text;
  st.colour = box.EditColour;
  DrawInputBox(ctx, text, box);
  // Key still holds the caller's wish here, as no pass has overwritten it: 5 with the box at
  // column 11 gives column 15.
  box.CursorCol = std::clamp<int16_t>(static_cast<int16_t>(st.start + box.Key - 1), st.start, st.end);
  CursorHeightFor(ctx, box);
  st.cursor.period = kBlinkPeriod;
  StartBlink(ctx);
  // A modal 0 stays 0, which keeps the loop in ScrollInput going; 1 and 2 become 3, so the next
  // call does not open again.
  if (box.Action != 0) box.Action = 3;
}

// Leaving by a leaving key (or a press outside, which came as Enter).
void Leave(ControlsContext& ctx, std::string& text, ScrollInputBox& box) {
  ScrollInputState& st = ctx.scrollInput;
  HideEditCursor(ctx, st.cursor);
  // The colour goes into the state before the drawing, which takes it from there.
  st.colour = box.NormalColour;
  DrawInputBox(ctx, text, box);
  st.entryText.clear();
  // The press came through as Enter; the caller is told of it by this code instead.
  if (st.outsidePress) box.Key = kPressedOutside;
  st.outsidePress = false;
  box.Action = 4;
}

// A left button held alone: inside the box it places the cursor and, held
// on an edge column, scrolls; outside it leaves the field.
void LeftButtonDown(ControlsContext& ctx, ScrollInputBox& box) {
  ScrollInputState& st = ctx.scrollInput;
  // Cells are 8 pixels wide, so x = 130 is column 17.
  const int col = box.MouseX / 8 + 1;
  const int row = box.MouseY / TextCellHeight(ctx) + 1;
  if (row != st.row || col < st.start || col > st.end) {
    st.outsidePress = true;
    // This replaces whatever key the pass had read, and ActOnKey then leaves the field as for
    // Enter.
    box.Key = key_code::Enter;
    return;
  }
  HideEditCursor(ctx, st.cursor);
  box.CursorCol = static_cast<int16_t>(col);
  const uint32_t now = Ticks(ctx);
  // The first pass of a press only notes the time. A press at tick 100 starts scrolling at tick
  // 103, and the unsigned difference stays right when the tick count wraps. The time runs wherever
  // in the box the button is held, so a pointer then moved to an edge scrolls at once.
  if (!st.buttonHeld) {
    st.pressTick = now;
  } else if (now - st.pressTick > kEdgeDelayTicks) {
    st.edgeScrolling = true;
  }
  if (st.edgeScrolling && (col == st.end || col == st.start)) {
    // One column outside the box on purpose: KeepCursorInBox then puts the cursor back and moves
    // the window by one, once each pass.
    box.CursorCol = static_cast<int16_t>(col == st.end ? col + 1 : col - 1);
    st.scrollStep = 1;
  }
  st.buttonHeld = true;
}

void TypeCharacter(ControlsContext& ctx, std::string& text, ScrollInputBox& box, uint8_t character) {
  ctx.scrollInput.scrollStep = 1;
  if (!FilterAccepts(box.Filter, character)) return;
  const int index = Index(ctx, box);
  // A box wider than the text lets the cursor stand beyond the last character; typing there does
  // nothing.
  if (index < 1 || index > static_cast<int>(text.size())) return;
  std::string typed(1, static_cast<char>(character));
  if (box.Filter == scroll_filter::Upper) UpperCase(typed);
  if (box.Insert != 0) {
    InsertDropping(text, static_cast<size_t>(index - 1), typed[0]);
  } else {
    text[static_cast<size_t>(index - 1)] = typed[0];
  }
  box.Changed = -1;
  // This may step out of the box, and KeepCursorInBox then slides the window. At the last
  // character of a full text the window cannot slide, so the next character typed takes that same
  // place.
  ++box.CursorCol;
  DrawInputBox(ctx, text, box);
}

void Backspace(ControlsContext& ctx, std::string& text, ScrollInputBox& box) {
  const int index = Index(ctx, box);
  // One place past the last character is allowed, as the character removed is the one before the
  // cursor. That is index - 2 counted from 0.
  if (index <= 1 || index > static_cast<int>(text.size()) + 1) return;
  if (box.Insert != 0) {
    RemoveFilling(text, static_cast<size_t>(index - 2));
  } else {
    // Overwriting blanks the place and leaves the rest of the text where it is.
    text[static_cast<size_t>(index - 2)] = ' ';
  }
  box.Changed = -1;
  --box.CursorCol;
  DrawInputBox(ctx, text, box);
  ctx.scrollInput.scrollStep = 1;
}

// Just after the last non-blank character, the window following when that
// lies outside it.
void End(ControlsContext& ctx, std::string& text, ScrollInputBox& box) {
  ScrollInputState& st = ctx.scrollInput;
  const int target = AfterLastNonBlank(text);
  if (target == 1) {
    box.CursorCol = st.start;
    return;
  }
  // For 50 letters in a 20-column box the target is 51, so First becomes 32 and the cursor lands
  // on the last column.
  if (target > box.First + box.Width - 1) {
    box.First = static_cast<int16_t>(target - box.Width + 1);
  } else if (target < box.First) {
    box.First = static_cast<int16_t>(target);
  }
  // Drawing comes before the column is worked out because it may lower First. A full text of 60
  // gives target 61 and First 42, drawn as 41; the column would then be one past the end, and the
  // minimum holds it.
  DrawInputBox(ctx, text, box);
  box.CursorCol = static_cast<int16_t>(std::min<int>(st.start + target - box.First, st.end));
}

// The cursor stays in the box; leaving it moves the window by the scroll step.
void KeepCursorInBox(ControlsContext& ctx, std::string& text, ScrollInputBox& box) {
  ScrollInputState& st = ctx.scrollInput;
  if (box.CursorCol > st.end) {
    box.CursorCol = st.end;
    // The window moves by the whole step, however far the cursor had gone out. A First beyond the
    // text is put right by the drawing.
    box.First = static_cast<int16_t>(box.First + st.scrollStep);
    DrawInputBox(ctx, text, box);
  } else if (box.CursorCol < st.start) {
    box.CursorCol = st.start;
    box.First = static_cast<int16_t>(box.First - st.scrollStep);
    DrawInputBox(ctx, text, box);
  }
}

// One key; false when it left the field.
bool ActOnKey(ControlsContext& ctx, std::string& text, ScrollInputBox& box) {
  ScrollInputState& st = ctx.scrollInput;
  switch (box.Key) {
    case key_code::Backspace:
      Backspace(ctx, text, box);
      break;
    case key_code::Escape:
      st.colour = box.NormalColour;
      text = st.entryText;
      DrawInputBox(ctx, text, box);
      st.outsidePress = false;
      box.Action = 4;
      return false;
    case key_code::AltR:
      text = st.entryText;
      // The cursor and the window stay where they are; only the text goes back.
      DrawInputBox(ctx, text, box);
      box.Changed = 0;
      break;
    case key_code::AltC:
      text.assign(text.size(), ' ');
      box.Changed = -1;
      DrawInputBox(ctx, text, box);
      break;
    case key_code::Left:
    case key_code::Right:
      box.CursorCol = static_cast<int16_t>(box.CursorCol + (box.Key == key_code::Right ? 1 : -1));
      st.scrollStep = 1;
      break;
    case key_code::Home:
      box.First = 1;
      box.CursorCol = st.start;
      st.scrollStep = 1;
      DrawInputBox(ctx, text, box);
      break;
    case key_code::End:
      End(ctx, text, box);
      break;
    case key_code::Up:
    case key_code::PgUp:
    case key_code::Down:
    case key_code::PgDn:
    case key_code::Enter:
      Leave(ctx, text, box);
      return false;
    case key_code::Ins:
      box.Insert = box.Insert != 0 ? 0 : -1;
      CursorHeightFor(ctx, box);
      break;
    case key_code::Del: {
      const int index = Index(ctx, box);
      // An index below 1 would turn into a huge size_t; one past the end is ignored by
      // RemoveFilling.
      if (index >= 1) RemoveFilling(text, static_cast<size_t>(index - 1));
      DrawInputBox(ctx, text, box);
      box.Changed = -1;
      break;
    }
    case key_code::CtrlLeft:
    case key_code::CtrlRight:
      // In a 20-column box this is 19 columns: from the first column the cursor just reaches the
      // last and the window stays, while from any later one the window moves by 19.
      box.CursorCol =
          static_cast<int16_t>(box.CursorCol + (box.Key == key_code::CtrlRight ? 1 : -1) * (box.Width - 1));
      st.scrollStep = static_cast<int16_t>(box.Width - 1);
      break;
    default:
      // Other codes change nothing and stay in box.Key for the caller.
      if (box.Key >= 32 && box.Key <= 255) TypeCharacter(ctx, text, box, static_cast<uint8_t>(box.Key));
      break;
  }
  return true;
}

void Pass(ControlsContext& ctx, std::string& text, std::string& key, ScrollInputBox& box) {
  ScrollInputState& st = ctx.scrollInput;
  const int16_t h = TextCellHeight(ctx);
  // No blinking during edge scrolling, when every pass moves the cursor.
  if (!st.edgeScrolling) {
    BlinkStep(ctx, st.cursor, static_cast<int16_t>(8 * box.CursorCol - 8), static_cast<int16_t>(h * st.row),
              CursorColourOp(st.colour));
  }
  // The key is read before the mouse, so that a press outside can replace it.
  key = ReadKey(ctx);
  box.Key = KeyCode(key);
  int16_t buttons = 0;
  MouseState(ctx, box.MouseX, box.MouseY, buttons);
  if (buttons == button::Left) {
    LeftButtonDown(ctx, box);
  } else {
    st.buttonHeld = false;
    st.edgeScrolling = false;
  }
  // Hidden before the key acts, while the cursor is still where it was drawn.
  if (box.Key != 0) HideEditCursor(ctx, st.cursor);
  if (ActOnKey(ctx, text, box)) KeepCursorInBox(ctx, text, box);
}

}  // namespace

void ScrollInput(ControlsContext& ctx, std::string& text, std::string& key, ScrollInputBox& box) {
  if (box.Action == -1) {
    DrawOnly(ctx, text, box);
    return;
  }
  if (box.Action <= 2) Open(ctx, text, box);
  for (;;) {
    Pass(ctx, text, key, box);
    // A polled call ends after one pass; a modal one ends here once leaving has set Action to 4.
    if (box.Action != 0) return;
    if (ctx.stopRequested) {
      Leave(ctx, text, box);
      return;
    }
    // Waiting only after a pass without a key lets keys already queued be worked off at once.
    if (box.Key == 0) WaitForEvent(ctx);
  }
}

}  // namespace dvx
