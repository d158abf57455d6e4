#include "device/draw.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/fonts.h"
#include "device/planar.h"

namespace dvx {
namespace {

// A colour as the four plane bytes it writes, and the raster operation.
struct Pen {
  uint32_t colour;
  RasterOp op;
};

Pen PenOf(int16_t colourOp) {
  const auto word = static_cast<uint16_t>(colourOp);
  return {LaneMask(static_cast<uint8_t>(word & 0x0F)), RasterOpOfFunction(static_cast<uint8_t>(word >> 8))};
}

Pen SolidPen(int16_t colour) { return {LaneMask(static_cast<uint8_t>(colour & 0x0F)), RasterOp::Replace}; }

// The bits of pixel x in each plane byte of its column.
uint32_t PixelMask(int x) { return RepeatInLanes(static_cast<uint8_t>(0x80 >> (x & 7))); }

// Callers clip: 0 <= x < 640, 0 <= y < screen height.
void WritePixel(Display& d, int x, int y, Pen pen) {
  const auto offset = static_cast<uint32_t>(y * kRowBytes + (x >> 3));
  d.memory.SetWord(offset, ApplyWrite(d.memory.Word(offset), pen.colour, pen.op, PixelMask(x)));
}

// Column x of rows top..bottom, one word a row. Callers clip.
void WriteColumn(Display& d, int x, int top, int bottom, Pen pen) {
  const uint32_t mask = PixelMask(x);
  uint32_t* word = d.memory.Words(static_cast<uint32_t>(top * kRowBytes + (x >> 3)));
  for (int y = top; y <= bottom; ++y, word += kRowBytes) *word = ApplyWrite(*word, pen.colour, pen.op, mask);
}

// The whole words from..to of a run, where the operation takes every bit.
void WriteWords(uint32_t* from, uint32_t* to, Pen pen) {
  switch (pen.op) {
    case RasterOp::Replace:
      std::fill(from, to, pen.colour);
      break;
    case RasterOp::And:
      for (uint32_t* w = from; w < to; ++w) *w &= pen.colour;
      break;
    case RasterOp::Or:
      for (uint32_t* w = from; w < to; ++w) *w |= pen.colour;
      break;
    case RasterOp::Xor:
      for (uint32_t* w = from; w < to; ++w) *w ^= pen.colour;
      break;
  }
}

// Columns x0..x1 of rows top..bottom: whole words between the edge words,
// whose masks are worked out once. Callers clip: 0 <= x0 <= x1 < 640,
// 0 <= top <= bottom < screen height.
void WriteSpans(Display& d, int top, int bottom, int x0, int x1, Pen pen) {
  const int first = x0 >> 3, last = x1 >> 3;
  uint32_t leftMask = RepeatInLanes(static_cast<uint8_t>(0xFF >> (x0 & 7)));
  const uint32_t rightMask = RepeatInLanes(static_cast<uint8_t>(0xFF << (7 - (x1 & 7))));
  if (first == last) leftMask &= rightMask;
  // Edge bytes the run covers wholly are written with the inner ones.
  const bool leftEdge = leftMask != ~0u, rightEdge = last > first && rightMask != ~0u;
  const int inner = leftEdge ? first + 1 : first, innerEnd = rightEdge ? last : last + 1;
  uint32_t* row = d.memory.Words(static_cast<uint32_t>(top * kRowBytes));
  for (int y = top; y <= bottom; ++y, row += kRowBytes) {
    if (leftEdge) row[first] = ApplyWrite(row[first], pen.colour, pen.op, leftMask);
    WriteWords(row + inner, row + innerEnd, pen);
    if (rightEdge) row[last] = ApplyWrite(row[last], pen.colour, pen.op, rightMask);
  }
}

#if defined(__SSE2__)
// Sixteen cells of 16-line glyphs, their first `lines` scan lines: the
// glyphs turned into scan lines by a 16 x 16 byte transpose, then each
// line's bytes repeated into the four lanes of their words and painted.
void PaintSixteenCells(int h, const char* chars, int lines, uint32_t back, uint32_t differ, uint32_t* to) {
  __m128i rows[16];
  for (int i = 0; i < 16; ++i)
    rows[i] =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(Glyph(h, static_cast<uint8_t>(chars[i])).data()));
  // Each step pairs neighbouring rows at twice the width: bytes, then 16-,
  // 32- and 64-bit units. Afterwards the row whose index is scan line s
  // with its four bits reversed holds that line of the sixteen cells.
  auto pairUp = [&rows](auto low, auto high) {
    __m128i next[16];
    for (int k = 0; k < 8; ++k) {
      next[k] = low(rows[2 * k], rows[2 * k + 1]);
      next[k + 8] = high(rows[2 * k], rows[2 * k + 1]);
    }
    std::copy(next, next + 16, rows);
  };
  pairUp([](__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); },
         [](__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); });
  pairUp([](__m128i a, __m128i b) { return _mm_unpacklo_epi16(a, b); },
         [](__m128i a, __m128i b) { return _mm_unpackhi_epi16(a, b); });
  pairUp([](__m128i a, __m128i b) { return _mm_unpacklo_epi32(a, b); },
         [](__m128i a, __m128i b) { return _mm_unpackhi_epi32(a, b); });
  pairUp([](__m128i a, __m128i b) { return _mm_unpacklo_epi64(a, b); },
         [](__m128i a, __m128i b) { return _mm_unpackhi_epi64(a, b); });
  const __m128i differs = _mm_set1_epi32(static_cast<int>(differ)),
                backs = _mm_set1_epi32(static_cast<int>(back));
  auto paint = [&](__m128i lanes) { return _mm_xor_si128(backs, _mm_and_si128(differs, lanes)); };
  for (int s = 0; s < lines; ++s, to += kRowBytes) {
    const int reversed = (s & 1) << 3 | (s & 2) << 1 | (s & 4) >> 1 | (s & 8) >> 3;
    const __m128i x = rows[reversed];
    const __m128i low = _mm_unpacklo_epi8(x, x), high = _mm_unpackhi_epi8(x, x);
    auto* out = reinterpret_cast<__m128i*>(to);
    _mm_storeu_si128(out, paint(_mm_unpacklo_epi16(low, low)));
    _mm_storeu_si128(out + 1, paint(_mm_unpackhi_epi16(low, low)));
    _mm_storeu_si128(out + 2, paint(_mm_unpacklo_epi16(high, high)));
    _mm_storeu_si128(out + 3, paint(_mm_unpackhi_epi16(high, high)));
  }
}
#endif

// Walks the line from (x1, y1) to (x2, y2) by the Bresenham rule, calling
// plot(x, y, n) for pixel n of the line; plot clips.
template <typename Plot>
void WalkLine(int x1, int y1, int x2, int y2, Plot plot) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  // From (0,0) to (5,2) the error starts at 4 - 5 = -1 and runs 3, -3, 1, -5, -1, so y steps after
  // pixels 1 and 3.
  int error = 2 * minor - major;
  int x = x1, y = y1;
  for (int n = 0; n <= major; ++n) {
    plot(x, y, n);
    if (error >= 0) {
      if (xMajor)
        y += sy;
      else
        x += sx;
      error += 2 * (minor - major);
    } else {
      error += 2 * minor;
    }
    if (xMajor)
      x += sx;
    else
      y += sy;
  }
}

void Line(Display& d, int x1, int y1, int x2, int y2, Pen pen) {
  const int height = ScreenHeightPx(d);
  if (height == 0) return;
  if (y1 == y2) {
    if (y1 < 0 || y1 >= height) return;
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kScreenWidthPx - 1);
    if (left <= right) WriteSpans(d, y1, y1, left, right, pen);
  } else if (x1 == x2) {
    const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), height - 1);
    if (x1 >= 0 && x1 < kScreenWidthPx && top <= bottom) WriteColumn(d, x1, top, bottom, pen);
  } else {
    WalkLine(x1, y1, x2, y2, [&](int x, int y, int) {
      if (x >= 0 && x < kScreenWidthPx && y >= 0 && y < height) WritePixel(d, x, y, pen);
    });
  }
  ++d.revision;
}

// With y1 = y2 and different x, both horizontal edges coincide, so XOR cancels between the ends
// and only the end pixels stay changed.
void Box(Display& d, int x1, int y1, int x2, int y2, Pen pen) {
  Line(d, x1, y1, x2, y1, pen);
  Line(d, x1, y2, x2, y2, pen);
  Line(d, x1, y1, x1, y2, pen);
  Line(d, x2, y1, x2, y2, pen);
}

void Fill(Display& d, int x1, int y1, int x2, int y2, Pen pen) {
  const int height = ScreenHeightPx(d);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), height - 1);
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kScreenWidthPx - 1);
  if (top > bottom || left > right) return;
  WriteSpans(d, top, bottom, left, right, pen);
  ++d.revision;
}

}  // namespace

void DrawText(DeviceContext& ctx, int16_t row, int16_t col, std::string_view text, int16_t colour) {
  Display& d = ctx.display;
  const int height = ScreenHeightPx(d);
  if (height == 0 || text.empty()) return;
  const auto word = static_cast<uint16_t>(colour);
  const uint8_t fg = word & 0x0F, bg = (word >> 8) & 0x0F;
  const int h = d.charHeight;
  if (h <= 0) return;
  const int glyphLines = static_cast<int>(Glyph(h, 0).size());
  // Cells are counted along the rows, so wrapping after column 80 is the
  // next cell; cells before the screen's start or past its end are dropped.
  long cell = (static_cast<long>(row) - 1) * kTextColumns + (col - 1);
  size_t next = 0;
  if (cell < 0) {
    next = static_cast<size_t>(std::min<long>(-cell, static_cast<long>(text.size())));
    cell += static_cast<long>(next);
  }
  // One text row at a time, a cell's column of words at a time, each word
  // from the colours' table of glyph bytes: the glyph's bits in the
  // foreground's planes, the others in the background's.
  const uint32_t back = LaneMask(bg), differ = LaneMask(fg) ^ back;
  uint32_t painted[256];
  for (unsigned bits = 0; bits < 256; ++bits)
    painted[bits] = back ^ (differ & RepeatInLanes(static_cast<uint8_t>(bits)));
  while (next < text.size()) {
    const long cellRow = cell / kTextColumns;
    if (cellRow * h >= height) break;
    const int top = static_cast<int>(cellRow * h);
    const int firstCol = static_cast<int>(cell % kTextColumns);
    const int count = static_cast<int>(std::min<size_t>(kTextColumns - firstCol, text.size() - next));
    const int lines = std::min({h, glyphLines, height - top});
    uint32_t* cellTop = d.memory.Words(static_cast<uint32_t>(top * kRowBytes + firstCol));
    const char* chars = text.data() + next;
    int i = 0;
#if defined(__SSE2__)
    if (h == 16 && glyphLines == 16)
      for (; i + 16 <= count; i += 16) PaintSixteenCells(h, chars + i, lines, back, differ, cellTop + i);
#endif
    for (; i < count; ++i) {
      const uint8_t* glyph = Glyph(h, static_cast<uint8_t>(chars[i])).data();
      uint32_t* word = cellTop + i;
      for (int s = 0; s < lines; ++s, word += kRowBytes) *word = painted[glyph[s]];
    }
    next += static_cast<size_t>(count);
    cell += count;
  }
  ++d.revision;
}

void DrawLine(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colourOp) {
  Line(ctx.display, x1, y1, x2, y2, PenOf(colourOp));
}

void FillBox(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colourOp) {
  Fill(ctx.display, x1, y1, x2, y2, PenOf(colourOp));
}

void DrawBox(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colourOp) {
  Box(ctx.display, x1, y1, x2, y2, PenOf(colourOp));
}

int16_t GetPixel(DeviceContext& ctx, int16_t x, int16_t y) {
  const Display& d = ctx.display;
  if (x < 0 || x >= kScreenWidthPx || y < 0 || y >= ScreenHeightPx(d)) return 0;
  const uint32_t word = d.memory.Word(static_cast<uint32_t>(y * kRowBytes + (x >> 3))) >> (7 - (x & 7));
  int16_t index = 0;
  for (int p = 0; p < kPlaneCount; ++p) index = static_cast<int16_t>(index | ((word >> (8 * p)) & 1) << p);
  return index;
}

void ResetGraphics(DeviceContext& ctx) { ctx.display.registers = GraphicsRegisters{}; }

void DrawStyledLine(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour,
                    uint16_t pattern) {
  Display& d = ctx.display;
  const int height = ScreenHeightPx(d);
  if (height == 0) return;
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const Pen pen = SolidPen(colour);
  WalkLine(x1, y1, x2, y2, [&](int x, int y, int n) {
    if (!((pattern >> (15 - n % 16)) & 1)) return;
    if (x >= 0 && x < kScreenWidthPx && y >= 0 && y < height) WritePixel(d, x, y, pen);
  });
  ++d.revision;
}

void DrawFrame(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  Box(ctx.display, x1, y1, x2, y2, SolidPen(colour));
}

void FillFrame(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  Fill(ctx.display, x1, y1, x2, y2, SolidPen(colour));
}

}  // namespace dvx
