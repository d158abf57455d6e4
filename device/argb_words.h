#pragma once
// Display memory words (video_memory.h) as 32-bit pixels 0xFFRRGGBB, eight
// pixels a word, leftmost first: a plain path and one for processors with
// AVX2, chosen at run time, giving the same pixels.
#include <array>
#include <cstddef>
#include <cstdint>

namespace dvx {

// The pixel each colour index 0..15 shows.
using ArgbColours = std::array<uint32_t, 16>;

using WordsToArgbFunction = void (*)(const uint32_t* words, size_t count, const ArgbColours& colours,
                                     uint32_t* argb);

// `count` words into 8 x `count` pixels at `argb`.
void WordsToArgb(const uint32_t* words, size_t count, const ArgbColours& colours, uint32_t* argb);

// WordsToArgb for this processor with AVX2, or null where it (or the
// compiler) lacks it.
WordsToArgbFunction VectorWordsToArgb();

}  // namespace dvx
