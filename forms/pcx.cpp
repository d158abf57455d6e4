#include "forms/pcx.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#include <tmmintrin.h>
#endif

#include "device/display.h"
#include "device/draw.h"
#include "device/files.h"
#include "device/planar.h"
#include "forms/forms_context.h"

namespace dvx {
namespace {

constexpr size_t kPcxPaletteSize = 768;  // an 8-bit picture's palette, at the member's end

// The checks a header must pass before anything is decoded from it: beyond
// these, decoding needs nothing of the header to stay inside its buffers.
bool HeaderIsUsable(const PcxHeader& h) {
  if (h.encoding != kPcxRunLength) return false;
  if (h.bitsPerPixel != 1 && !(h.bitsPerPixel == 8 && h.planes == 1)) return false;
  if (h.planes < 1 || h.planes > kPlaneCount) return false;
  if (h.Width() < 1) return false;
  return int64_t{h.bytesPerLine} * 8 >= int64_t{h.Width()} * h.bitsPerPixel;
}

// Reads up to `count` bytes of the picture's data into `to`; returns how many
// arrived (fewer at the end of the member, 0 after a read error).
size_t ReadData(FormsContext& ctx, uint8_t* to, size_t count) {
  PcxReaderState& r = ctx.pcxReader;
  size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), r.dataLeft));
  if (want == 0) return 0;
  size_t got = ReadBlockPart(ctx, r.handle, to, want);
  r.dataLeft = got == want ? r.dataLeft - static_cast<int64_t>(got) : 0;
  return got;
}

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
constexpr BitLists kBitLists = MakeBitLists();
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
uint8_t* Expand(const uint8_t* in, size_t n, uint8_t* out, uint32_t& pending) {
  ReadMarks marks;
  FindMarks(in, n, marks);
  ReadTokens t;
  out = ListRuns(in, n, out, pending, false, marks, t);
  for (size_t k = 0; k < t.runCount; ++k) {
    size_t at = t.runs[k];
    out = CopyLiterals(out, in + t.from, at - t.from);
    out = FillRun(out, in[at + 1], in[at] - kPcxRunMark);
    t.from = at + 2;
  }
  return CopyLiterals(out, in + t.from, t.end - t.from);
}

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define DVX_PCX_VECTOR_PATHS 1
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

// Copies `rows` screen rows of four plane lines, in file order at `from`, to
// the planes at `to`.
void CopyRows(uint8_t* const* to, const uint8_t* from, size_t rows) {
  // Locals, so that the compiler need not reload them after every byte copy.
  uint8_t* const plane[kPlaneCount] = {to[0], to[1], to[2], to[3]};
  for (size_t offset = 0; offset < rows * kRowBytes; offset += kRowBytes, from += kPlaneCount * kRowBytes)
    for (size_t p = 0; p < kPlaneCount; ++p) std::memcpy(plane[p] + offset, from + p * kRowBytes, kRowBytes);
}

#if defined(DVX_PCX_VECTOR_PATHS)
__attribute__((target("avx2"))) inline void Copy32(uint8_t* at, const uint8_t* source) {
  _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                     _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source)));
}
__attribute__((target("avx2"))) inline void Copy16(uint8_t* at, const uint8_t* source) {
  _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(source)));
}
// CopyRows in 32-byte stores that never cross a cache line: a row starts on
// a 16-byte boundary of its plane, so a 16-byte store first or last aligns
// the other two.
__attribute__((target("avx2"))) void CopyRowsWide(uint8_t* const* to, const uint8_t* from, size_t rows) {
  for (size_t row = 0; row < rows; ++row, from += kPlaneCount * kRowBytes)
    for (size_t p = 0; p < kPlaneCount; ++p) {
      uint8_t* at = to[p] + row * kRowBytes;
      const uint8_t* source = from + p * kRowBytes;
      if (reinterpret_cast<uintptr_t>(at) % 32 == 0) {
        Copy32(at, source);
        Copy32(at + 32, source + 32);
        Copy16(at + 64, source + 64);
      } else {
        Copy16(at, source);
        Copy32(at + 16, source + 16);
        Copy32(at + 48, source + 48);
      }
    }
}
#endif

// Places decoded plane lines into the planes: plane line after plane line,
// each plane line starting again at the left edge of the picture, then the
// next screen row. Bytes right of the picture's width (padding) and bytes
// off the screen are passed over; the byte that holds the picture's right
// edge is written through the bit mask so that the screen right of it stays.
class PlaneWriter {
 public:
  PlaneWriter(FormsContext& ctx, int16_t page) : ctx_(ctx) {
    const PcxReaderState& r = ctx.pcxReader;
    const PcxHeader& g = r.geometry;
    int32_t width = g.Width();
    bytesPerLine_ = g.bytesPerLine;
    planes_ = g.planes;
    lastLine_ = g.ymax;
    originRow_ = r.originRow;
    originColumn_ = r.originColumn;

    int64_t pageBase = int64_t{page} * kSecondPageOffset;
    if (page < 0 || pageBase >= kPlaneBytes) {
      done_ = true;
      return;
    }
    pageBase_ = static_cast<int32_t>(pageBase);
    int32_t rowsInMemory = static_cast<int32_t>((kPlaneBytes - static_cast<uint32_t>(pageBase_)) / kRowBytes);
    rowLimit_ = std::min(ScreenHeightPx(ctx.display), rowsInMemory);

    // The whole bytes of a plane line and its partial right-edge byte, as
    // far as they land on the screen's 80 byte columns.
    int32_t wholeBytes = width / 8;
    int32_t firstOnScreen = std::max(0, -originColumn_);
    int32_t pastScreen = kRowBytes - originColumn_;
    wholeBegin_ = firstOnScreen;
    wholeEnd_ = std::max(wholeBegin_, std::min(wholeBytes, pastScreen));
    if (width % 8 != 0 && wholeBytes >= firstOnScreen && wholeBytes < pastScreen) {
      edgeByte_ = wholeBytes;
      edgeMask_ = static_cast<uint8_t>(0xFF00 >> (width % 8));
    }
#if defined(DVX_PCX_VECTOR_PATHS)
    if (r.vectorPathsAllowed && __builtin_cpu_supports("avx2") &&
        std::all_of(ctx.display.planes.begin(), ctx.display.planes.end(),
                    [](const Plane& plane) { return reinterpret_cast<uintptr_t>(plane.data()) % 16 == 0; }))
      copyRows_ = CopyRowsWide;
#endif
    // Every plane line is one whole row of its plane (the origin column is
    // then 0): the usual screen-sized form picture.
    fullRows_ = planes_ == kPlaneCount && bytesPerLine_ == kRowBytes && wholeBegin_ == 0 &&
                wholeEnd_ == kRowBytes && edgeByte_ < 0;
    StartLine();
  }

  bool Done() const { return done_; }
  size_t LineBytes() const { return static_cast<size_t>(bytesPerLine_); }

  // Places the whole plane lines at the start of `lines` (`count` bytes);
  // returns how many bytes it used. Done() tells when the picture is full.
  size_t PutLines(const uint8_t* lines, size_t count) {
    size_t used = 0;
    for (; plane_ != 0 && count - used >= LineBytes() && !done_; used += LineBytes()) Put(lines + used);
    // A full-width picture on the screen goes a screen row of four planes at
    // a time, without the per-line clipping.
    if (fullRows_ && !done_ && plane_ == 0 && row_ >= 0) {
      constexpr size_t kRow = size_t{kPlaneCount} * kRowBytes;
      const int32_t rowsLeft = std::min(lastLine_ - line_, rowLimit_ - 1 - row_) + 1;
      const int32_t rows = std::min(rowsLeft, static_cast<int32_t>((count - used) / kRow));
      uint8_t* const to[kPlaneCount] = {
          ctx_.display.planes[0].data() + at_, ctx_.display.planes[1].data() + at_,
          ctx_.display.planes[2].data() + at_, ctx_.display.planes[3].data() + at_};
      copyRows_(to, lines + used, static_cast<size_t>(rows));
      used += static_cast<size_t>(rows) * kRow;
      if (rows == rowsLeft) {
        done_ = true;
        return used;
      }
      line_ += rows;
      row_ += rows;
      at_ += rows * kRowBytes;
    }
    for (; count - used >= LineBytes() && !done_; used += LineBytes()) Put(lines + used);
    return used;
  }

  // Places the first `count` bytes of the next plane line, where the data
  // ended; the rest of the line stays as it was.
  void PutStart(const uint8_t* line, size_t count) { Place(line, static_cast<int32_t>(count)); }

 private:
  // Places the next plane line, LineBytes() bytes.
  void Put(const uint8_t* line) {
    Place(line, bytesPerLine_);
    if (++plane_ == planes_) {
      plane_ = 0;
      if (++line_ > lastLine_) done_ = true;
      if (!done_) StartLine();
    }
  }

  // The first `count` bytes of a plane line, as far as they are on the screen.
  void Place(const uint8_t* line, int32_t count) {
    if (row_ < 0) return;
    uint8_t* to = ctx_.display.planes[static_cast<size_t>(plane_)].data() + at_;
    int32_t end = std::min(wholeEnd_, count);
    if (wholeBegin_ == 0 && end == kRowBytes) {
      std::memcpy(to, line, kRowBytes);  // the usual full-width line, copied inline
    } else if (end > wholeBegin_) {
      std::memcpy(to + wholeBegin_, line + wholeBegin_, static_cast<size_t>(end - wholeBegin_));
    }
    if (edgeByte_ >= 0 && edgeByte_ < count) PutEdge(line[edgeByte_]);
  }

  void StartLine() {
    row_ = originRow_ + line_;
    if (row_ >= rowLimit_) {
      done_ = true;  // this line and all below it are off the screen
      return;
    }
    at_ = pageBase_ + std::max(row_, 0) * kRowBytes + originColumn_;
  }

  void PutEdge(uint8_t value) {
    ctx_.display.registers.mapMask = static_cast<uint8_t>(1 << plane_);
    ctx_.display.registers.bitMask = edgeMask_;
    WriteVideoByte(ctx_, static_cast<uint32_t>(at_ + edgeByte_), value);
    ctx_.display.registers.bitMask = 0xFF;
  }

  FormsContext& ctx_;
  int32_t bytesPerLine_ = 0, planes_ = 0, lastLine_ = 0;
  int32_t originRow_ = 0, originColumn_ = 0, pageBase_ = 0, rowLimit_ = 0;
  int32_t wholeBegin_ = 0, wholeEnd_ = 0, edgeByte_ = -1;
  uint8_t edgeMask_ = 0xFF;
  // The picture line being placed: its screen row (negative above the
  // screen) and the offset of its byte 0 (only bytes on the screen are used).
  int32_t line_ = 0, plane_ = 0, row_ = 0, at_ = 0;
  bool done_ = false, fullRows_ = false;
  void (*copyRows_)(uint8_t* const*, const uint8_t*, size_t) = CopyRows;
};

// Decodes the open picture's data into `out` until the picture is full or
// the data ends (a run count without its value is then dropped, and a plane
// line cut short is placed as far as it came). Each read is decoded into the
// line buffer and every plane line it completes placed. What is left moves
// to the buffer's front when that costs no more than what was placed, so the
// buffer stays in the cache, or when the buffer could not take another read.
void Decode(FormsContext& ctx, PlaneWriter& out) {
  PcxReaderState& r = ctx.pcxReader;
  const size_t capacity = out.LineBytes() + 2 * kReadOutput;
  if (r.lines.size() < capacity) r.lines.resize(capacity);
  uint8_t* lines = r.lines.data();
  size_t filled = 0, placed = 0;  // decoded bytes in `lines`, and how many of them are placed
  uint32_t pending = 0;
  uint8_t* (*expand)(const uint8_t*, size_t, uint8_t*, uint32_t&) = Expand;
#if defined(DVX_PCX_VECTOR_PATHS)
  if (r.vectorPathsAllowed && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2"))
    expand = ExpandCompacting;
#endif
  for (;;) {
    size_t got = ReadData(ctx, r.buffer.data(), PcxReaderState::kReadSize);
    if (got == 0) {
      if (filled > placed) out.PutStart(lines + placed, filled - placed);
      return;
    }
    filled = static_cast<size_t>(expand(r.buffer.data(), got, lines + filled, pending) - lines);
    placed += out.PutLines(lines + placed, filled - placed);
    if (out.Done()) return;
    if (filled - placed <= placed || capacity - filled < kReadOutput) {
      std::memmove(lines, lines + placed, filled - placed);
      filled -= placed;
      placed = 0;
    }
  }
}

}  // namespace

void SetImageMember(FormsContext& ctx, int32_t offset, int32_t size) {
  ctx.pcxReader.memberOffset = offset;
  ctx.pcxReader.memberSize = size;
}

int16_t OpenImage(FormsContext& ctx, const std::string& file, std::string& header) {
  PcxReaderState& r = ctx.pcxReader;
  CloseImage(ctx);
  int32_t offset = r.memberOffset, size = r.memberSize;
  r.memberOffset = 0;
  r.memberSize = 0;
  r.originRow = 0;
  r.originColumn = 0;

  int16_t handle = -1;
  OpenFile(ctx, file, handle);
  if (FileErrorFlag(ctx) || handle == -1) return 0;
  r.handle = handle;
  auto fail = [&] {
    CloseImage(ctx);
    return int16_t{0};
  };

  // The member's extent: its size, or the rest of the file.
  if (size < 0) return fail();
  int64_t end = size > 0 ? int64_t{offset} + size : FileLength(ctx, handle);
  if (offset < 0 || end - offset < static_cast<int64_t>(kPcxHeaderSize)) return fail();
  SeekFile(ctx, handle, offset);
  if (FileErrorFlag(ctx)) return fail();
  if (ReadBlockPart(ctx, handle, r.buffer.data(), kPcxHeaderSize) != kPcxHeaderSize) return fail();
  r.geometry = DecodePcxHeader(std::span<const uint8_t, kPcxHeaderSize>(r.buffer.data(), kPcxHeaderSize));
  if (!HeaderIsUsable(r.geometry)) return fail();
  if (header.size() < kImageHeaderTextSize) return fail();
  std::memcpy(header.data(), r.buffer.data(), kImageHeaderCopied);
  r.dataLeft = end - offset - static_cast<int64_t>(kPcxHeaderSize);

  if (r.geometry.bitsPerPixel == 8) {
    if (r.dataLeft < static_cast<int64_t>(kPcxPaletteSize)) return fail();
    SeekFile(ctx, handle, static_cast<int32_t>(end - static_cast<int64_t>(kPcxPaletteSize)));
    auto* to = reinterpret_cast<uint8_t*>(header.data() + kImageHeaderCopied);
    if (FileErrorFlag(ctx) || ReadBlockPart(ctx, handle, to, kPcxPaletteSize) != kPcxPaletteSize)
      return fail();
    SeekFile(ctx, handle, static_cast<int32_t>(int64_t{offset} + static_cast<int64_t>(kPcxHeaderSize)));
    if (FileErrorFlag(ctx)) return fail();
  }
  return -1;
}

void CloseImage(FormsContext& ctx) {
  PcxReaderState& r = ctx.pcxReader;
  if (r.handle != -1) CloseFile(ctx, r.handle);
  r.handle = -1;
  r.dataLeft = 0;
}

void SetImageOrigin(FormsContext& ctx, int16_t row, int16_t column) {
  ctx.pcxReader.originRow = row;
  ctx.pcxReader.originColumn = column - 1;
}

void DecodeImage(FormsContext& ctx, int16_t page) {
  if (ctx.pcxReader.handle == -1) return;
  ResetGraphics(ctx);
  PlaneWriter out(ctx, page);
  if (!out.Done()) Decode(ctx, out);
  CloseImage(ctx);
  ResetGraphics(ctx);
  ++ctx.display.revision;
}

}  // namespace dvx
