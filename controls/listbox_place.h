#pragma once
// Where a list box goes: its text rows and columns, its pixel box, the
// screen area saved under it and whether it carries a scroll bar. Pure
// functions, so the list box only draws what they computed.
#include <cstdint>

#include "../device/saved_area.h"

namespace dvx {

struct ListPlacement {
  int16_t top = 0;     // first text row of the items (1-based)
  int16_t bottom = 0;  // last text row of the items
  int16_t column = 0;  // text column of the items' first character (1-based)
  int16_t rows = 0;    // item rows in use
  // The box the items fill; the frame lies one pixel outside it.
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The list's place for its top-left cell (cursorRow, cursorCol), `wanted`
// rows of which `filled` hold items, `width` characters wide, on a screen
// of `textRows` rows of `cellHeight` pixels. A list that would pass the
// last row moves up; one that then would pass the first row starts at row
// 2 with as many rows as the cell's row number. `fullHeight` keeps the box
// as high as the rows wanted even when fewer hold items.
ListPlacement PlaceList(int16_t cursorRow, int16_t cursorCol, int16_t wanted, int16_t filled, int16_t width,
                        bool fullHeight, int16_t cellHeight, int16_t textRows);

// The rectangle saved under a list: from byte column column - 2 (1-based)
// and the row above the box, width + 6 bytes across and the box's height
// plus two rows, so it takes in the frame and the scroll bar.
ScreenArea SavedAreaOf(int16_t column, int16_t width, int16_t y1, int16_t y2);

// A list carries its own scroll bar when there are more items than rows
// and the box is tall enough for the bar's buttons and thumb.
bool ListNeedsBar(int16_t y1, int16_t y2, int16_t count, int16_t rows);

}  // namespace dvx
