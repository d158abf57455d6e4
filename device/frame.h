#pragma once
// The visible screen as pixels: the one place where colour indices become
// colours. Both backends and PNG saving go through it.
//
// Colours: on a VGA the palette register selects a DAC register whose 6-bit
// components are scaled to 8 bits; the other adapters show the palette value
// as an EGA colour rgbRGB (primary bits 2/3 of full scale, secondary 1/3).
#include <array>
#include <cstdint>
#include <vector>

#include "device_context.h"

namespace dvx {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// A screen as colour indices 0..15 and the colours they show.
struct IndexedFrame {
  int width = 0;
  int height = 0;
  std::array<Rgb, 16> colours{};
  std::vector<uint8_t> pixels;  // width x height, row by row
};

// The colour each of the 16 indices shows now.
std::array<Rgb, 16> CurrentColours(const DeviceContext& ctx);

// The visible page of the graphics mode (640 x 350 or 640 x 480), or in
// text mode the text screen drawn with the mode's font (640 x 25·h). In a
// graphics mode only rows first..last are converted and the rest of the
// frame keeps what it held (it is sized and coloured whole); text mode
// converts it all.
void CaptureFrame(const DeviceContext& ctx, IndexedFrame& frame, int first = 0, int last = 1 << 30);

// The frame as 32-bit pixels 0xFFRRGGBB (ARGB8888), width x height.
void FrameToArgb(const IndexedFrame& frame, std::vector<uint32_t>& argb);

// The visible screen as FrameToArgb of CaptureFrame gives it, in `argb`
// (sized width x height, the frame's size). In a graphics mode only rows
// first..last are converted, straight from the display memory, and the rest
// of a frame of the same size keeps what it held; text mode converts it all.
struct ArgbFrame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
void ScreenToArgb(const DeviceContext& ctx, int first, int last, ArgbFrame& argb);

}  // namespace dvx
