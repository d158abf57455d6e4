/*
 * Applies the graphics registers to single bytes of the four video planes, with the arithmetic
 * left to ApplyWrite. Offsets are checked before a plane is touched.
 */
#include "device/planar.h"

namespace dvx {

bool WriteVideoByte(DeviceContext& ctx, uint32_t offset, uint8_t value) {
  Display& d = ctx.display;
  if (offset >= kPlaneBytes) return false;
  const GraphicsRegisters& r = d.registers;
  const RasterOp op = RasterOpOfFunction(r.function);
  for (int p = 0; p < kPlaneCount; ++p) {
    if (!(r.mapMask & (1 << p))) continue;
    uint8_t data = value;
    if (r.enableSetReset & (1 << p)) data = (r.setReset & (1 << p)) ? 0xFF : 0x00;
    uint8_t& byte = d.planes[static_cast<size_t>(p)][offset];
    byte = ApplyWrite(byte, data, op, r.bitMask);
  }
  // Advances once per accepted write, even if the masks left the planes unchanged.
  ++d.revision;
  return true;
}

uint8_t ReadVideoByte(DeviceContext& ctx, uint32_t offset) {
  const Display& d = ctx.display;
  if (offset >= kPlaneBytes) return 0;
  return d.planes[d.registers.readMap & 3u][offset];
}

}  // namespace dvx
