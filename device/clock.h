#pragma once
// The BIOS timer tick count that every timing decision of the engine reads
// (cursor blink, double clicks, focus blink): about 18.2 ticks a second,
// compared by plain subtraction.
#include <cstdint>

namespace dvx {

struct DeviceContext;

// The 18.2 Hz rate: the PC timer's 1193182 Hz divided by 65536.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

struct Clock {
  // The virtual clock of a backend without a real one (the default backend
  // and the headless backend); a real clock keeps its last reading here.
  uint32_t ticks = 0;
};

// The tick count now.
uint32_t Ticks(DeviceContext& ctx);

}  // namespace dvx
