#include "compiler/scroll_bar_shape.h"

#include <algorithm>
#include <cmath>

#include "device/draw.h"

namespace dvx {
namespace {

enum class Direction { Left = 1, Up = 2, Right = 3, Down = 4 };

// The arrow glyph in colour 0: a point at (x, y) widening away from it,
// with a shaft. `size` below 7 counts as 7.
void DrawArrow(DeviceContext& ctx, int16_t x, int16_t y, int size, Direction direction) {
  size = std::max(size, 7);
  const int a = size / 7;
  const int e = a / 2;
  // Along the arrow from its point (d) and across it (c), for a left arrow;
  // the others mirror or transpose it.
  const int sign = direction == Direction::Left || direction == Direction::Up ? 1 : -1;
  const bool across = direction == Direction::Up || direction == Direction::Down;
  auto line = [&](int d1, int c1, int d2, int c2) {
    if (across) {
      DrawLine(ctx, static_cast<int16_t>(x + c1), static_cast<int16_t>(y + sign * d1),
               static_cast<int16_t>(x + c2), static_cast<int16_t>(y + sign * d2), 0);
    } else {
      DrawLine(ctx, static_cast<int16_t>(x + sign * d1), static_cast<int16_t>(y + c1),
               static_cast<int16_t>(x + sign * d2), static_cast<int16_t>(y + c2), 0);
    }
  };
  if (e == 0) {
    line(0, 0, 0, 1);
  } else {
    line(0, -e + 1, 0, e);
  }
  for (int d = 1; d <= 6; ++d) line(d, -a, d, a + 1);  // the shaft
  line(2, -2 * a, 2, 2 * a + 1);
  line(3, -3 * a, 3, 3 * a + 1);
}

int EdgeWidth(int d) { return std::max(1, static_cast<int>(std::nearbyint(d / 2.0))); }

// A released arrow button of a horizontal bar: face, outline, raised edges.
void DrawButtonH(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                 const ScrollBarColours& c) {
  const int h = y2 - y1;
  const int d = h / 12;
  const int e = EdgeWidth(d);
  FillBox(ctx, x1, y1, x2, y2, c.face);
  DrawBox(ctx, x1, y1, x2, y2, 0);
  if (h > 8) {
    FillBox(ctx, x1 + 1, y1 + 1, x2 - 1, static_cast<int16_t>(y1 + e), c.light);
    FillBox(ctx, x1 + 1, static_cast<int16_t>(y2 - d - 1), x2 - 1, y2 - 1, c.dark);
  }
  DrawLine(ctx, x1 + 1, y1 + 1, x1 + 1, static_cast<int16_t>(y2 - e - 1), c.light);
  FillBox(ctx, x2 - 2, static_cast<int16_t>(y1 + e + 1), x2 - 1, y2 - 1, c.dark);
}

// The same for a vertical bar, with the axes exchanged.
void DrawButtonV(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                 const ScrollBarColours& c) {
  const int w = x2 - x1 + 1;
  const int d = w / 12;
  const int e = EdgeWidth(d);
  FillBox(ctx, x1, y1, x2, y2, c.face);
  DrawBox(ctx, x1, y1, x2, y2, 0);
  FillBox(ctx, x1 + 1, y2 - 2, x2 - 1, y2 - 1, c.dark);
  if (w > 8) {
    FillBox(ctx, static_cast<int16_t>(x2 - d - 1), y1 + 1, x2 - 1, y2 - 1, c.dark);
    FillBox(ctx, x1 + 1, y1 + 2, static_cast<int16_t>(x1 + e), y2 - 2, c.light);
  }
  DrawLine(ctx, x1 + 1, y1 + 1, x2 - 1, y1 + 1, c.light);
}

}  // namespace

void DrawScrollBarShape(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool vertical,
                        const ScrollBarColours& c) {
  FillBox(ctx, x1, y1, x2, y2, c.track);
  DrawBox(ctx, x1, y1, x2, y2, 0);
  if (vertical) {
    const int w = x2 - x1;
    const auto mid = static_cast<int16_t>(w / 2 + x1 - 1);
    DrawButtonV(ctx, x1 + 1, y1, x2 - 1, y1 + 15, c);
    DrawArrow(ctx, mid, y1 + 4, w - 10, Direction::Up);
    DrawButtonV(ctx, x1 + 1, y2 - 16, x2 - 1, y2, c);
    DrawArrow(ctx, mid, y2 - 5, w - 10, Direction::Down);
  } else {
    const int h = y2 - y1;
    const auto mid = static_cast<int16_t>((h + 1) / 2 + y1 - 1);
    DrawButtonH(ctx, x1, y1 + 1, x1 + 15, y2 - 1, c);
    DrawArrow(ctx, x1 + 3, mid, h - 11, Direction::Left);
    DrawButtonH(ctx, x2 - 16, y1 + 1, x2, y2 - 1, c);
    DrawArrow(ctx, x2 - 5, mid, h - 11, Direction::Right);
  }
}

}  // namespace dvx
