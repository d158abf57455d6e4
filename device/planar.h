#pragma once
// The planar memory rules in one place: how a byte written in write mode 0
// reaches the four planes through the map mask, set/reset, the raster
// operation and the bit mask, as the EGA/VGA graphics controller does it,
// worked on the interleaved words (video_memory.h): the map mask selects
// lanes, the bit mask repeats in each lane, set/reset picks lane values.
// The drawing services use the same rules with their own values; the
// picture decoder writes through the registers with WriteVideoByte.
#include <cstdint>

#include "device_context.h"

namespace dvx {

enum class RasterOp : uint8_t { Replace = 0, And = 1, Or = 2, Xor = 3 };

// The operation of a colour-op word's high byte (bits 3 and 4 of it), or of
// the data rotate register.
constexpr RasterOp RasterOpOfFunction(uint8_t function) { return static_cast<RasterOp>((function >> 3) & 3); }

// The four plane bytes of a word after a write: the data combined with the
// old word (the latches) by the operation, then only the bits of the mask
// taken. The mask holds the bit mask in every lane the map mask enables.
constexpr uint32_t ApplyWrite(uint32_t old, uint32_t data, RasterOp op, uint32_t mask) {
  uint32_t result = data;
  switch (op) {
    case RasterOp::Replace:
      break;
    case RasterOp::And:
      result = old & data;
      break;
    case RasterOp::Or:
      result = old | data;
      break;
    case RasterOp::Xor:
      result = old ^ data;
      break;
  }
  return (result & mask) | (old & ~mask);
}

// Writes value at byte offset 0..FFFFh of the planes through the current
// registers: each plane of the map mask takes the value (or its set/reset
// colour bit where enabled), combined by the function register's operation,
// under the bit mask. An offset past the end of video memory writes nothing
// and returns false.
bool WriteVideoByte(DeviceContext& ctx, uint32_t offset, uint8_t value);

// The byte at an offset of the plane the read map selects (0 past the end).
uint8_t ReadVideoByte(DeviceContext& ctx, uint32_t offset);

}  // namespace dvx
