#include "device/argb_words.h"

#include <cstring>

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define DVX_ARGB_VECTOR_PATH 1
#endif

namespace dvx {
namespace {

// Pixels 2j and 2j + 1 of a word's eight: their two bits in every lane,
// gathered by the multiply into one byte, lane p's at bits 2p (the right
// pixel) and 2p + 1 (the left one); no other product reaches the top byte.
inline unsigned PairIndex(uint32_t word, int j) {
  return (((word >> (6 - 2 * j)) & 0x03030303u) * 0x01041040u) >> 24;
}

#if defined(DVX_ARGB_VECTOR_PATH)
// Four words, 32 pixels, a step: each plane's byte spread over its eight
// pixels' bytes and compared with the pixel's bit gives the pixel's colour
// index bit; the indexes pick each colour component from a 16-byte table.
__attribute__((target("avx2"))) void WordsToArgbWide(const uint32_t* words, size_t count,
                                                     const ArgbColours& colours, uint32_t* argb) {
  alignas(16) uint8_t red[16], green[16], blue[16];
  for (size_t i = 0; i < 16; ++i) {
    red[i] = static_cast<uint8_t>(colours[i] >> 16);
    green[i] = static_cast<uint8_t>(colours[i] >> 8);
    blue[i] = static_cast<uint8_t>(colours[i]);
  }
  const __m256i reds = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(red)));
  const __m256i greens = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(green)));
  const __m256i blues = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(blue)));
  const __m256i alpha = _mm256_set1_epi8(static_cast<char>(0xFF));
  const __m256i bits = _mm256_set1_epi64x(static_cast<int64_t>(0x0102040810204080ull));
  // Byte 8j + k of a half takes lane p of word j of the half (4j + p).
  __m256i spread[4];
  for (int p = 0; p < 4; ++p) {
    const auto w0 = static_cast<char>(p), w1 = static_cast<char>(4 + p), w2 = static_cast<char>(8 + p),
               w3 = static_cast<char>(12 + p);
    spread[p] = _mm256_setr_epi8(w0, w0, w0, w0, w0, w0, w0, w0, w1, w1, w1, w1, w1, w1, w1, w1, w2, w2, w2,
                                 w2, w2, w2, w2, w2, w3, w3, w3, w3, w3, w3, w3, w3);
  }
  size_t i = 0;
  for (; i + 4 <= count; i += 4, argb += 32) {
    const __m256i four =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i)));
    __m256i index = _mm256_setzero_si256();
    for (int p = 0; p < 4; ++p) {
      const __m256i lane = _mm256_and_si256(_mm256_shuffle_epi8(four, spread[p]), bits);
      const __m256i set = _mm256_cmpeq_epi8(lane, bits);
      index = _mm256_or_si256(index, _mm256_and_si256(set, _mm256_set1_epi8(static_cast<char>(1 << p))));
    }
    // The shuffles work within each 16-byte half: the low half holds words
    // i and i + 1, the high half words i + 2 and i + 3.
    const __m256i r = _mm256_shuffle_epi8(reds, index), g = _mm256_shuffle_epi8(greens, index);
    const __m256i b = _mm256_shuffle_epi8(blues, index);
    const __m256i bgLow = _mm256_unpacklo_epi8(b, g), bgHigh = _mm256_unpackhi_epi8(b, g);
    const __m256i raLow = _mm256_unpacklo_epi8(r, alpha), raHigh = _mm256_unpackhi_epi8(r, alpha);
    const __m256i p0 = _mm256_unpacklo_epi16(bgLow, raLow), p1 = _mm256_unpackhi_epi16(bgLow, raLow);
    const __m256i p2 = _mm256_unpacklo_epi16(bgHigh, raHigh), p3 = _mm256_unpackhi_epi16(bgHigh, raHigh);
    auto* out = reinterpret_cast<__m256i*>(argb);
    _mm256_storeu_si256(out, _mm256_permute2x128_si256(p0, p1, 0x20));
    _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
    _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
    _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
  }
  if (i < count) WordsToArgb(words + i, count - i, colours, argb);
}
#endif

}  // namespace

void WordsToArgb(const uint32_t* words, size_t count, const ArgbColours& colours, uint32_t* argb) {
  // Two pixels a look-up: the left one in the low half.
  uint64_t pairs[256];
  for (unsigned index = 0; index < 256; ++index) {
    unsigned left = 0, right = 0;
    for (unsigned p = 0; p < 4; ++p) {
      left |= ((index >> (2 * p + 1)) & 1) << p;
      right |= ((index >> (2 * p)) & 1) << p;
    }
    pairs[index] = colours[left] | uint64_t{colours[right]} << 32;
  }
  for (size_t i = 0; i < count; ++i, argb += 8) {
    for (int j = 0; j < 4; ++j) std::memcpy(argb + 2 * j, &pairs[PairIndex(words[i], j)], 8);
  }
}

WordsToArgbFunction VectorWordsToArgb() {
#if defined(DVX_ARGB_VECTOR_PATH)
  if (__builtin_cpu_supports("avx2")) return WordsToArgbWide;
#endif
  return nullptr;
}

}  // namespace dvx
