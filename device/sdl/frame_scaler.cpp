#include "device/sdl/frame_scaler.h"

#include <algorithm>

namespace dvx {
namespace {

// The screen row (or column) under the centre of window row `i` of a span
// of `span` window pixels showing `count` screen pixels.
int SourceOf(int i, int span, int count) {
  return std::min(count - 1, static_cast<int>((2 * static_cast<int64_t>(i) + 1) * count / (2 * span)));
}

}  // namespace

RowBand WindowRowsOf(const PictureArea& area, int screenHeight, int screenFirst, int screenLast) {
  RowBand band{area.height, 0};
  // The window rows whose centres fall on the screen rows of the band.
  for (int i = 0; i < area.height; ++i) {
    const int source = SourceOf(i, area.height, screenHeight);
    if (source < screenFirst || source > screenLast) continue;
    band.first = std::min(band.first, i);
    band.end = i + 1;
  }
  if (band.end == 0) return {};
  return {area.y + band.first, area.y + band.end};
}

void ScaleBand(const std::vector<uint32_t>& screen, int width, int height, const PictureArea& area,
               RowBand band, uint32_t* window, int pitch) {
  if (width <= 0 || height <= 0 || area.width <= 0 || area.height <= 0) return;
  std::vector<int> columns(static_cast<size_t>(area.width));
  for (int x = 0; x < area.width; ++x) columns[static_cast<size_t>(x)] = SourceOf(x, area.width, width);
  for (int y = band.first; y < band.end; ++y) {
    const uint32_t* from =
        screen.data() + static_cast<size_t>(SourceOf(y - area.y, area.height, height)) * width;
    uint32_t* to = window + static_cast<size_t>(y) * pitch + area.x;
    for (int x = 0; x < area.width; ++x) to[x] = from[columns[static_cast<size_t>(x)]];
  }
}

}  // namespace dvx
