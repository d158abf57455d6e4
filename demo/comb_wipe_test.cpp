#include "demo/comb_wipe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device/display_test_support.h"
#include "device/mouse.h"

namespace dvx {
namespace test {
namespace {

constexpr uint32_t kSecondPage = 0x8000;  // A800h in the planes
constexpr int kRows = 350;

// A backend that looks at the screen each time a frame is presented.
class FrameWatcher : public Backend {
 public:
  void PresentFrame(DeviceContext& ctx, int perSecond) override {
    EXPECT_EQ(perSecond, kCombWipeSteps);
    frames.push_back(ctx.display.memory);
  }
  std::vector<VideoMemory> frames;
};

uint8_t Pattern(int plane, int row, int col) {
  return static_cast<uint8_t>(plane * 61 + row * 7 + col * 3 + 1);
}

class CombWipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx.backend = watcher;
    for (int p = 0; p < kPlaneCount; ++p)
      for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kRowBytes; ++col)
          ctx.display.memory.SetPlaneByte(p, kSecondPage + static_cast<uint32_t>(row * kRowBytes + col),
                                          Pattern(p, row, col));
  }
  GraphicsContext ctx{video_mode::Ega};
  std::shared_ptr<FrameWatcher> watcher = std::make_shared<FrameWatcher>();
};

TEST_F(CombWipeTest, EvenRowsComeFromTheRightAndOddRowsFromTheLeftOneColumnAFrame) {
  int16_t present = 0;
  ctx.mouse.attached = true;
  MouseReset(ctx, present);
  MouseShow(ctx);
  CombWipe(ctx);
  EXPECT_EQ(ctx.mouse.hideLevel, 0) << "the pointer shows again";
  ASSERT_EQ(watcher->frames.size(), static_cast<size_t>(kCombWipeSteps));

  // After frame n (1-based) the n leftmost columns of an even row show at
  // the right end and the n rightmost of an odd row at the left end; the
  // rest of the screen is still black.
  for (int n : {1, 2, 40, 79}) {
    const VideoMemory& memory = watcher->frames[static_cast<size_t>(n - 1)];
    for (int p = 0; p < kPlaneCount; ++p) {
      for (int row : {0, 1, 2, 347, 348, 349}) {
        for (int col = 0; col < kRowBytes; ++col) {
          const uint8_t shown = memory.PlaneByte(p, static_cast<uint32_t>(row * kRowBytes + col));
          uint8_t expected = 0;
          if (row % 2 == 0 && col >= kRowBytes - n) expected = Pattern(p, row, col - (kRowBytes - n));
          if (row % 2 == 1 && col < n) expected = Pattern(p, row, col + kRowBytes - n);
          ASSERT_EQ(shown, expected) << "frame " << n << " plane " << p << " row " << row << " col " << col;
        }
      }
    }
  }
  // At the end the whole picture is in place.
  for (int p = 0; p < kPlaneCount; ++p)
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kRowBytes; ++col)
        ASSERT_EQ(ctx.display.memory.PlaneByte(p, static_cast<uint32_t>(row * kRowBytes + col)),
                  Pattern(p, row, col))
            << "plane " << p << " row " << row << " col " << col;
}

}  // namespace
}  // namespace test
}  // namespace dvx
