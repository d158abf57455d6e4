#include "device/argb_words.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace dvx {
namespace {

// Pixel k of word i, one bit of each plane's lane at a time.
std::vector<uint32_t> PixelByPixel(const std::vector<uint32_t>& words, const ArgbColours& colours) {
  std::vector<uint32_t> argb;
  for (uint32_t word : words) {
    for (int k = 0; k < 8; ++k) {
      int index = 0;
      for (int p = 0; p < 4; ++p) index |= ((word >> (8 * p + 7 - k)) & 1) << p;
      argb.push_back(colours[static_cast<size_t>(index)]);
    }
  }
  return argb;
}

// Both paths (the vector one where the processor has AVX2), for every
// count around the vector path's steps of four words.
TEST(WordsToArgb, GivesEachPixelTheColourOfItsFourPlaneBits) {
  std::mt19937 random(25);
  ArgbColours colours;
  for (auto& c : colours) c = 0xFF000000u | (random() & 0xFFFFFF);
  std::vector<WordsToArgbFunction> paths = {WordsToArgb};
  if (WordsToArgbFunction wide = VectorWordsToArgb()) paths.push_back(wide);
  for (WordsToArgbFunction convert : paths) {
    for (size_t count = 0; count <= 13; ++count) {
      std::vector<uint32_t> words(count);
      for (auto& w : words) w = static_cast<uint32_t>(random());
      std::vector<uint32_t> argb(8 * count + 1, 0xDEADBEEF);
      convert(words.data(), count, colours, argb.data());
      EXPECT_EQ(argb.back(), 0xDEADBEEF) << "nothing past the pixels";
      argb.pop_back();
      EXPECT_EQ(argb, PixelByPixel(words, colours)) << count << " words, path " << (convert == WordsToArgb);
    }
  }
}

}  // namespace
}  // namespace dvx
