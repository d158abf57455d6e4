/*
 * Turns the current video mode into bits per pixel and planes, and from these the size of a save
 * buffer for a screen rectangle.
 */
#include "forms/image_buffer_size.h"

#include "device/adapter.h"

namespace dvx {
namespace {

// Division in C++ cuts towards zero; this goes one lower when the signs differ and something
// remains, so -1 / 8 gives -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int32_t ImageBufferSize(FormsContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  int bits = 1, planes = 1;
  switch (VideoState(ctx).mode) {
    case 4:
      bits = 2;
      break;
    case 13:
    case 14:
    case 18:
      planes = 4;
      break;
    case 15:
      planes = 2;
      break;
    case 16:
      planes = EgaMemorySize(ctx) <= 1 ? 2 : 4;
      break;
    case 19:
      bits = 8;
      break;
    default:
      break;
  }
  const int64_t rowBytes = FloorDiv((int64_t{x2} - x1 + 1) * bits + 7, 8);
  return static_cast<int32_t>(rowBytes * planes * (int64_t{y2} - y1 + 1) + 4);
}

}  // namespace dvx
