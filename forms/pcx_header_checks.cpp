/*
 * Judges a decoded header by its fields alone, refusing it at the first failed test.
 */
#include "forms/pcx_header_checks.h"

#include "device/planar.h"

namespace dvx {

bool PcxHeaderIsUsable(const PcxHeader& h) {
  if (h.encoding != kPcxRunLength) return false;
  if (h.bitsPerPixel != 1 && !(h.bitsPerPixel == 8 && h.planes == 1)) return false;
  if (h.planes < 1 || h.planes > kPlaneCount) return false;
  if (h.Width() < 1) return false;
  // Compared in bits: 641 one-bit pixels need 81 bytes, as 80 hold only 640.
  return int64_t{h.bytesPerLine} * 8 >= int64_t{h.Width()} * h.bitsPerPixel;
}

}  // namespace dvx
