#pragma once
// PNG files: saving a frame through its palette, and reading a picture.
// Failures come back as false with a message; nothing is thrown.
#include <cstdint>
#include <string>
#include <vector>

#include "device_context.h"
#include "display.h"
#include "frame.h"

namespace dvx {

// Writes the frame as an 8-bit palette PNG of its 16 colours, so that its
// colour indices survive a round trip; through ReplaceFile, so a failed
// write leaves no truncated file.
bool WritePng(const std::string& path, const IndexedFrame& frame, std::string& error);

// The visible screen (CaptureFrame) written as PNG.
bool SaveScreenPng(const DeviceContext& ctx, const std::string& path, std::string& error);

// A PNG read whole. rgb always holds the pixels; a palette image also keeps
// its palette and each pixel's index into it. Transparent and translucent
// pixels are blended over the background ReadPng is given (black unless
// another is).
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> rgb;
  std::vector<Rgb> palette;      // empty unless the file has a palette
  std::vector<uint8_t> indices;  // width x height when palette is not empty
};

// A picture wider than largestWidth or higher than largestHeight (its header
// says so; the largest screen unless given) is not decoded: false, with only
// width and height set, so a small file cannot cost the memory of a huge
// picture. Only a regular file within the input limit is read (whole_file.h).
bool ReadPng(const std::string& path, PngImage& image, std::string& error, int largestWidth = kScreenWidthPx,
             int largestHeight = kLargestScreenHeightPx, Rgb background = {});

}  // namespace dvx
