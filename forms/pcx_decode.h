#pragma once
// The picture decoder's pieces, shared by the plain decoder (pcx_decode.cpp)
// and the vector one (pcx_vector.cpp): the marks of a read's run bytes, the
// runs listed from them, and the literal copies and run fills both use.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pcx.h"

namespace dvx::pcx {

// Decoding works on 64-byte blocks of the data: one mask of the bytes
// above the run mark per block tells every run apart from the literals
// around it, so that stretches of literals are copied whole and no byte
// needs a branch of its own.
constexpr size_t kBlock = PcxReaderState::kBlock;
constexpr size_t kOvershoot = 64;  // how far past its bytes a copy or fill may write
// The most one read's data decodes to (at most 63 bytes a data byte), with
// the overshoot after it.
constexpr size_t kReadOutput = 63 * PcxReaderState::kReadSize + kOvershoot;

// Bit i set when in[i] (i < 64) is above the run mark.
inline uint64_t HighBytes(const uint8_t* in) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  // Bytes compare as signed: with their top bit flipped, above the run
  // mark is above 0x40.
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i mark = _mm_set1_epi8(static_cast<char>(kPcxRunMark ^ 0x80));
  for (size_t i = 0; i < kBlock; i += 16) {
    __m128i x = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), flip);
    bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(x, mark)))} << i;
  }
#else
  for (size_t i = 0; i < kBlock; ++i) bits |= uint64_t{in[i] > kPcxRunMark} << i;
#endif
  return bits;
}

// Bit i set when in[i] (i < 64) is a count of one, 0xC1.
inline uint64_t OneByteRuns(const uint8_t* in) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi8(static_cast<char>(kPcxRunMark + 1));
  for (size_t i = 0; i < kBlock; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, one)))} << i;
  }
#else
  for (size_t i = 0; i < kBlock; ++i) bits |= uint64_t{in[i] == kPcxRunMark + 1} << i;
#endif
  return bits;
}

constexpr size_t kBlocksPerRead = PcxReaderState::kReadSize / kBlock;

// The marks of a read's bytes, a word per 64-byte block: bit i of high[b]
// is set when byte 64b + i is above the run mark, of ones[b] when it is a
// count of one.
struct ReadMarks {
  std::array<uint64_t, kBlocksPerRead> high, ones;
};

// Marks the `n` (1..512) bytes at `in`, whole blocks (`in` has room for them).
inline void FindMarks(const uint8_t* in, size_t n, ReadMarks& marks) {
  for (size_t block = 0; block < n; block += kBlock) {
    marks.high[block / kBlock] = HighBytes(in + block);
    marks.ones[block / kBlock] = OneByteRuns(in + block);
  }
}

// Which of a block's high bytes are run counts; `valueFirst` says byte 0
// is the value of a count before the block. A row of high bytes starts a
// token (the byte before it is a literal or a value), so its first, third,
// ... bytes are counts and the others their values.
inline uint64_t RunCounts(uint64_t high, bool valueFirst) {
  constexpr uint64_t kEven = 0x5555555555555555ull;
  high &= ~uint64_t{valueFirst};
  uint64_t starts = high & ~(high << 1);
  // Adding a row's start bit clears the row: what clears is in rows that start at an even bit.
  uint64_t inEvenRows = high & ~(high + (starts & kEven));
  return (inEvenRows & kEven) | (high & ~inEvenRows & ~kEven);
}

// Copies `count` literals; may read and write up to 8 bytes beyond them.
inline uint8_t* CopyLiterals(uint8_t* out, const uint8_t* in, size_t count) {
  std::memcpy(out, in, 8);
  if (count > 8) {
    std::memcpy(out + 8, in + 8, 8);
    if (count > 16) std::memcpy(out + 16, in + 16, count - 16);
  }
  return out + count;
}

// `count` (1..63) copies of `value`; writes 16 bytes, or 64 for a run
// longer than 16: most runs are short.
inline uint8_t* FillRun(uint8_t* out, uint8_t value, uint32_t count) {
  uint64_t pattern = 0x0101010101010101ull * value;
  std::memcpy(out, &pattern, 8);
  std::memcpy(out + 8, &pattern, 8);
  if (count > 16)
    for (uint32_t i = 16; i < 64; i += 8) std::memcpy(out + i, &pattern, 8);
  return out + count;
}

#if defined(__SSE2__)
// The indexes of the set bits of each byte value, from the lowest, one a
// byte and again one a 16-bit word, and how many there are.
struct BitLists {
  uint64_t indexes[256];
  alignas(16) uint16_t wideIndexes[256][8];
  uint8_t count[256];
};
constexpr BitLists MakeBitLists() {
  BitLists lists{};
  for (int value = 0; value < 256; ++value) {
    int n = 0;
    for (int bit = 0; bit < 8; ++bit)
      if ((value >> bit) & 1) {
        lists.indexes[value] |= uint64_t(bit) << (8 * n);
        lists.wideIndexes[value][n++] = static_cast<uint16_t>(bit);
      }
    lists.count[value] = static_cast<uint8_t>(n);
  }
  return lists;
}
inline constexpr BitLists kBitLists = MakeBitLists();
#endif

// Appends `base` plus the index of each set bit of `bits` to `to`, which has
// room for 8 more than that; returns how many.
inline size_t ListBits(uint64_t bits, uint16_t base, uint16_t* to) {
  size_t n = 0;
#if defined(__SSE2__)
  // Eight indexes at a time from the table, without a branch per bit.
  __m128i offset = _mm_set1_epi16(static_cast<int16_t>(base));
  for (int i = 0; i < 64; i += 8) {
    unsigned byte = (bits >> i) & 0xFF;
    __m128i indexes = _mm_load_si128(reinterpret_cast<const __m128i*>(kBitLists.wideIndexes[byte]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n), _mm_add_epi16(indexes, offset));
    offset = _mm_add_epi16(offset, _mm_set1_epi16(8));
    n += kBitLists.count[byte];
  }
#else
  for (; bits != 0; bits &= bits - 1) to[n++] = static_cast<uint16_t>(base + std::countr_zero(bits));
#endif
  return n;
}

// A read's data sorted for decoding: where its runs start, the bytes that
// are not run counts as a bitmap (bit i of byte i / 8), and the stretch of it
// still to copy.
struct ReadTokens {
  // A read holds at most 256 runs; ListBits writes up to 8 past the last.
  std::array<uint16_t, PcxReaderState::kReadSize / 2 + 8> runs;
  std::array<uint64_t, PcxReaderState::kReadSize / kBlock + 1> notCounts{};  // one word to read past the end
  size_t runCount = 0;
  size_t from = 0, end = 0;  // the literals still to copy run from `from` to `end`
};

// Starts decoding the `n` (1..512) data bytes at `in`: finishes a run left
// by the read before (`pending`: its count, 0 when none) and lists the runs,
// all of them or (`longOnly`) those longer than one byte. A run count that
// is the read's last byte is taken off the list into `pending`, so that its
// value comes with the next read.
inline uint8_t* ListRuns(const uint8_t* in, size_t n, uint8_t* out, uint32_t& pending, bool longOnly,
                         const ReadMarks& marks, ReadTokens& t) {
  t.end = n;
  bool valueFirst = false;
  if (pending != 0) {
    out = FillRun(out, in[0], pending);
    pending = 0;
    t.from = 1;
    valueFirst = true;
  }
  for (size_t block = 0; block < n; block += kBlock) {
    size_t size = std::min(kBlock, n - block);
    uint64_t high = marks.high[block / kBlock];
    if (size < kBlock) high &= (uint64_t{1} << size) - 1;
    uint64_t counts = RunCounts(high, valueFirst);
    valueFirst = (counts >> (kBlock - 1)) != 0;
    if (block + size == n && (counts >> (size - 1)) & 1) {
      counts &= ~(uint64_t{1} << (size - 1));
      pending = in[n - 1] - kPcxRunMark;
      t.end = n - 1;
    }
    t.notCounts[block / kBlock] = ~counts;
    uint64_t listed = longOnly ? counts & ~marks.ones[block / kBlock] : counts;
    t.runCount += ListBits(listed, static_cast<uint16_t>(block), t.runs.data() + t.runCount);
  }
  return out;
}

// Decodes the `n` (1..512) data bytes at `in` to `out` and returns the end
// of what they made. `pending` carries a run count whose value is the next
// read's first byte (0: none), so that a run may cross a read boundary.
// `in` has kBlock bytes after the last block start, `out` kReadOutput.
uint8_t* Expand(const uint8_t* in, size_t n, uint8_t* out, uint32_t& pending);

}  // namespace dvx::pcx
