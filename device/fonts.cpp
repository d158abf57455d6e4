/*
 * Finds a glyph by offset: each table holds its 256 glyphs back to back, so code 65 in the 14-line
 * set starts at byte 910.
 */
#include "device/fonts.h"

namespace dvx {
namespace glyph_data {
// Generated at build time (device/fontgen).
extern const uint8_t k8x8[256 * 8];
extern const uint8_t k8x14[256 * 14];
extern const uint8_t k8x16[256 * 16];
}  // namespace glyph_data

std::span<const uint8_t> Glyph(int cellHeight, uint8_t code) {
  if (cellHeight >= 16) return {glyph_data::k8x16 + code * 16, 16};
  if (cellHeight >= 14) return {glyph_data::k8x14 + code * 14, 14};
  return {glyph_data::k8x8 + code * 8, 8};
}

}  // namespace dvx
