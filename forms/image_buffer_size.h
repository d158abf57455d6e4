#pragma once
// image_buffer_size: the sizes of screen-rectangle save buffers in the
// current video mode.
#include <cstdint>

#include "forms_context.h"

namespace dvx {

// Bytes a save buffer needs for the rectangle (x1, y1)-(x2, y2), inclusive:
// floor(((x2 - x1 + 1)·b + 7) / 8)·p·(y2 - y1 + 1) + 4, with the bits per
// pixel b and planes p of the BIOS mode that VideoState reports.
int32_t ImageBufferSize(FormsContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

}  // namespace dvx
