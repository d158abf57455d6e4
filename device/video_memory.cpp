#include "device/video_memory.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dvx {

void InterleavePlanes(const uint8_t* planes, size_t stride, size_t count, uint32_t* words) {
  const uint8_t *p0 = planes, *p1 = planes + stride, *p2 = planes + 2 * stride, *p3 = planes + 3 * stride;
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen columns a step: bytes of planes 0 and 1 paired, of 2 and 3
  // paired, then the pairs paired.
  // A count past a multiple of 16 ends with a step that overlaps the one
  // before: the same bytes again, cheaper than one at a time.
  for (size_t step = 0; count >= 16 && step < count; step += 16) {
    i = std::min(step, count - 16);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + i));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p2 + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p3 + i));
    const __m128i abLow = _mm_unpacklo_epi8(a, b), abHigh = _mm_unpackhi_epi8(a, b);
    const __m128i cdLow = _mm_unpacklo_epi8(c, d), cdHigh = _mm_unpackhi_epi8(c, d);
    auto* out = reinterpret_cast<__m128i*>(words + i);
    _mm_storeu_si128(out, _mm_unpacklo_epi16(abLow, cdLow));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(abLow, cdLow));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(abHigh, cdHigh));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(abHigh, cdHigh));
    i = count;
  }
#endif
  for (; i < count; ++i)
    words[i] = p0[i] | uint32_t{p1[i]} << 8 | uint32_t{p2[i]} << 16 | uint32_t{p3[i]} << 24;
}

void SeparatePlanes(const uint32_t* words, size_t count, uint8_t* planes, size_t stride) {
  uint8_t *p0 = planes, *p1 = planes + stride, *p2 = planes + 2 * stride, *p3 = planes + 3 * stride;
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen columns a step: three rounds of pairing the bytes of two
  // vectors' halves gather each plane's eight bytes of a half (the words'
  // order unchanged), which the last step puts side by side.
  for (size_t step = 0; count >= 16 && step < count; step += 16) {
    i = std::min(step, count - 16);
    const auto* in = reinterpret_cast<const __m128i*>(words + i);
    __m128i v[4] = {_mm_loadu_si128(in), _mm_loadu_si128(in + 1), _mm_loadu_si128(in + 2),
                    _mm_loadu_si128(in + 3)};
    for (int round = 0; round < 3; ++round) {
      const __m128i t[4] = {_mm_unpacklo_epi8(v[0], v[1]), _mm_unpackhi_epi8(v[0], v[1]),
                            _mm_unpacklo_epi8(v[2], v[3]), _mm_unpackhi_epi8(v[2], v[3])};
      std::copy(t, t + 4, v);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p0 + i), _mm_unpacklo_epi64(v[0], v[2]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p1 + i), _mm_unpackhi_epi64(v[0], v[2]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p2 + i), _mm_unpacklo_epi64(v[1], v[3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p3 + i), _mm_unpackhi_epi64(v[1], v[3]));
    i = count;
  }
#endif
  for (; i < count; ++i) {
    const uint32_t w = words[i];
    p0[i] = static_cast<uint8_t>(w);
    p1[i] = static_cast<uint8_t>(w >> 8);
    p2[i] = static_cast<uint8_t>(w >> 16);
    p3[i] = static_cast<uint8_t>(w >> 24);
  }
}

void VideoMemory::ReadPlanes(uint32_t offset, size_t count, uint8_t* planes) const {
  SeparatePlanes(Words(offset), count, planes, count);
}

void StorePlaneRows(VideoMemory& memory, uint32_t offset, const uint8_t* lines, size_t rowBytes,
                    size_t rows) {
  uint32_t* words = memory.Words(offset);
  for (size_t row = 0; row < rows; ++row, words += rowBytes, lines += kPlaneCount * rowBytes)
    InterleavePlanes(lines, rowBytes, rowBytes, words);
}

void StorePlaneBytes(VideoMemory& memory, int plane, uint32_t offset, const uint8_t* bytes, size_t count) {
  const int shift = 8 * plane;
  const uint32_t keep = ~(0xFFu << shift);
  uint32_t* words = memory.Words(offset);
  for (size_t i = 0; i < count; ++i) words[i] = (words[i] & keep) | uint32_t{bytes[i]} << shift;
}

}  // namespace dvx
