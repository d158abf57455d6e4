/*
 * Applies the register rules to one interleaved word, so a write changes all selected planes in a
 * single step and then raises the display's revision.
 */
#include "device/planar.h"

namespace dvx {

bool WriteVideoByte(DeviceContext& ctx, uint32_t offset, uint8_t value) {
  Display& d = ctx.display;
  if (offset >= kPlaneBytes) return false;
  const GraphicsRegisters& r = d.registers;
  const uint32_t setReset = LaneMask(r.enableSetReset);
  // Lanes with set/reset enabled drop the value's byte and take the register's solid one.
  const uint32_t data = (RepeatInLanes(value) & ~setReset) | (LaneMask(r.setReset) & setReset);
  const uint32_t mask = RepeatInLanes(r.bitMask) & LaneMask(r.mapMask);
  d.memory.SetWord(offset, ApplyWrite(d.memory.Word(offset), data, RasterOpOfFunction(r.function), mask));
  ++d.revision;
  return true;
}

uint8_t ReadVideoByte(DeviceContext& ctx, uint32_t offset) {
  const Display& d = ctx.display;
  if (offset >= kPlaneBytes) return 0;
  return d.memory.PlaneByte(d.registers.readMap & 3, offset);
}

}  // namespace dvx
