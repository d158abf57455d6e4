#include "device/sdl/frame_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace dvx {
namespace {

std::vector<uint32_t> Numbered(int width, int height) {
  std::vector<uint32_t> screen(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint32_t>(i);
  return screen;
}

// A band drawn alone gives exactly the window rows a whole frame gives, for
// the 480-line screen at twice its size and the 350-line one stretched to 4:3.
TEST(FrameScaler, ABandMatchesTheSameRowsOfAWholeFrame) {
  for (int height : {480, 350}) {
    const PictureArea area{8, 4, 1280, 960};
    const int pitch = 1296, rows = 968;
    const std::vector<uint32_t> screen = Numbered(640, height);
    std::vector<uint32_t> whole(static_cast<size_t>(pitch) * rows, 0xDEAD);
    ScaleBand(screen, 640, height, area, {area.y, area.y + area.height}, whole.data(), pitch);
    std::vector<uint32_t> part(whole.size(), 0xDEAD);
    const RowBand band = WindowRowsOf(area, height, 100, 102);
    ScaleBand(screen, 640, height, area, band, part.data(), pitch);
    ASSERT_LT(band.first, band.end);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const size_t i = static_cast<size_t>(y) * pitch + x;
        const bool inBand = y >= band.first && y < band.end;
        ASSERT_EQ(part[i], inBand ? whole[i] : 0xDEAD) << "height " << height << " at " << x << "," << y;
      }
    }
    // The band shows screen rows 100 to 102 and no others.
    EXPECT_EQ(part[static_cast<size_t>(band.first) * pitch + 8] / 640, 100u);
    EXPECT_EQ(part[static_cast<size_t>(band.end - 1) * pitch + 8] / 640, 102u);
  }
}

TEST(FrameScaler, TwiceTheSizeDoublesEveryPixel) {
  const std::vector<uint32_t> screen = Numbered(640, 480);
  const PictureArea area{0, 0, 1280, 960};
  std::vector<uint32_t> window(1280u * 960u);
  ScaleBand(screen, 640, 480, area, {0, 960}, window.data(), 1280);
  for (int y : {0, 1, 2, 3, 958, 959})
    for (int x : {0, 1, 2, 3, 1278, 1279})
      EXPECT_EQ(window[static_cast<size_t>(y) * 1280 + x], screen[static_cast<size_t>(y / 2) * 640 + x / 2]);
}

}  // namespace
}  // namespace dvx
