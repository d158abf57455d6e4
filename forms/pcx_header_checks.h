#pragma once
// The checks a picture's header must pass before anything is decoded from
// it: beyond these, decoding needs nothing of the header to stay inside its
// buffers.
#include "forms/pcx_header.h"

namespace dvx {

// Run-length encoded; 1 bit per pixel in 1 to 4 planes, or 8 in one; a width
// of at least 1 pixel and enough bytes a line for it.
bool PcxHeaderIsUsable(const PcxHeader& header);

}  // namespace dvx
