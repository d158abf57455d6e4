#pragma once
// The hardware questions a program asks about the display, answered as the
// configured Adapter would answer them.
#include <cstdint>

#include "device_context.h"

namespace dvx {

// Display-adapter bits (DetectVideo's result).
namespace video {
inline constexpr int16_t Hercules = 1;
inline constexpr int16_t Cga = 2;
inline constexpr int16_t EgaMono = 4;
inline constexpr int16_t EgaColour = 8;
inline constexpr int16_t VgaMonoController = 16;
inline constexpr int16_t VgaColour = 32;
inline constexpr int16_t McgaMono = 64;
inline constexpr int16_t McgaOther = 128;
inline constexpr int16_t EgaSwitch67 = 256;
inline constexpr int16_t VgaAnalogMono = 512;
}  // namespace video

// The adapter bit set, found by the status-port, display-combination and EGA
// information tests; kept after the first call while it is not 0. VGA colour
// gives 32, EGA colour 8, EGA mono 4, CGA 2, Hercules 1, monochrome only 0.
int16_t DetectVideo(DeviceContext& ctx);

// 0 when no EGA BIOS answers, else 1..4 for 64, 128, 192 or 256 KB (the
// emulated EGA and VGA have 256 KB).
int16_t EgaMemorySize(DeviceContext& ctx);

struct VideoStateInfo {
  int16_t mode = 0;
  int16_t page = 0;
  uint16_t bufferSize = 0;  // the BIOS regen buffer size word
  int16_t rows = 0;         // text rows: the BIOS row count on EGA and later, else 25
  int16_t columns = 0;
};

VideoStateInfo VideoState(DeviceContext& ctx);

}  // namespace dvx
