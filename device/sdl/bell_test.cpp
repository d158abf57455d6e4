#include "device/sdl/bell.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

// An eighth of a second of an 800 Hz square wave: the level flips every
// half period and never clips.
TEST(BellTone, IsAShortSquareWave) {
  const std::vector<int16_t> tone = BellTone(22050);
  ASSERT_EQ(tone.size(), 2646u);
  EXPECT_GT(tone[0], 0);
  EXPECT_EQ(tone[12], tone[0]);
  EXPECT_EQ(tone[13], -tone[0]);
  EXPECT_EQ(tone[26], tone[0]);
}

}  // namespace
}  // namespace dvx
