/*
 * Turns a cursor cell and the wanted size into text rows and a matching pixel box, whose edges
 * then decide the saved area and the need for a bar.
 */
#include "controls/listbox_place.h"

#include <algorithm>

namespace dvx {
namespace {

int16_t W(int value) { return static_cast<int16_t>(value); }

}  // namespace

ListPlacement PlaceList(int16_t cursorRow, int16_t cursorCol, int16_t wanted, int16_t filled, int16_t width,
                        bool fullHeight, int16_t cellHeight, int16_t textRows) {
  ListPlacement p;
  int rows = std::min(wanted, filled);
  // A list with items shows at least one of them.
  if (filled > 0) rows = std::max(rows, 1);
  int top = cursorRow;
  // From row 20 with 10 rows on a 25-row screen, top becomes 12 and bottom 21, one below the
  // cursor row.
  if (top + rows - 1 > textRows) top = top - rows + 2;
  if (top < 1) {
    top = 2;
    rows = cursorRow;
  }
  p.top = W(top);
  p.rows = W(rows);
  p.bottom = W(top + rows - 1);
  p.column = cursorCol;
  p.x1 = W(8 * cursorCol - 16);
  p.x2 = W(p.x1 + 8 * std::max<int>(width, 0) + 7);
  p.y1 = W(cellHeight * (top - 1));
  p.y2 = W(p.y1 + cellHeight * (fullHeight ? std::max<int>(wanted, rows) : rows) - 1);
  return p;
}

ScreenArea SavedAreaOf(int16_t column, int16_t width, int16_t y1, int16_t y2) {
  return {W(column - 2), W(y1 - 1), W(std::max<int>(width, 0) + 6), W(y2 - y1 + 3)};
}

bool ListNeedsBar(int16_t y1, int16_t y2, int16_t count, int16_t rows) {
  // With 16-pixel cells, three rows differ by 47 and get no bar; four differ by 63.
  return y2 - y1 > 48 && count > rows;
}

}  // namespace dvx
