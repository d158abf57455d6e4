#pragma once
// The drawing services of the 16-colour graphics screens: opaque text in
// character cells, lines and boxes through a raster operation, pixel
// read-back, and the controls' solid and patterned primitives.
//
// Colour words: a text colour word holds the foreground in its low byte and
// the background in its high byte; a colour-op word holds the colour in its
// low byte and the raster operation in its high byte (0 replace, 8 AND,
// 16 OR, 24 XOR; only bits 3 and 4 of it count, as on the hardware), so
// colour + 6144 draws in XOR. Colours keep their low 4 bits.
//
// Clipping: every service draws only the part that lies on the current
// screen (x 0..639, y 0..ScreenHeightPx-1) and nothing in text mode; lines
// and text keep the pixels a full-screen drawing would give and drop the rest.
#include <cstdint>
#include <string_view>

#include "device_context.h"

namespace dvx {

// Raster operations of a colour-op word's high byte.
namespace rop {
inline constexpr int16_t Replace = 0;
inline constexpr int16_t And = 8 * 256;
inline constexpr int16_t Or = 16 * 256;
inline constexpr int16_t Xor = 24 * 256;
}  // namespace rop

// Draws text from cell (row, col), both 1-based, each byte one glyph of the
// current character height; after column 80 it goes on at column 1 of the
// next row. Cells are repainted completely: background, then the glyph's
// bits in the foreground. Cells past the last screen row are dropped.
void DrawText(DeviceContext& ctx, int16_t row, int16_t col, std::string_view text, int16_t colour);

// Straight line including both end points, by the integer Bresenham rule
// (error 2·minor − major; on error ≥ 0 the minor axis steps and the error
// gains 2·(minor − major), otherwise 2·minor). Horizontal runs go in whole bytes.
void DrawLine(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colourOp);

// Every pixel of the rectangle spanned by the two corners, each row once.
void FillBox(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colourOp);

// The four edges: top, bottom, left, right (each corner drawn twice).
void DrawBox(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colourOp);

// The colour index 0..15 at (x, y); 0 off the screen.
int16_t GetPixel(DeviceContext& ctx, int16_t x, int16_t y);

// Puts the graphics registers back into the default drawing state: write
// mode 0, replace, all planes enabled, bit mask FFh, set/reset disabled,
// colour-don't-care 0Fh.
void ResetGraphics(DeviceContext& ctx);

// A line in one colour (replace) where the 16-bit pattern's bit is set:
// pixel n from the end point with the smaller x (a vertical line: from the
// first end point) uses bit 15 - (n mod 16).
void DrawStyledLine(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour,
                    uint16_t pattern);

// A box outline and a filled box in one colour with solid lines.
void DrawFrame(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void FillFrame(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);

}  // namespace dvx
