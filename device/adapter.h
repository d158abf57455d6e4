#pragma once
// The hardware questions a program asks about the display, answered as the
// configured Adapter would answer them.
#include <cstdint>

#include "device/device_context.h"

namespace dvx {

// Display-adapter bits (DetectVideo's result).
enum VideoBits : int16_t {
  kVideoHercules = 1,
  kVideoCga = 2,
  kVideoEgaMono = 4,
  kVideoEgaColour = 8,
  kVideoVgaMonoController = 16,
  kVideoVgaColour = 32,
  kVideoMcgaMono = 64,
  kVideoMcgaOther = 128,
  kVideoEgaSwitch67 = 256,
  kVideoVgaAnalogMono = 512,
};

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
