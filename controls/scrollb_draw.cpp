/*
 * Paints a scroll bar from filled boxes, lines and one saved image, and repaints just the thumb or
 * an arrow button when only that changes. DrawScrollBar stores face, light and dark in
 * ctx.scrollBars.colours before it draws, and the button and thumb routines read them from there,
 * so the stored set has to belong to the bar being repainted. The track colour it is given is used
 * but not stored, so colours.track must be set before a thumb moves. A pressed button's glyph
 * waits in ctx.scrollBars.glyph, one buffer for both orientations, so a press needs its release
 * before another button is pressed.
 */
#include "controls/scrollb_draw.h"

#include <algorithm>

#include "controls/scrollb_geometry.h"
#include "device/draw.h"
#include "device/mouse.h"
#include "device/screen_copy.h"

namespace dvx {
namespace {

// Coordinate sums are computed as int and narrowed here without a range check, so the results have
// to fit 16 bits.
int16_t W(int value) { return static_cast<int16_t>(value); }

// The width of a button's light and dark edges for its size d (a twelfth of
// its short side): half of it, at least one pixel.
int EdgeWidth(int d) { return std::max<int>(1, RoundToWord(d / 2.0)); }

// A thumb on a bar whose cross axis runs from c1 to c2, with its start at
// `along`; the uncovered track is repainted first.
void MoveThumb(ControlsContext& ctx, Axis axis, int newPos, int c1, int oldPos, int c2) {
  const ScrollColourSet& colours = ctx.scrollBars.colours;
  // Fills from a1 to a2 along the bar, staying one pixel inside c1 and c2 so the bar's outline
  // survives.
  auto fill = [&](int a1, int a2) {
    if (axis == Axis::Horizontal) {
      FillBox(ctx, W(a1), W(c1 + 1), W(a2), W(c2 - 1), colours.track);
    } else {
      FillBox(ctx, W(c1 + 1), W(a1), W(c2 - 1), W(a2), colours.track);
    }
  };
  HiddenPointer hidden(ctx);
  // The thumb covers 17 pixels, newPos to newPos + 16. Moving from 116 to 120 uncovers 116..119,
  // and moving back uncovers 133..136. With equal positions no track is repainted and the thumb is
  // simply redrawn.
  if (oldPos < newPos) {
    fill(oldPos, newPos - 1);
  } else if (newPos < oldPos) {
    fill(newPos + 17, oldPos + 16);
  }
  if (axis == Axis::Horizontal) {
    DrawRaised(ctx, W(newPos), W(c1), W(newPos + 16), W(c2), 1, colours.face, colours.dark, colours.light);
  } else {
    DrawRaised(ctx, W(c1), W(newPos), W(c2), W(newPos + 16), 1, colours.face, colours.dark, colours.light);
  }
}

}  // namespace

void DrawScrollBar(ControlsContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t orientation,
                   int16_t light, int16_t face, int16_t dark, int16_t track) {
  ScrollColourSet& colours = ctx.scrollBars.colours;
  // Stored before any drawing, because the arrow button routines take their colours from the
  // shared set and not as arguments.
  colours.face = face;
  colours.light = light;
  colours.dark = dark;
  const bool withThumb = orientation < bar_orientation::WithoutThumb;
  // Removing the 10 leaves the plain orientation: 11 becomes 1, vertical, and 10 becomes 0,
  // horizontal.
  const bool vertical = (withThumb ? orientation : orientation - bar_orientation::WithoutThumb) != 0;
  HiddenPointer hidden(ctx);
  FillBox(ctx, x1, y1, x2, y2, track);
  DrawBox(ctx, x1, y1, x2, y2, 0);
  if (vertical) {
    const int w = x2 - x1;
    const int centre = w / 2 + x1 - 1;
    DrawArrowButtonV(ctx, W(x1 + 1), y1, W(x2 - 1), W(y1 + 15), arrow_button::Plain);
    DrawArrow(ctx, W(centre), W(y1 + 4), W(w - 10), arrow::Up);
    DrawArrowButtonV(ctx, W(x1 + 1), W(y2 - 16), W(x2 - 1), y2, arrow_button::Plain);
    DrawArrow(ctx, W(centre), W(y2 - 5), W(w - 10), arrow::Down);
    // The thumb begins just past the 16-pixel start button, at the lowest position ClampThumb
    // allows.
    if (withThumb) DrawRaised(ctx, x1, W(y1 + 16), x2, W(y1 + 32), 1, face, dark, light);
  } else {
    const int h = y2 - y1;
    // For y1 = 200 and y2 = 216 this is 17 / 2 + 200 - 1 = 207. The arrow's point is two pixels
    // wide here, so it covers rows 207 and 208.
    const int middle = (h + 1) / 2 + y1 - 1;
    DrawArrowButtonH(ctx, x1, W(y1 + 1), W(x1 + 15), W(y2 - 1), arrow_button::Plain);
    DrawArrow(ctx, W(x1 + 3), W(middle), W(h - 11), arrow::Left);
    DrawArrowButtonH(ctx, W(x2 - 16), W(y1 + 1), x2, W(y2 - 1), arrow_button::Plain);
    DrawArrow(ctx, W(x2 - 5), W(middle), W(h - 11), arrow::Right);
    if (withThumb) DrawRaised(ctx, W(x1 + 16), y1, W(x1 + 32), y2, 1, face, dark, light);
  }
}

void MoveThumbH(ControlsContext& ctx, int16_t newPos, int16_t y1, int16_t oldPos, int16_t y2) {
  MoveThumb(ctx, Axis::Horizontal, newPos, y1, oldPos, y2);
}

void MoveThumbV(ControlsContext& ctx, int16_t newPos, int16_t x1, int16_t oldPos, int16_t x2) {
  MoveThumb(ctx, Axis::Vertical, newPos, x1, oldPos, x2);
}

void DrawRaised(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t bevel,
                int16_t face, int16_t dark, int16_t light) {
  HiddenPointer hidden(ctx);
  FillBox(ctx, W(x1 + 2), W(y1 + 2), W(x2 - 3), W(y2 - 3), face);
  DrawBox(ctx, x1, y1, x2, y2, 0);
  // A bevel of 1 gets a shadow of 2, which is why the face above stops at x2 - 3 and y2 - 3.
  const int shadow = bevel == 1 ? 2 : bevel;
  FillBox(ctx, W(x1 + 1), W(y2 - shadow), W(x2 - 1), W(y2 - 1), dark);
  FillBox(ctx, W(x2 - shadow), W(y1 + 1), W(x2 - 1), W(y2 - 1), dark);
  // Drawn after the shadow, because the light lines overwrite its ends. Each ring stops one pixel
  // shorter than the one before, which cuts the corners diagonally between light and dark.
  for (int i = 1; i <= bevel; ++i) {
    DrawLine(ctx, W(x1 + 1), W(y1 + i), W(x2 - i - 1), W(y1 + i), light);
    DrawLine(ctx, W(x1 + i), W(y1 + 1), W(x1 + i), W(y2 - i - 1), light);
  }
}

void DrawArrowButtonH(ControlsContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t mode) {
  const ScrollColourSet& colours = ctx.scrollBars.colours;
  std::vector<uint8_t>& glyph = ctx.scrollBars.glyph;
  const int h = y2 - y1;
  const int d = h / 12;
  // A height of 14 gives d = 1, whose half rounds to 0 and is raised to 1; d = 3 gives 1.5, which
  // rounds to 2.
  const int c = EdgeWidth(d);
  HiddenPointer hidden(ctx);
  if (mode == arrow_button::Pressed) {
    // The glyph has to be captured before the face fill below wipes it. It goes back two pixels
    // further right and down, and the captured area is small enough that its right side still ends
    // inside the outline.
    CaptureImage(ctx, W(x1 + 2), W(y1 + c + 1), W(x2 - 3), W(y2 - d - 2), glyph);
    FillBox(ctx, W(x1 + 1), W(y1 + 1), W(x2 - 1), W(y2 - 1), colours.face);
    DrawLine(ctx, W(x1 + 1), W(y1 + 1), W(x1 + 1), W(y2 - 1), colours.dark);
    FillBox(ctx, W(x1 + 1), W(y1 + 1), W(x2 - 1), W(y1 + c), colours.dark);
    PutImage(ctx, W(x1 + 4), W(y1 + c + 3), glyph);
    return;
  }
  if (mode == arrow_button::Released) {
    // Puts the image back where it was captured, undoing the shift. The edges are then redrawn by
    // the code shared with the plain button.
    PutImage(ctx, W(x1 + 2), W(y1 + c + 1), glyph);
  } else {
    FillBox(ctx, x1, y1, x2, y2, colours.face);
    DrawBox(ctx, x1, y1, x2, y2, 0);
  }
  // At a height of 8 or less the top and bottom strips are left out, as they would take up too
  // much of the button.
  if (h > 8) {
    FillBox(ctx, W(x1 + 1), W(y1 + 1), W(x2 - 1), W(y1 + c), colours.light);
    FillBox(ctx, W(x1 + 1), W(y2 - d - 1), W(x2 - 1), W(y2 - 1), colours.dark);
  }
  DrawLine(ctx, W(x1 + 1), W(y1 + 1), W(x1 + 1), W(y2 - c - 1), colours.light);
  FillBox(ctx, W(x2 - 2), W(y1 + c + 1), W(x2 - 1), W(y2 - 1), colours.dark);
}

void DrawArrowButtonV(ControlsContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t mode) {
  const ScrollColourSet& colours = ctx.scrollBars.colours;
  std::vector<uint8_t>& glyph = ctx.scrollBars.glyph;
  const int w = x2 - x1 + 1;
  const int d = w / 12;
  const int c = EdgeWidth(d);
  HiddenPointer hidden(ctx);
  if (mode == arrow_button::Pressed) {
    // The same capture and shift as in DrawArrowButtonH with the axes exchanged: here c and d
    // inset the left and right sides.
    CaptureImage(ctx, W(x1 + c + 2), W(y1 + 2), W(x2 - d - 2), W(y2 - 3), glyph);
    FillBox(ctx, W(x1 + 1), W(y1 + 1), W(x2 - 1), W(y2 - 1), colours.face);
    FillBox(ctx, W(x1 + 1), W(y1 + 1), W(x1 + c), W(y2 - 1), colours.dark);
    DrawLine(ctx, W(x1 + 1), W(y1 + 1), W(x2 - 1), W(y1 + 1), colours.dark);
    PutImage(ctx, W(x1 + c + 4), W(y1 + 4), glyph);
    return;
  }
  if (mode == arrow_button::Released) {
    // Clears the shifted glyph and the dark pressed edges before the saved image returns, since
    // that image is smaller than the interior.
    FillBox(ctx, W(x1 + 1), W(y1 + 1), W(x2 - 1), W(y2 - 1), colours.face);
    PutImage(ctx, W(x1 + c + 2), W(y1 + 2), glyph);
  } else {
    FillBox(ctx, x1, y1, x2, y2, colours.face);
    DrawBox(ctx, x1, y1, x2, y2, 0);
  }
  FillBox(ctx, W(x1 + 1), W(y2 - 2), W(x2 - 1), W(y2 - 1), colours.dark);
  if (w > 8) {
    FillBox(ctx, W(x2 - d - 1), W(y1 + 1), W(x2 - 1), W(y2 - 1), colours.dark);
    FillBox(ctx, W(x1 + 1), W(y1 + 2), W(x1 + c), W(y2 - 2), colours.light);
  }
  // Comes last so that the light top line runs over the upper end of the dark right strip.
  DrawLine(ctx, W(x1 + 1), W(y1 + 1), W(x2 - 1), W(y1 + 1), colours.light);
}

void DrawArrow(DeviceContext& ctx, int16_t x, int16_t y, int16_t size, int16_t direction) {
  // Integer division makes a step: sizes up to 13 give a = 1 and e = 0, and 14 gives a = 2 and e =
  // 1. Negative sizes from very narrow bars also end up at 1.
  const int a = std::max<int>(size, 7) / 7;
  const int e = a / 2;
  // Offsets along the arrow from its point (d) and across it (c), for an
  // arrow pointing left; the others mirror or transpose it.
  const int sign = direction == arrow::Left || direction == arrow::Up ? 1 : -1;
  const bool transposed = direction == arrow::Up || direction == arrow::Down;
  auto box = [&](int d1, int c1, int d2, int c2) {
    // For right and down the sign is -1, so the larger coordinate reaches FillBox first; it has to
    // accept corners in either order.
    const int along1 = sign * d1, along2 = sign * d2;
    if (transposed) {
      FillBox(ctx, W(x + c1), W(y + along1), W(x + c2), W(y + along2), 0);
    } else {
      FillBox(ctx, W(x + along1), W(y + c1), W(x + along2), W(y + c2), 0);
    }
  };
  HiddenPointer hidden(ctx);
  // With e = 0 the general form would run from 1 to 0, so the two-pixel point is written out.
  if (e == 0) {
    box(0, 0, 0, 1);
  } else {
    box(0, -e + 1, 0, e);
  }
  // The shaft covers steps 1 to 6, and the two boxes after it widen steps 2 and 3 into the head.
  // Only the width depends on a; the arrow stays 7 pixels long at any size.
  box(1, -a, 6, a + 1);
  box(2, -2 * a, 2, 2 * a + 1);
  box(3, -3 * a, 3, 3 * a + 1);
}

}  // namespace dvx
