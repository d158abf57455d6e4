/*
 * Paints list items as fixed-width text, so redrawing a row overwrites what it held before. The
 * visible rows and the chosen row go through the same item routine, and the chosen row then gets
 * its dotted frame. The list's state is only read here, so callers set its placement and
 * lastVisible before drawing.
 */
#include "controls/listbox_draw.h"

#include <algorithm>

#include "controls/listbox.h"
#include "device/draw.h"
#include "device/mouse.h"

namespace dvx {
namespace {

int16_t W(int value) { return static_cast<int16_t>(value); }

}  // namespace

int16_t ListColour(const DeviceContext& ctx) { return W(ctx.settings[setting::ListColours]); }
int16_t HighlightColour(const DeviceContext& ctx) { return W(ctx.settings[setting::ListHighlight]); }

void DrawListItem(DeviceContext& ctx, const ListBoxState& list, std::span<const std::string> items,
                  int16_t width, int16_t item, int16_t row, int16_t colour) {
  if (row < 1) return;
  std::string_view choice;
  // An item number out of range leaves the text empty, so the row is painted blank.
  if (item >= 1 && static_cast<size_t>(item) <= items.size()) choice = items[static_cast<size_t>(item - 1)];
  const size_t cells = static_cast<size_t>(std::max<int>(width, 0));
  std::string text(1, ' ');
  text += choice.substr(0, cells);
  text.resize(cells + 1, ' ');
  // Only the part on the screen's 80 columns: text past the last column
  // would go on in the next row.
  int col = list.place.column - 1;
  // With place.column 1, col is 0: the leading blank is dropped and the item starts in column 1.
  if (col < 1) {
    text.erase(0, std::min(text.size(), static_cast<size_t>(1 - col)));
    col = 1;
  }
  text.resize(std::min(text.size(), static_cast<size_t>(std::max(kTextColumns - col + 1, 0))));
  if (text.empty()) return;
  HiddenPointer hidden(ctx);
  DrawText(ctx, row, W(col), text, colour);
}

void DrawListRows(DeviceContext& ctx, const ListBoxState& list, std::span<const std::string> items,
                  int16_t width, int16_t rows, int16_t skipRow) {
  // With lastVisible 12 and 5 rows, first is 8, and item 10 lands two rows below the top.
  const int first = list.lastVisible - rows + 1;
  const int last = std::min<int>(list.count, list.lastVisible);
  for (int item = std::max(first, 1); item <= last; ++item) {
    const int row = list.place.top + item - first;
    if (row != skipRow) DrawListItem(ctx, list, items, width, W(item), W(row), ListColour(ctx));
  }
}

void DrawChosenRow(DeviceContext& ctx, const ListBoxState& list, std::span<const std::string> items,
                   int16_t width, int16_t item, int16_t row, int16_t frameColour) {
  // The text goes first, because it repaints the cells the frame lies on.
  DrawListItem(ctx, list, items, width, item, row, HighlightColour(ctx));
  const int h = ctx.settings[setting::CharHeight];
  DrawFocusFrame(ctx, list.place.x1, W(h * (row - 1)), W(list.place.x2 - list.place.x1), W(h - 1),
                 frameColour);
}

}  // namespace dvx
