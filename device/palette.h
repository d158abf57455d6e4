#pragma once
// The 16 palette registers (display BIOS function 10h, subfunctions 00h and
// 07h) and the colour DAC of the VGA (subfunctions 10h and 15h). An adapter
// without the hardware ignores the set and answers 0.
#include <cstdint>

#include "device_context.h"

namespace dvx {

// Register 0..15; the value keeps its low 6 bits.
void SetPaletteRegister(DeviceContext& ctx, int16_t reg, int16_t value);
int16_t GetPaletteRegister(DeviceContext& ctx, int16_t reg);

// Register 0..255; components keep their low 6 bits (0..63). VGA only.
void SetDacRegister(DeviceContext& ctx, int16_t reg, int16_t red, int16_t green, int16_t blue);
DacColour GetDacRegister(DeviceContext& ctx, int16_t reg);

}  // namespace dvx
