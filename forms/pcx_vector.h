#pragma once
// The vector paths of the picture reader, for processors with AVX2 (and
// BMI2 for the decoder): chosen at run time, each doing exactly what its
// plain counterpart does.
#include <cstddef>
#include <cstdint>

namespace dvx::pcx {

using ExpandFunction = uint8_t* (*)(const uint8_t* in, size_t n, uint8_t* out, uint32_t& pending);
using CopyRowsFunction = void (*)(uint8_t* const* to, const uint8_t* from, size_t rows);

// Expand for this processor, or null when it (or the compiler) lacks what
// the vector decoder needs.
ExpandFunction VectorExpand();

// CopyRows for this processor, or null likewise. The planes must start on
// 16-byte boundaries.
CopyRowsFunction VectorCopyRows();

}  // namespace dvx::pcx
