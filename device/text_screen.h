#pragma once
// Printing as a DOS program's CLS, LOCATE, COLOR and PRINT do, on whatever
// screen is current: in text mode into the 80 x 25 cells, in a graphics mode
// drawn with the font in the text rows of the mode. Lines past the last row
// scroll the screen up by one row.
#include <cstdint>
#include <string_view>

#include "device_context.h"

namespace dvx {

// Clears the current screen to the background colour of the text attribute
// and puts the cursor at row 1, column 1.
void ClearScreen(DeviceContext& ctx);

// Moves the print cursor to (row, col), 1-based; clipped to the screen.
void LocateCursor(DeviceContext& ctx, int16_t row, int16_t col);

// Foreground colour in the low 4 bits, background in the next 4.
void SetTextAttribute(DeviceContext& ctx, uint8_t attribute);

// Prints the code page 437 text at the cursor (wrapping after column 80)
// and, when newline is true, moves the cursor to column 1 of the next row.
void PrintText(DeviceContext& ctx, std::string_view text, bool newline = true);

}  // namespace dvx
