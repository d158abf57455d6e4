#pragma once
// The vector path of the picture reader, for processors with AVX2 and BMI2:
// chosen at run time, doing exactly what its plain counterpart does.
#include <cstddef>
#include <cstdint>

namespace dvx::pcx {

using ExpandFunction = uint8_t* (*)(const uint8_t* in, size_t n, uint8_t* out, uint32_t& pending);

// Expand for this processor, or null when it (or the compiler) lacks what
// the vector decoder needs.
ExpandFunction VectorExpand();

}  // namespace dvx::pcx
