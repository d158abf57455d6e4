#include "device/pointer.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

constexpr uint32_t kGrey = 0xFF808080;

TEST(Pointer, ArrowWithItsTipAtThePosition) {
  std::vector<uint32_t> frame(40 * 30, kGrey);
  DrawPointer(frame, 40, 30, 10, 5);
  auto at = [&](int x, int y) { return frame[static_cast<size_t>(y * 40 + x)]; };
  EXPECT_EQ(at(10, 5), 0xFF000000u);  // the tip: black edge
  EXPECT_EQ(at(11, 5), kGrey);        // nothing right of the tip
  EXPECT_EQ(at(9, 5), kGrey);
  EXPECT_EQ(at(11, 7), 0xFFFFFFFFu);  // white inside
  EXPECT_EQ(at(10, 4), kGrey);        // nothing above
  int changed = 0;
  for (uint32_t p : frame) changed += p != kGrey;
  EXPECT_GT(changed, 80);
  EXPECT_LT(changed, 12 * 19);
}

TEST(Pointer, ClippedAtTheFrameEdges) {
  std::vector<uint32_t> frame(8 * 8, kGrey);
  DrawPointer(frame, 8, 8, 5, 5);     // mostly off the bottom right
  DrawPointer(frame, 8, 8, -3, -10);  // mostly off the top left
  EXPECT_EQ(frame[5 * 8 + 5], 0xFF000000u);
  // The second arrow's rows 10 and 11 ("BWWWWWBBBBB", "BWWBWWB") from
  // column 3 on are the frame's top two rows.
  EXPECT_EQ(frame[0], 0xFFFFFFFFu);
  EXPECT_EQ(frame[3], 0xFF000000u);
  EXPECT_EQ(frame[8], 0xFF000000u);
  EXPECT_EQ(frame[9], 0xFFFFFFFFu);
  EXPECT_EQ(frame.size(), 64u);
}

}  // namespace
}  // namespace dvx
