#pragma once
// Drawing a list box's rows: an item on its row, the visible rows, the
// chosen row with its dotted frame.
#include <cstdint>
#include <span>
#include <string>

#include "../device/device_context.h"
#include "listbox_state.h"

namespace dvx {

// The text colour words of DisplaySettings entries 76 (list) and 78
// (highlight); the background is the high byte, the foreground the low one.
int16_t ListColour(const DeviceContext& ctx);
int16_t HighlightColour(const DeviceContext& ctx);
inline int16_t Background(int16_t colourWord) { return static_cast<int16_t>((colourWord >> 8) & 0xFF); }
inline int16_t Foreground(int16_t colourWord) { return static_cast<int16_t>(colourWord & 0xFF); }

// Item `item` (1-based) on text row `row`: a blank and the item cut or
// padded to `width`, so the text fills the box from x1 to x2.
void DrawListItem(DeviceContext& ctx, const ListBoxState& list, std::span<const std::string> items,
                  int16_t width, int16_t item, int16_t row, int16_t colour);
// Every visible item in the list colours, except the one on `skipRow`.
void DrawListRows(DeviceContext& ctx, const ListBoxState& list, std::span<const std::string> items,
                  int16_t width, int16_t rows, int16_t skipRow);
// The chosen item in the highlight colours, framed (DrawFocusFrame) in
// `frameColour`.
void DrawChosenRow(DeviceContext& ctx, const ListBoxState& list, std::span<const std::string> items,
                   int16_t width, int16_t item, int16_t row, int16_t frameColour);

}  // namespace dvx
