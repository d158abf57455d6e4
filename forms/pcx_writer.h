#pragma once
// Writes 16-colour pictures as PCX files: four bit planes, run-length
// encoded, the palette in the header. Form sources and `dvk picture` use it;
// the picture reader (forms/pcx.h), netpbm and ImageMagick read it back.
#include <cstdint>
#include <span>
#include <vector>

#include "pcx_header.h"

namespace dvx {

// The PCX file of a width x height picture given as colour indices 0..15,
// row by row from the top left. Empty when the sizes are not 1..65535, the
// index count is not width x height, or an index is above 15.
std::vector<uint8_t> EncodePcx(int width, int height, std::span<const uint8_t> indices,
                               const PcxPalette& palette);

}  // namespace dvx
