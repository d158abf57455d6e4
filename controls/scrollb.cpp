/*
 * Runs a scroll bar one pass at a time: the owner calls again and again with the mouse state and a
 * key, and reads the new Value from its record. A pass turns a press or key into a change of
 * Value, brings value and thumb into line, redraws a moved thumb and then blinks the focus
 * pattern. Drags, held arrows and paging last over several passes, so their state is kept in the
 * context, one set per orientation. The colours are one set for both orientations, read from the
 * screen by ScrollColours, which has to run on a drawn bar before the passes paint with them.
 */
#include "controls/scrollb.h"

#include <algorithm>

#include "device/draw.h"
#include "device/key_codes.h"
#include "device/keys.h"
#include "device/mouse.h"

namespace dvx {
namespace {

// The focus pattern toggles when more than this many ticks have passed.
constexpr uint32_t kBlinkTicks = 9;
// A last toggle this far back makes the next pass show the pattern.
constexpr uint32_t kLongAgo = 1000;

constexpr int16_t kRangeX = 7;  // the mouse driver's range functions
constexpr int16_t kRangeY = 8;

int16_t W(int value) { return static_cast<int16_t>(value); }

// One pass's view of a bar: the owner's record, its axis and the control's
// state for that orientation.
struct Bar {
  // References into the context and the owner's record: changes made through a const Bar reach
  // both, and a Bar must not outlive its pass.
  ControlsContext& ctx;
  ScrollBar& record;
  Axis axis;
  BarSpan span;
  ScrollMotion& motion;
  const ScrollColourSet& colours;

  bool Horizontal() const { return axis == Axis::Horizontal; }
  int Along(int16_t x, int16_t y) const { return Horizontal() ? x : y; }
};

Bar ViewOf(ControlsContext& ctx, ScrollBar& record, Axis axis) {
  const size_t index = axis == Axis::Horizontal ? 0 : 1;
  return {ctx, record, axis, SpanOf(record, axis), ctx.scrollBars.motion[index], ctx.scrollBars.colours};
}

// A box given along the bar (a1..a2) and across it (c1..c2).
void Fill(const Bar& b, int a1, int a2, int c1, int c2, int16_t colour) {
  HiddenPointer hidden(b.ctx);
  if (b.Horizontal()) {
    FillBox(b.ctx, W(a1), W(c1), W(a2), W(c2), colour);
  } else {
    FillBox(b.ctx, W(c1), W(a1), W(c2), W(a2), colour);
  }
}

void PaintTrackAfter(const Bar& b, int16_t colour) {
  const int thumb = b.record.Thumb;
  // The thumb covers 17 pixels and the end button starts at end - 16. On a bar from 64 to 175 a
  // thumb at 80 leaves 97 to 158 to paint; at its last place, 142, nothing is left and the fill is
  // skipped.
  if (thumb + 16 < b.span.end - 17)
    Fill(b, thumb + 17, b.span.end - 17, b.span.crossStart + 1, b.span.crossEnd - 1, colour);
}

void PaintTrackBefore(const Bar& b, int16_t colour) {
  const int thumb = b.record.Thumb;
  if (b.span.start + 16 < thumb)
    Fill(b, b.span.start + 16, thumb - 1, b.span.crossStart + 1, b.span.crossEnd - 1, colour);
}

void ClearHighlight(const Bar& b) {
  if (b.motion.pagingForward) {
    b.motion.pagingForward = false;
    PaintTrackAfter(b, b.colours.track);
  }
  if (b.motion.pagingBack) {
    b.motion.pagingBack = false;
    PaintTrackBefore(b, b.colours.track);
  }
}

void EraseFocusPattern(const Bar& b) {
  const int thumb = b.record.Thumb;
  Fill(b, thumb + 2, thumb + 13, b.span.crossStart + 2, b.span.crossEnd - 3, b.colours.face);
}

// A checkerboard over the thumb: lines across it, alternately 5555h and AAAAh.
void DrawFocusPattern(const Bar& b, int16_t colour) {
  HiddenPointer hidden(b.ctx);
  const int c1 = b.span.crossStart + 2, c2 = b.span.crossEnd - 3;
  for (int i = 2; i <= 13; ++i) {
    // Swapping the pattern from line to line shifts the dots by one pixel, which makes the
    // checkerboard.
    const uint16_t pattern = i % 2 == 0 ? 0x5555 : 0xAAAA;
    const int a = b.record.Thumb + i;
    if (b.Horizontal()) {
      DrawStyledLine(b.ctx, W(a), W(c1), W(a), W(c2), colour, pattern);
    } else {
      DrawStyledLine(b.ctx, W(c1), W(a), W(c2), W(a), colour, pattern);
    }
  }
}

void ShowFocusSoon(const Bar& b) {
  // The next blink test then finds 1000 ticks gone, more than 9, and switches the pattern on. The
  // subtraction may wrap below zero; the unsigned difference taken in Blink still comes out as
  // 1000.
  b.motion.lastBlinkTick = Ticks(b.ctx) - kLongAgo;
  b.motion.blinkOn = false;
}

void SetPointerRange(DeviceContext& ctx, int16_t function, int low, int high) {
  int16_t f = function, unused = 0, c = W(low), d = W(high);
  MouseCall(ctx, f, unused, c, d);
}

// The pointer back on the whole screen the host recorded (the current
// screen when it recorded none).
void FreePointer(DeviceContext& ctx) {
  int width = ctx.settings[setting::ScreenWidth];
  int height = ctx.settings[setting::ScreenHeight];
  if (width <= 0) width = kScreenWidthPx;
  if (height <= 0) height = MouseScreenHeight(ctx);
  SetPointerRange(ctx, kRangeX, 0, width - 1);
  SetPointerRange(ctx, kRangeY, 0, height - 1);
}

// Arrow 1 is the start button, 2 the end button.
void DrawArrowButton(const Bar& b, int16_t which, int16_t mode) {
  // The start button is 16 pixels long and the end button 17, which is why the track runs from
  // start + 16 to end - 17.
  const ScrollBar& r = b.record;
  if (b.Horizontal()) {
    if (which == 1) {
      DrawArrowButtonH(b.ctx, r.X1, W(r.Y1 + 1), W(r.X1 + 15), W(r.Y2 - 1), mode);
    } else {
      DrawArrowButtonH(b.ctx, W(r.X2 - 16), W(r.Y1 + 1), r.X2, W(r.Y2 - 1), mode);
    }
  } else if (which == 1) {
    DrawArrowButtonV(b.ctx, W(r.X1 + 1), r.Y1, W(r.X2 - 1), W(r.Y1 + 15), mode);
  } else {
    DrawArrowButtonV(b.ctx, W(r.X1 + 1), W(r.Y2 - 16), W(r.X2 - 1), r.Y2, mode);
  }
}

// The bar loses the focus.
void Reset(const Bar& b) {
  // The thumb's place is worked out first, because both calls below measure from it.
  b.record.Thumb = ClampThumb(ThumbForValue(b.record, b.span), b.span);
  ClearHighlight(b);
  EraseFocusPattern(b);
}

// The button that was followed came up.
void Release(const Bar& b) {
  FreePointer(b.ctx);
  b.motion.captured = false;
  b.motion.dragging = false;
  // The arrow is redrawn before pressedArrow is cleared, since that field tells which one was
  // down.
  if (b.motion.pressedArrow != 0) DrawArrowButton(b, b.motion.pressedArrow, arrow_button::Released);
  b.motion.pressedArrow = 0;
  ClearHighlight(b);
  ShowFocusSoon(b);
}

void PressArrow(const Bar& b, int16_t which, int16_t x, int16_t y) {
  // A held arrow comes here in every pass, but is drawn and the pointer pinned only once. With the
  // range shrunk to one pixel the pointer can't slide off the arrow before the button comes up.
  if (b.motion.pressedArrow != 0) return;
  b.motion.captured = true;
  b.motion.pressedArrow = which;
  ClearHighlight(b);
  SetPointerRange(b.ctx, kRangeX, x, x);
  SetPointerRange(b.ctx, kRangeY, y, y);
  DrawArrowButton(b, which, arrow_button::Pressed);
}

void GrabThumb(const Bar& b, int16_t x, int16_t y) {
  ClearHighlight(b);
  b.motion.captured = true;
  b.motion.dragging = true;
  // The pointer keeps its distance from the thumb's start. On a vertical bar from 64 to 175, a
  // thumb at 80 grabbed at 85 gives offset 5 and a pointer range of 85 to 147, so the thumb can go
  // from 80 to 142.
  const int offset = b.Along(x, y) - b.record.Thumb;
  b.motion.dragOffset = W(offset);
  const int low = b.span.start + offset + 16, high = b.span.end + offset - 33;
  SetPointerRange(b.ctx, kRangeX, b.Horizontal() ? low : x, b.Horizontal() ? high : x);
  SetPointerRange(b.ctx, kRangeY, b.Horizontal() ? y : low, b.Horizontal() ? y : high);
}

// A page towards the pointer, but no further than the thumb centred on it,
// and never against the direction this press started paging in.
void PageTo(const Bar& b, int along, bool forward) {
  ScrollMotion& m = b.motion;
  if (forward ? m.pagingBack : m.pagingForward) return;
  // The 8 is about half a thumb. With Value 3, PageStep 5 and a target of 12, holding the button
  // gives 8, then 12 instead of 13, and then stays. The sums are done in 64 bits so that they
  // can't overflow.
  const int64_t target = ValueForThumb(b.record, b.span, along - 8);
  const int64_t value = b.record.Value;
  const int64_t paged =
      forward ? std::min(value + b.record.PageStep, target) : std::max(value - b.record.PageStep, target);
  b.record.Value = RoundToLong(static_cast<double>(paged));
  (forward ? m.pagingForward : m.pagingBack) = true;
  m.captured = true;
  m.pageClicked = true;
}

// A left press inside the bar. Returns the key code of the pass: an arrow
// held down steps as its key does, once a pass.
int16_t Press(const Bar& b, int16_t x, int16_t y, int16_t code) {
  const int along = b.Along(x, y);
  switch (PartAt(b.record, b.axis, x, y)) {
    case ScrollPart::StartArrow:
      PressArrow(b, 1, x, y);
      // The code of the matching key goes on to Key, so that a pressed arrow and a typed one step
      // in the same place. It replaces a key typed in this pass.
      return b.Horizontal() ? key_code::Left : key_code::Up;
    case ScrollPart::EndArrow:
      PressArrow(b, 2, x, y);
      return b.Horizontal() ? key_code::Right : key_code::Down;
    case ScrollPart::Thumb:
      GrabThumb(b, x, y);
      break;
    case ScrollPart::TrackAfter:
      PageTo(b, along, true);
      break;
    case ScrollPart::TrackBefore:
      PageTo(b, along, false);
      break;
    case ScrollPart::Outside:
    case ScrollPart::Nothing:
      break;
  }
  return code;
}

void Key(const Bar& b, int16_t code) {
  ScrollBar& r = b.record;
  const int16_t back = b.Horizontal() ? key_code::Left : key_code::Up;
  const int16_t forward = b.Horizontal() ? key_code::Right : key_code::Down;
  int64_t value = r.Value;
  if (code == back) {
    value -= r.LineStep;
  } else if (code == forward) {
    value += r.LineStep;
  } else if (code == key_code::CtrlLeft || code == key_code::CtrlUp || code == key_code::PgUp) {
    value -= r.PageStep;
  } else if (code == key_code::CtrlRight || code == key_code::CtrlDown || code == key_code::PgDn) {
    value += r.PageStep;
  } else if (code == key_code::End) {
    // End and Home only aim at the 16-bit limits; ClampValue in Settle brings the value back into
    // the bar's own range.
    value = 32767;
  } else if (code == key_code::Home) {
    value = -32768;
  } else {
    return;
  }
  r.Value = RoundToLong(static_cast<double>(value));
}

// Value and thumb made consistent and kept in range, then drawn.
void Settle(const Bar& b, int along) {
  ScrollBar& r = b.record;
  ScrollMotion& m = b.motion;
  // In a drag the thumb follows the pointer and the value follows the thumb. Otherwise the value
  // leads, and it is clamped before the thumb is derived from it.
  if (m.dragging) {
    r.Thumb = W(along - m.dragOffset);
    r.Value = ValueForThumb(r, b.span, r.Thumb);
  }
  r.Value = ClampValue(r.Value, r);
  if (!m.dragging) r.Thumb = ThumbForValue(r, b.span);
  r.Thumb = ClampThumb(r.Thumb, b.span);
  if (!m.dragging) {
    if (m.pagingForward) PaintTrackAfter(b, b.colours.trackHighlight);
    if (m.pagingBack) PaintTrackBefore(b, b.colours.trackHighlight);
  }
  if (r.Thumb != m.oldThumb) {
    if (b.Horizontal()) {
      MoveThumbH(b.ctx, r.Thumb, r.Y1, m.oldThumb, r.Y2);
    } else {
      MoveThumbV(b.ctx, r.Thumb, r.X1, m.oldThumb, r.X2);
    }
    ShowFocusSoon(b);
  }
}

// The focus pattern comes and goes about twice a second while nothing
// else happens.
void Blink(const Bar& b, int16_t code) {
  ScrollMotion& m = b.motion;
  if (b.record.Blink == 0 || code != 0 || m.pageClicked) return;
  const uint32_t now = Ticks(b.ctx);
  // Unsigned subtraction stays right when the tick counter wraps.
  if (now - m.lastBlinkTick <= kBlinkTicks) return;
  m.lastBlinkTick = now;
  m.blinkOn = !m.blinkOn;
  // Switching off draws the same dots in the face colour, so the pixels between them are never
  // touched.
  DrawFocusPattern(b, m.blinkOn ? b.colours.dark : b.colours.face);
}

void RunPass(ControlsContext& ctx, Axis axis, int16_t& buttons, int16_t x, int16_t y, std::string_view key,
             ScrollBar& record, int16_t reset) {
  const Bar b = ViewOf(ctx, record, axis);
  if (reset != 0) {
    Reset(b);
    return;
  }
  if (record.Entry == 1) {
    record.Entry = 3;
    ShowFocusSoon(b);
  }
  // A release takes the whole pass: a key that comes with it is not used.
  if (buttons == 0 && b.motion.captured) {
    Release(b);
    return;
  }
  // Kept before anything moves, since Settle redraws the thumb only when its place differs from
  // this one.
  b.motion.oldThumb = record.Thumb;
  b.motion.pageClicked = false;
  int16_t code = KeyCode(key);
  if (buttons == button::Left) {
    if (PartAt(record, axis, x, y) == ScrollPart::Outside) {
      // Tells the owner, through its own variable, that the press was not for the bar. Value stays
      // as it was and the key is left unused.
      buttons = kPressOutside;
      EraseFocusPattern(b);
      ClearHighlight(b);
      return;
    }
    // During a drag the pointer's place is read by Settle alone, so the part under it no longer
    // matters.
    if (!b.motion.dragging) code = Press(b, x, y, code);
  }
  Key(b, code);
  Settle(b, b.Along(x, y));
  Blink(b, code);
}

}  // namespace

void ScrollColours(ControlsContext& ctx, const ScrollBar& bar, int16_t orientation) {
  ScrollColourSet& c = ctx.scrollBars.colours;
  if (orientation != 0) {
    const auto x = W(bar.X1 + (bar.X2 - bar.X1 + 1) / 2);
    c.light = GetPixel(ctx, x, W(bar.Y1 + 1));
    c.face = GetPixel(ctx, x, W(bar.Y1 + 3));
    c.dark = GetPixel(ctx, x, W(bar.Y2 - 2));
    // The first track pixel serves only if the thumb doesn't cover it. With Y1 = 64 and the thumb
    // at 80 it does, so the last one, Y2 - 17, is read instead.
    c.track = bar.Y1 + 16 < bar.Thumb ? GetPixel(ctx, x, W(bar.Y1 + 16)) : GetPixel(ctx, x, W(bar.Y2 - 17));
  } else {
    const auto y = W(bar.Y1 + (bar.Y2 - bar.Y1 + 1) / 2 - 3);
    c.light = GetPixel(ctx, W(bar.X1 + 1), y);
    c.face = GetPixel(ctx, W(bar.X1 + 3), y);
    c.dark = GetPixel(ctx, W(bar.X2 - 1), y);
    c.track = bar.X1 + 16 < bar.Thumb ? GetPixel(ctx, W(bar.X1 + 16), y) : GetPixel(ctx, W(bar.X2 - 17), y);
  }
  const int32_t highlight = ctx.settings[setting::TrackHighlight];
  // A setting above 15 gives the track's own colour, so paging leaves no visible mark; 0 or less
  // gives the dark edge colour.
  c.trackHighlight = highlight > 15 ? c.track : highlight <= 0 ? c.dark : static_cast<int16_t>(highlight);
}

void HScrollBar(ControlsContext& ctx, int16_t& buttons, int16_t x, int16_t y, std::string_view key,
                ScrollBar& bar, int16_t reset) {
  RunPass(ctx, Axis::Horizontal, buttons, x, y, key, bar, reset);
}

void VScrollBar(ControlsContext& ctx, int16_t& buttons, int16_t x, int16_t y, std::string_view key,
                ScrollBar& bar, int16_t reset) {
  RunPass(ctx, Axis::Vertical, buttons, x, y, key, bar, reset);
}

}  // namespace dvx
