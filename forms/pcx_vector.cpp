#include "forms/pcx_vector.h"

#include "forms/pcx_decode.h"

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#include <tmmintrin.h>

#define DVX_PCX_VECTOR_PATHS 1
#endif

namespace dvx::pcx {
namespace {

#if defined(DVX_PCX_VECTOR_PATHS)
// The decoder below is for processors with AVX2 and BMI2 (x86 since about
// 2013). Its output stays in stores of up to sixteen bytes: wider ones, at
// random offsets, cross cache lines and made it slower.

// FindMarks, 32 bytes a step.
__attribute__((target("avx2"))) void FindMarksWide(const uint8_t* in, size_t n, ReadMarks& marks) {
  const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i mark = _mm256_set1_epi8(static_cast<char>(kPcxRunMark ^ 0x80));
  const __m256i one = _mm256_set1_epi8(static_cast<char>(kPcxRunMark + 1));
  for (size_t block = 0; block < n; block += kBlock) {
    uint64_t high = 0, ones = 0;
    for (size_t i = 0; i < kBlock; i += 32) {
      __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + block + i));
      high |= uint64_t{static_cast<uint32_t>(
                  _mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_xor_si256(x, flip), mark)))}
              << i;
      ones |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, one)))} << i;
    }
    marks.high[block / kBlock] = high;
    marks.ones[block / kBlock] = ones;
  }
}

// Copies the bytes of in[at, at + count) (count 0..8) that are not counts,
// one eight-byte store.
__attribute__((target("ssse3,bmi2"))) inline uint8_t* CompactEight(uint8_t* out, const uint8_t* in,
                                                                   const uint8_t* keptBits, size_t at,
                                                                   unsigned count) {
  uint16_t word;
  std::memcpy(&word, keptBits + at / 8, 2);
  unsigned keep = _bzhi_u32(unsigned{word} >> (at % 8), count);
  __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + at));
  __m128i order = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kBitLists.indexes[keep]));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bytes, order));
  return out + kBitLists.count[keep];
}

// Copies in[from, to) without its count bytes: a one-byte run is its value
// alone, so stretches of those and literals decode eight bytes a step,
// whatever their mix. May write 8 bytes past what it makes.
__attribute__((target("ssse3,bmi2"))) inline uint8_t* CopyDroppingCounts(uint8_t* out, const uint8_t* in,
                                                                         const uint8_t* keptBits, size_t from,
                                                                         size_t to) {
  // Whole steps while more than eight bytes are left, then one for the
  // rest (none for an empty stretch): without a branch for most stretches,
  // which are short.
  size_t at = from;
  for (; to - at > 8; at += 8) out = CompactEight(out, in, keptBits, at, 8);
  return CompactEight(out, in, keptBits, at, static_cast<unsigned>(to - at));
}

// Expand for processors with AVX2 and BMI2: only runs longer than one byte are
// filled one by one; the data between them is copied by CopyDroppingCounts.
__attribute__((target("ssse3,bmi2"))) uint8_t* ExpandCompacting(const uint8_t* in, size_t n, uint8_t* out,
                                                                uint32_t& pending) {
  ReadMarks marks;
  FindMarksWide(in, n, marks);
  ReadTokens t;
  out = ListRuns(in, n, out, pending, true, marks, t);
  const auto* keptBits = reinterpret_cast<const uint8_t*>(t.notCounts.data());
  size_t from = t.from;
  for (size_t k = 0; k < t.runCount; ++k) {
    size_t at = t.runs[k];
    // Runs often follow one another (a line of one colour is two of them).
    if (at != from) out = CopyDroppingCounts(out, in, keptBits, from, at);
    out = FillRun(out, in[at + 1], in[at] - kPcxRunMark);
    from = at + 2;
  }
  return CopyDroppingCounts(out, in, keptBits, from, t.end);
}

#endif

}  // namespace

ExpandFunction VectorExpand() {
#if defined(DVX_PCX_VECTOR_PATHS)
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2")) return ExpandCompacting;
#endif
  return nullptr;
}

}  // namespace dvx::pcx
