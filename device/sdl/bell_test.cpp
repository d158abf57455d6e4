#include "device/sdl/bell.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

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

// Where there is no sound device the sound library's complaints stay off
// the terminal: a bell that cannot ring is silent in every way.
TEST(Bell, SaysNothingOnTheTerminalWithoutASoundDevice) {
  testing::internal::CaptureStderr();
  {
    Bell bell;
    bell.Ring();
    bell.Ring();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("ALSA"), std::string::npos) << said;
}

}  // namespace
}  // namespace dvx
