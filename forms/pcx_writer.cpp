#include "forms/pcx_writer.h"

#include <algorithm>

namespace dvx {
namespace {

constexpr int kPlanes = 4;
constexpr int kLongestRun = 63;
constexpr uint16_t kResolutionDpi = 72;

// One plane line: runs of equal bytes become a count byte and the value; a
// lone byte stands for itself unless it would read as a count.
void EncodeLine(std::span<const uint8_t> line, std::vector<uint8_t>& out) {
  size_t i = 0;
  while (i < line.size()) {
    uint8_t value = line[i];
    size_t run = 1;
    while (i + run < line.size() && run < kLongestRun && line[i + run] == value) ++run;
    if (run > 1 || value >= kPcxRunMark) out.push_back(static_cast<uint8_t>(kPcxRunMark + run));
    out.push_back(value);
    i += run;
  }
}

}  // namespace

std::vector<uint8_t> EncodePcx(int width, int height, std::span<const uint8_t> indices,
                               const PcxPalette& palette) {
  if (width < 1 || width > 65535 || height < 1 || height > 65535) return {};
  if (indices.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return {};
  if (std::any_of(indices.begin(), indices.end(), [](uint8_t c) { return c > 15; })) return {};

  PcxHeader header;
  header.bitsPerPixel = 1;
  header.xmax = static_cast<uint16_t>(width - 1);
  header.ymax = static_cast<uint16_t>(height - 1);
  header.hres = kResolutionDpi;
  header.vres = kResolutionDpi;
  header.palette = palette;
  header.planes = kPlanes;
  // Readers expect an even number of bytes per plane line.
  header.bytesPerLine = static_cast<uint16_t>((width + 15) / 16 * 2);

  std::vector<uint8_t> out(kPcxHeaderSize);
  EncodePcxHeader(header, std::span<uint8_t, kPcxHeaderSize>(out.data(), kPcxHeaderSize));

  std::vector<uint8_t> line(header.bytesPerLine);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = indices.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int plane = 0; plane < kPlanes; ++plane) {
      std::fill(line.begin(), line.end(), uint8_t{0});
      for (int x = 0; x < width; ++x)
        if ((row[x] >> plane) & 1) line[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
      EncodeLine(line, out);
    }
  }
  return out;
}

}  // namespace dvx
