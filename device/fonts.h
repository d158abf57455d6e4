#pragma once
// The adapter's code page 437 glyph sets, 8 pixels wide and 8, 14 or 16 lines
// high, converted from Debian's console fonts at build time. One byte a scan
// line, leftmost pixel in the top bit; every code 0..255 has its glyph.
#include <cstdint>
#include <span>

namespace dvx {

// The scan lines of a code's glyph for a cell height: 8, 14 or 16 lines; any
// other height takes the nearest set of at most that height (8 for less).
std::span<const uint8_t> Glyph(int cellHeight, uint8_t code);

}  // namespace dvx
