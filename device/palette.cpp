/*
 * Reads and writes the colour registers kept in Display, after checking the adapter and the
 * register number. The setters cut values to six bits and advance the revision; the getters change
 * nothing. The palette registers exist on three adapters, the DAC only on VgaColour.
 */
#include "device/palette.h"

namespace dvx {
namespace {

bool HasPaletteRegisters(Adapter adapter) {
  return adapter == Adapter::VgaColour || adapter == Adapter::EgaColour || adapter == Adapter::EgaMono;
}

}  // namespace

void SetPaletteRegister(DeviceContext& ctx, int16_t reg, int16_t value) {
  Display& d = ctx.display;
  // The range check must precede the cast to size_t, which would turn a negative register into a
  // huge index.
  if (!HasPaletteRegisters(d.adapter) || reg < 0 || reg > 15) return;
  // For example, 0x7F is stored as 0x3F.
  d.palette[static_cast<size_t>(reg)] = static_cast<uint8_t>(value & 0x3F);
  ++d.revision;
}

int16_t GetPaletteRegister(DeviceContext& ctx, int16_t reg) {
  const Display& d = ctx.display;
  if (!HasPaletteRegisters(d.adapter) || reg < 0 || reg > 15) return 0;
  return d.palette[static_cast<size_t>(reg)];
}

void SetDacRegister(DeviceContext& ctx, int16_t reg, int16_t red, int16_t green, int16_t blue) {
  Display& d = ctx.display;
  if (d.adapter != Adapter::VgaColour || reg < 0 || reg > 255) return;
  d.dac[static_cast<size_t>(reg)] = {static_cast<uint8_t>(red & 0x3F), static_cast<uint8_t>(green & 0x3F),
                                     static_cast<uint8_t>(blue & 0x3F)};
  ++d.revision;
}

DacColour GetDacRegister(DeviceContext& ctx, int16_t reg) {
  const Display& d = ctx.display;
  if (d.adapter != Adapter::VgaColour || reg < 0 || reg > 255) return {};
  return d.dac[static_cast<size_t>(reg)];
}

}  // namespace dvx
