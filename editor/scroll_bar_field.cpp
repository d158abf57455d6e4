#include "editor/scroll_bar_field.h"

#include <algorithm>

#include "calc/number_text.h"
#include "controls/scrollb.h"
#include "device/key_codes.h"
#include "device/keyboard.h"
#include "device/mouse.h"

namespace dvx {
namespace {

int16_t Word(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

bool Vertical(const FieldDef& f) { return f.Kind == kind::VScrollBar; }

ScrollBar BarFor(const FieldDef& f) {
  ScrollBar bar;
  bar.X1 = f.LeftCol;
  bar.Y1 = f.Row;
  bar.X2 = f.RightCol;
  bar.Y2 = f.Bottom;
  bar.Thumb = f.ThumbPos;
  bar.PageStep = f.LargeStep;
  bar.LineStep = f.SmallStep;
  bar.Value = f.Attr;
  bar.MinValue = f.MinValue;
  bar.MaxValue = f.MaxValue;
  bar.Scale = Vertical(f) ? static_cast<float>(ScrollScale(bar.Y1, bar.Y2, bar.MinValue, bar.MaxValue))
                          : static_cast<float>(ScrollScale(bar.X1, bar.X2, bar.MinValue, bar.MaxValue));
  return bar;
}

void Pass(EditorContext& ctx, const FieldDef& f, int16_t& buttons, int16_t x, int16_t y,
          const std::string& key, ScrollBar& bar, int16_t reset) {
  if (Vertical(f)) {
    VScrollBar(ctx, buttons, x, y, key, bar, reset);
  } else {
    HScrollBar(ctx, buttons, x, y, key, bar, reset);
  }
}

void TakeBack(FieldDef& f, const ScrollBar& bar) {
  f.Attr = Word(bar.Value);
  f.ThumbPos = bar.Thumb;
}

}  // namespace

void StartScrollBarField(EditorContext& ctx, const FieldDefs& fields, EditState& state) {
  const FieldDef& f = fields[static_cast<size_t>(state.CurField)];
  ScrollBarFieldState& b = ctx.editor.controls.scrollBar;
  state.MousePresses = 0;
  b.bar = BarFor(f);
  b.bar.Entry = 1;
  b.bar.Blink = -1;
  b.entryValue = b.bar.Value;
  ScrollColours(ctx, b.bar, Vertical(f) ? -1 : 0);
}

void ReadScrollBarInput(EditorContext& ctx, FieldDefs& fields, EditState& state, std::string& key) {
  FieldDef& f = fields[static_cast<size_t>(state.CurField)];
  ScrollBarFieldState& b = ctx.editor.controls.scrollBar;
  int16_t status = 0, x = 0, y = 0;
  MousePressInfo(ctx, button::Left, status, state.MousePresses, x, y);
  MouseState(ctx, state.MouseX, state.MouseY, state.MouseButtons);
  // A click let go before this call saw it is a press where it happened,
  // so a quick click on an arrow steps; the next pass sees the release.
  if (state.MousePresses != 0 && (state.MouseButtons & button::Left) == 0) {
    state.MouseX = x;
    state.MouseY = y;
    state.MouseButtons = static_cast<int16_t>(state.MouseButtons | button::Left);
  }
  key = ReadKey(ctx);
  Pass(ctx, f, state.MouseButtons, state.MouseX, state.MouseY, key, b.bar, 0);
  TakeBack(f, b.bar);
  // The pointer's cell for the hit test, also of a press that came and went
  // between two calls.
  if (state.MouseButtons == kPressOutside || state.MousePresses != 0) {
    const int16_t h = static_cast<int16_t>(std::max<int32_t>(ctx.settings[setting::CharHeight], 1));
    state.MouseRow = Word(state.MouseY / h + 1);
    state.MouseCol = Word(state.MouseX / 8 + 1);
  }
  // Only a new press leaves: a button still held from a press the focus
  // stayed through would unread every key, and the host would never rest.
  if (state.MouseButtons != kPressOutside || state.MousePresses == 0) return;
  // A pass that finds a press outside ignores its key: it is for the field
  // that comes next.
  UnreadKey(ctx, key);
  key.clear();
  ctx.editor.mouseCaptured = false;
  ctx.editor.clickPending = true;
  ctx.editor.mode = EditMode::Plain;
}

ControlExit ScrollBarExitKey(EditState& state) {
  if (state.KeyCode == key_code::Tab || state.KeyCode == key_code::ShiftTab) return ControlExit::Leave;
  return state.KeyCode == key_code::F1 ? ControlExit::Help : ControlExit::Stay;
}

bool ScrollBarTakesKey(int16_t code) {
  switch (code) {
    case key_code::Left:
    case key_code::Right:
    case key_code::Up:
    case key_code::Down:
    case key_code::Home:
    case key_code::End:
    case key_code::PgUp:
    case key_code::PgDn:
    case key_code::CtrlLeft:
    case key_code::CtrlRight:
    case key_code::CtrlUp:
    case key_code::CtrlDown:
      return true;
    default:
      return false;
  }
}

void LeaveScrollBarField(EditorContext& ctx, FormValues& values, FieldDefs& fields, EditState& state) {
  FieldDef& f = fields[static_cast<size_t>(state.PrevField)];
  ScrollBarFieldState& b = ctx.editor.controls.scrollBar;
  state.Changed = b.bar.Value != b.entryValue ? -1 : 0;
  Pass(ctx, f, state.MouseButtons, state.MouseX, state.MouseY, "", b.bar, -1);
  TakeBack(f, b.bar);
  values(state.PrevField, column::Text) = BareNumberText(static_cast<double>(b.bar.Value));
  b.entryValue = b.bar.Value;  // a field that keeps the focus is changed from here on
}

void DrawScrollBarField(EditorContext& ctx, FieldDef& f) {
  ScrollBar bar = BarFor(f);
  // The colours are shared by every bar: the active one keeps its own.
  const ScrollColourSet kept = ctx.scrollBars.colours;
  ScrollColours(ctx, bar, Vertical(f) ? -1 : 0);
  const BarSpan span = SpanOf(bar, Vertical(f) ? Axis::Vertical : Axis::Horizontal);
  const int16_t thumb = ClampThumb(ThumbForValue(bar, span), span);
  const int16_t old = ClampThumb(f.ThumbPos, span);
  if (Vertical(f)) {
    MoveThumbV(ctx, thumb, f.LeftCol, old, f.RightCol);
  } else {
    MoveThumbH(ctx, thumb, f.Row, old, f.Bottom);
  }
  f.ThumbPos = thumb;
  ctx.scrollBars.colours = kept;
}

}  // namespace dvx
