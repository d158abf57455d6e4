/*
 * Checks ImageBufferSize against sizes worked out by hand for several modes, and against the
 * length of the buffer that CaptureImage really fills.
 */
#include "forms/image_buffer_size.h"

#include <gtest/gtest.h>

#include "device/screen_copy.h"
#include "device/video_mode.h"

namespace dvx {
namespace {

TEST(ImageBufferSize, FollowsTheModesBitsAndPlanes) {
  struct Case {
    Adapter adapter;
    int16_t mode;
    int16_t x1, y1, x2, y2;
    int32_t bytes;
  } cases[] = {
      {Adapter::VgaColour, video_mode::Vga, 0, 0, 639, 479, 80 * 4 * 480 + 4},  // 153,604
      {Adapter::VgaColour, video_mode::Vga, 3, 2, 15, 7, 2 * 4 * 6 + 4},        // 13 pixels take 2 bytes
      {Adapter::EgaColour, video_mode::Ega, 10, 10, 17, 10, 1 * 4 * 1 + 4},     // 256 KB EGA: 4 planes
      {Adapter::VgaColour, video_mode::Ega, 0, 0, 8, 1, 2 * 4 * 2 + 4},
      {Adapter::VgaColour, video_mode::Text, 0, 0, 7, 0, 1 * 1 * 1 + 4},  // any other mode: 1 plane
  };
  for (const auto& c : cases) {
    // A new context for each case keeps the mode and adapter of the one before out of the result.
    FormsContext ctx;
    SelectAdapter(ctx, c.adapter);
    ASSERT_TRUE(SetVideoMode(ctx, c.mode));
    EXPECT_EQ(ImageBufferSize(ctx, c.x1, c.y1, c.x2, c.y2), c.bytes) << c.mode;
  }
}

TEST(ImageBufferSize, MatchesWhatCaptureImageStores) {
  FormsContext ctx;
  SetVideoMode(ctx, video_mode::Vga);
  std::vector<uint8_t> image;
  // 101 to 130 is 30 pixels, or 4 bytes, on 13 lines and 4 planes: 4 * 4 * 13 + 4 = 212 bytes by
  // the formula.
  CaptureImage(ctx, 101, 40, 130, 52, image);
  EXPECT_EQ(static_cast<int32_t>(image.size()), ImageBufferSize(ctx, 101, 40, 130, 52));
}

}  // namespace
}  // namespace dvx
