#include "device/text_screen.h"

#include <algorithm>

#include "device/draw.h"
#include "device/screen_copy.h"

namespace dvx {
namespace {

uint8_t Background(const Display& d) { return (d.textAttribute >> 4) & 0x0F; }

// The rows the cursor moves in: the text screen's, or the graphics mode's.
int CursorRows(const Display& d) {
  return d.mode == video_mode::Text ? kTextScreenRows : std::max<int>(d.textRows, 1);
}

void ClearTextRow(Display& d, int row) {
  std::fill_n(d.text.begin() + row * kTextColumns, kTextColumns, TextCell{' ', d.textAttribute});
}

// Moves the cursor to the start of the next row, scrolling the screen up one
// row when it is on the last.
void NewLine(DeviceContext& ctx) {
  Display& d = ctx.display;
  d.cursorCol = 0;
  const int rows = CursorRows(d);
  if (d.cursorRow + 1 < rows) {
    ++d.cursorRow;
    return;
  }
  d.cursorRow = static_cast<int16_t>(rows - 1);
  const int last = rows - 1;
  if (d.mode == video_mode::Text) {
    std::copy(d.text.begin() + kTextColumns, d.text.end(), d.text.begin());
    ClearTextRow(d, last);
    ++d.revision;
  } else {
    const int h = d.charHeight;
    ScrollBlock(ctx, 0, 0, kRowBytes, static_cast<int16_t>(rows * h), 0, static_cast<int16_t>(-h));
    FillBox(ctx, 0, static_cast<int16_t>(last * h), kScreenWidthPx - 1,
            static_cast<int16_t>(last * h + h - 1), Background(d));
  }
}

}  // namespace

void ClearScreen(DeviceContext& ctx) {
  Display& d = ctx.display;
  if (d.mode == video_mode::Text) {
    for (int row = 0; row < kTextScreenRows; ++row) ClearTextRow(d, row);
    ++d.revision;
  } else {
    FillBox(ctx, 0, 0, kScreenWidthPx - 1, static_cast<int16_t>(ScreenHeightPx(d) - 1), Background(d));
  }
  d.cursorRow = 0;
  d.cursorCol = 0;
}

void LocateCursor(DeviceContext& ctx, int16_t row, int16_t col) {
  Display& d = ctx.display;
  d.cursorRow = static_cast<int16_t>(std::clamp<int>(row, 1, CursorRows(d)) - 1);
  d.cursorCol = static_cast<int16_t>(std::clamp<int>(col, 1, kTextColumns) - 1);
}

void SetTextAttribute(DeviceContext& ctx, uint8_t attribute) { ctx.display.textAttribute = attribute; }

void PrintText(DeviceContext& ctx, std::string_view text, bool newline) {
  Display& d = ctx.display;
  const auto colour = static_cast<int16_t>((d.textAttribute & 0x0F) | (Background(d) << 8));
  for (const char ch : text) {
    // A full row wraps when the next character comes, so a line of exactly
    // 80 characters followed by a newline leaves no empty row.
    if (d.cursorCol >= kTextColumns) NewLine(ctx);
    if (d.mode == video_mode::Text) {
      const int cell = d.cursorRow * kTextColumns + d.cursorCol;
      if (cell >= 0 && cell < static_cast<int>(d.text.size())) {
        d.text[static_cast<size_t>(cell)] = {static_cast<uint8_t>(ch), d.textAttribute};
      }
      ++d.revision;
    } else {
      DrawText(ctx, static_cast<int16_t>(d.cursorRow + 1), static_cast<int16_t>(d.cursorCol + 1),
               std::string_view(&ch, 1), colour);
    }
    ++d.cursorCol;
  }
  if (newline) NewLine(ctx);
}

}  // namespace dvx
