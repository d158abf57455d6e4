/*
 * Draws, reads and copies on four separate planes of bytes, where the bits at one position of the
 * four planes make a pixel's 4-bit colour. Line, Box and Fill take a Pen and clip, then hand
 * in-range coordinates to WritePixel and WriteSpan, which apply the pen's operation. The services
 * on a PlanarContext turn colour words into pens, or clip blocks of whole bytes and move them
 * directly. Only WriteVideoByte and ReadVideoByte obey the graphics registers; the drawing code
 * passes its own masks.
 */
#pragma once
// The display memory as it was first built, four separate planes of bytes,
// with the write rules and drawing services over it: kept as the oracle the
// interleaved memory (video_memory.h) and its services are tested against,
// operation by operation. Nothing else uses it.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "device/display.h"
#include "device/display_settings.h"
#include "device/fonts.h"
#include "device/planar.h"

namespace dvx::test::oracle {

using Plane = std::array<uint8_t, kPlaneBytes>;

struct PlanarDisplay {
  std::vector<Plane> planes = std::vector<Plane>(kPlaneCount);
  GraphicsRegisters registers;
  int16_t mode = video_mode::Vga;
  int16_t charHeight = 16;
  uint64_t revision = 0;
};

struct PlanarContext {
  PlanarDisplay display;
  DisplaySettings settings;
};

// Height 0 stands for a mode without a graphics screen: the drawing and copying functions test for
// it or clip to an empty area.
inline int ScreenHeightPx(const PlanarDisplay& display) {
  switch (display.mode) {
    case video_mode::Ega:
      return 350;
    case video_mode::Vga:
      return 480;
    default:
      return 0;
  }
}

// One plane byte after a write: the data combined with the old byte (the
// latch) by the operation, then only the bits of the mask taken.
constexpr uint8_t ApplyWrite(uint8_t old, uint8_t data, RasterOp op, uint8_t mask) {
  uint8_t result = data;
  switch (op) {
    case RasterOp::Replace:
      break;
    case RasterOp::And:
      result = static_cast<uint8_t>(old & data);
      break;
    case RasterOp::Or:
      result = static_cast<uint8_t>(old | data);
      break;
    case RasterOp::Xor:
      result = static_cast<uint8_t>(old ^ data);
      break;
  }
  // Xor with old 0xF0, data 0xFF and mask 0x81 takes 0x01 from the result 0x0F and 0x70 from the
  // old byte, giving 0x71.
  return static_cast<uint8_t>((result & mask) | (old & ~mask));
}

// The byte already in each plane serves as its latch, so no earlier ReadVideoByte is needed. The
// revision rises even when the map mask selects no plane.
bool WriteVideoByte(PlanarContext& ctx, uint32_t offset, uint8_t value) {
  PlanarDisplay& d = ctx.display;
  if (offset >= kPlaneBytes) return false;
  const GraphicsRegisters& r = d.registers;
  const RasterOp op = RasterOpOfFunction(r.function);
  for (int p = 0; p < kPlaneCount; ++p) {
    if (!(r.mapMask & (1 << p))) continue;
    uint8_t data = value;
    // Set/reset replaces the value by a solid byte for this plane. With enableSetReset 0x03 and
    // setReset 0x01, plane 0 gets 0xFF, plane 1 gets 0x00 and planes 2 and 3 take the value.
    if (r.enableSetReset & (1 << p)) data = (r.setReset & (1 << p)) ? 0xFF : 0x00;
    uint8_t& byte = d.planes[static_cast<size_t>(p)][offset];
    byte = ApplyWrite(byte, data, op, r.bitMask);
  }
  ++d.revision;
  return true;
}

inline uint8_t ReadVideoByte(PlanarContext& ctx, uint32_t offset) {
  const PlanarDisplay& d = ctx.display;
  if (offset >= kPlaneBytes) return 0;
  return d.planes[d.registers.readMap & 3u][offset];
}

struct Pen {
  uint8_t colour;
  RasterOp op;
};

// The low 4 bits are the colour and the high byte is read like the function register: 0x1804 has
// 0x18 there, which gives Xor with colour 4.
inline Pen PenOf(int16_t colourOp) {
  const auto word = static_cast<uint16_t>(colourOp);
  return {static_cast<uint8_t>(word & 0x0F), RasterOpOfFunction(static_cast<uint8_t>(word >> 8))};
}

inline uint8_t PlaneData(uint8_t colour, int plane) { return (colour >> plane) & 1 ? 0xFF : 0x00; }

// Callers clip: 0 <= x < 640, 0 <= y < screen height.
inline void WritePixel(PlanarDisplay& d, int x, int y, Pen pen) {
  const size_t offset = static_cast<size_t>(y * kRowBytes + (x >> 3));
  const auto mask = static_cast<uint8_t>(0x80 >> (x & 7));
  for (int p = 0; p < kPlaneCount; ++p) {
    uint8_t& byte = d.planes[static_cast<size_t>(p)][offset];
    byte = ApplyWrite(byte, PlaneData(pen.colour, p), pen.op, mask);
  }
}

// A horizontal run x0..x1 of row y, whole bytes where it covers them.
// Callers clip: 0 <= x0 <= x1 < 640, 0 <= y < screen height.
inline void WriteSpan(PlanarDisplay& d, int y, int x0, int x1, Pen pen) {
  const int first = x0 >> 3, last = x1 >> 3;
  // For x0 = 5 and x1 = 18 the left mask is 0x07 in byte 0, the right mask is 0xE0 in byte 2, and
  // byte 1 is whole.
  const auto leftMask = static_cast<uint8_t>(0xFF >> (x0 & 7));
  const auto rightMask = static_cast<uint8_t>(0xFF << (7 - (x1 & 7)));
  const size_t row = static_cast<size_t>(y * kRowBytes);
  for (int p = 0; p < kPlaneCount; ++p) {
    uint8_t* bytes = d.planes[static_cast<size_t>(p)].data() + row;
    const uint8_t data = PlaneData(pen.colour, p);
    // Both ends in one byte need a single write under both masks: x 2..5 gives 0x3F & 0xFC = 0x3C.
    // Two separate writes would touch pixels outside the run.
    if (first == last) {
      bytes[first] = ApplyWrite(bytes[first], data, pen.op, static_cast<uint8_t>(leftMask & rightMask));
      continue;
    }
    bytes[first] = ApplyWrite(bytes[first], data, pen.op, leftMask);
    bytes[last] = ApplyWrite(bytes[last], data, pen.op, rightMask);
    // Short runs: plain loops the compiler widens beat library calls.
    uint8_t* const begin = bytes + first + 1;
    uint8_t* const end = bytes + last;
    // Whole bytes need no mask. As data is 0x00 or 0xFF, And with ones and Or or Xor with zeros
    // change nothing and are skipped. When last is first + 1, begin equals end and no byte is
    // written.
    switch (pen.op) {
      case RasterOp::Replace:
        for (uint8_t* b = begin; b < end; ++b) *b = data;
        break;
      case RasterOp::And:
        if (!data)
          for (uint8_t* b = begin; b < end; ++b) *b = 0;
        break;
      case RasterOp::Or:
        if (data)
          for (uint8_t* b = begin; b < end; ++b) *b = 0xFF;
        break;
      case RasterOp::Xor:
        if (data)
          for (uint8_t* b = begin; b < end; ++b) *b = static_cast<uint8_t>(~*b);
        break;
    }
  }
}

// Walks the line from (x1, y1) to (x2, y2) by the Bresenham rule, calling
// plot(x, y, n) for pixel n of the line; plot clips.
template <typename Plot>
inline void WalkLine(int x1, int y1, int x2, int y2, Plot plot) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  // The sign of error decides the minor step. From (0, 0) to (4, 2) it starts at 2 * 2 - 4 = 0 and
  // alternates with -4, giving (0, 0), (1, 1), (2, 1), (3, 2), (4, 2). A tie steps at once, so
  // walking the same line from its other end can pick different pixels.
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

// Sloped and vertical lines are walked in full and clipped pixel by pixel, so clipping does not
// alter their path. They raise the revision even if no pixel was visible, while a horizontal line
// above or below the screen returns before that.
inline void Line(PlanarDisplay& d, int x1, int y1, int x2, int y2, Pen pen) {
  const int height = ScreenHeightPx(d);
  if (height == 0) return;
  if (y1 == y2) {
    if (y1 < 0 || y1 >= height) return;
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kScreenWidthPx - 1);
    if (left <= right) WriteSpan(d, y1, left, right, pen);
  } else {
    WalkLine(x1, y1, x2, y2, [&](int x, int y, int) {
      if (x >= 0 && x < kScreenWidthPx && y >= 0 && y < height) WritePixel(d, x, y, pen);
    });
  }
  ++d.revision;
}

// Corners belong to two sides, so with distinct rows and columns an Xor pen toggles them twice and
// they keep their old colour.
inline void Box(PlanarDisplay& d, int x1, int y1, int x2, int y2, Pen pen) {
  Line(d, x1, y1, x2, y1, pen);
  Line(d, x1, y2, x2, y2, pen);
  Line(d, x1, y1, x1, y2, pen);
  Line(d, x2, y1, x2, y2, pen);
}

inline void Fill(PlanarDisplay& d, int x1, int y1, int x2, int y2, Pen pen) {
  const int height = ScreenHeightPx(d);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), height - 1);
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kScreenWidthPx - 1);
  // Height 0 makes bottom -1, so a mode without a graphics screen also ends here. Nothing drawn
  // leaves the revision alone.
  if (top > bottom || left > right) return;
  for (int y = top; y <= bottom; ++y) WriteSpan(d, y, left, right, pen);
  ++d.revision;
}

// Row and column count from 1. The colour word holds the foreground in bits 0..3 and the
// background in bits 8..11; both replace what was on the screen.
inline void DrawText(PlanarContext& ctx, int16_t row, int16_t col, std::string_view text, int16_t colour) {
  PlanarDisplay& d = ctx.display;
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
  // Row 0, column 79 is cell -2: the first 2 characters are skipped and the third lands in cell 0.
  // The min keeps next within the text when all of it lies before the screen.
  if (cell < 0) {
    next = static_cast<size_t>(std::min<long>(-cell, static_cast<long>(text.size())));
    cell += static_cast<long>(next);
  }
  // One text row at a time: the row's glyph lines are gathered once, then
  // each plane's line is that bitmap, its inverse, or solid.
  uint8_t bitmap[16][kTextColumns];
  while (next < text.size()) {
    const long cellRow = cell / kTextColumns;
    if (cellRow * h >= height) break;
    const int top = static_cast<int>(cellRow * h);
    const int firstCol = static_cast<int>(cell % kTextColumns);
    const int count = static_cast<int>(std::min<size_t>(kTextColumns - firstCol, text.size() - next));
    // The line count must stay within the 16 rows of bitmap, so a font with taller glyphs needs a
    // larger array.
    const int lines = std::min({h, glyphLines, height - top});
    for (int i = 0; i < count; ++i) {
      const auto glyph = Glyph(h, static_cast<uint8_t>(text[next + static_cast<size_t>(i)]));
      for (int s = 0; s < lines; ++s) bitmap[s][i] = glyph[static_cast<size_t>(s)];
    }
    for (int p = 0; p < kPlaneCount; ++p) {
      const uint8_t fore = PlaneData(fg, p), back = PlaneData(bg, p);
      uint8_t* line =
          d.planes[static_cast<size_t>(p)].data() + static_cast<size_t>(top * kRowBytes + firstCol);
      for (int s = 0; s < lines; ++s, line += kRowBytes) {
        const uint8_t* bits = bitmap[s];
        for (int i = 0; i < count; ++i) line[i] = static_cast<uint8_t>((fore & bits[i]) | (back & ~bits[i]));
      }
    }
    next += static_cast<size_t>(count);
    cell += count;
  }
  ++d.revision;
}

inline void DrawLine(PlanarContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colourOp) {
  Line(ctx.display, x1, y1, x2, y2, PenOf(colourOp));
}

inline void FillBox(PlanarContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colourOp) {
  Fill(ctx.display, x1, y1, x2, y2, PenOf(colourOp));
}

inline void DrawBox(PlanarContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colourOp) {
  Box(ctx.display, x1, y1, x2, y2, PenOf(colourOp));
}

inline int16_t GetPixel(PlanarContext& ctx, int16_t x, int16_t y) {
  const PlanarDisplay& d = ctx.display;
  if (x < 0 || x >= kScreenWidthPx || y < 0 || y >= ScreenHeightPx(d)) return 0;
  const size_t offset = static_cast<size_t>(y * kRowBytes + (x >> 3));
  const int bit = 7 - (x & 7);
  int16_t index = 0;
  for (int p = 0; p < kPlaneCount; ++p) {
    // For x = 10 each plane supplies bit 5 of byte 1; ones in planes 0 and 2 make colour 5.
    index = static_cast<int16_t>(index | (((d.planes[static_cast<size_t>(p)][offset] >> bit) & 1) << p));
  }
  return index;
}

inline void DrawStyledLine(PlanarContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour,
                           uint16_t pattern) {
  PlanarDisplay& d = ctx.display;
  const int height = ScreenHeightPx(d);
  if (height == 0) return;
  // The pattern starts at the left end, so both orders of the end points give the same dashes; a
  // vertical line keeps the order given.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const Pen pen{static_cast<uint8_t>(colour & 0x0F), RasterOp::Replace};
  WalkLine(x1, y1, x2, y2, [&](int x, int y, int n) {
    // Bit 15 belongs to pixel 0 and the pattern repeats after 16: 0xF0F0 draws pixels 0..3 and
    // skips 4..7. Clipped pixels count in n too, so the dashes do not shift when the line starts
    // off the screen.
    if (!((pattern >> (15 - n % 16)) & 1)) return;
    if (x >= 0 && x < kScreenWidthPx && y >= 0 && y < height) WritePixel(d, x, y, pen);
  });
  ++d.revision;
}

inline void DrawFrame(PlanarContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  Box(ctx.display, x1, y1, x2, y2, Pen{static_cast<uint8_t>(colour & 0x0F), RasterOp::Replace});
}

inline void FillFrame(PlanarContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  Fill(ctx.display, x1, y1, x2, y2, Pen{static_cast<uint8_t>(colour & 0x0F), RasterOp::Replace});
}

// A rectangle of whole bytes: byte columns col..col+width-1, rows
// top..top+height-1; empty when width or height is not positive.
struct ByteRect {
  int col = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// The part of the rectangle that lies on the current screen.
inline ByteRect ClipToScreen(const PlanarDisplay& d, int col, int top, int width, int height) {
  const int left = std::max(col, 0), right = std::min(col + width, kRowBytes);
  const int upper = std::max(top, 0), lower = std::min(top + height, ScreenHeightPx(d));
  // Column -2 with width 5 becomes left 0 and width 3. An area wholly outside gets a width or
  // height of 0 or less, which callers must check.
  return {left, upper, right - left, lower - upper};
}

inline size_t Offset(int col, int row) { return static_cast<size_t>(row * kRowBytes + col); }

inline void PutWord(std::vector<uint8_t>& buffer, size_t at, int value) {
  buffer[at] = static_cast<uint8_t>(value & 0xFF);
  buffer[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

inline int GetWord(const std::vector<uint8_t>& buffer, size_t at) {
  return buffer[at] | (buffer[at + 1] << 8);
}

// The four plane bytes that hold pixel bits x..x+7 of a row, as one byte per
// plane with pixel x in the top bit. Callers clip: 0 <= x < 640.
inline uint8_t GatherByte(const Plane& plane, size_t rowStart, int x) {
  const int byte = x >> 3, shift = x & 7;
  unsigned bits = static_cast<unsigned>(plane[rowStart + static_cast<size_t>(byte)]) << 8;
  // For x = 3, bytes 0x1F and 0xE0 join to 0x1FE0, and the shift by 5 leaves 0xFF. The last byte
  // column has no partner, as the next byte belongs to the following row; zeros come in instead.
  if (byte + 1 < kRowBytes) bits |= plane[rowStart + static_cast<size_t>(byte) + 1];
  return static_cast<uint8_t>(bits >> (8 - shift));
}

// Moves the contents within the clipped rectangle: what would leave it is dropped, and the
// uncovered strip keeps its old bytes. byteCol counts from 0 here, but from 1 in the area copies.
inline void ScrollBlock(PlanarContext& ctx, int16_t byteCol, int16_t y, int16_t widthBytes,
                        int16_t heightRows, int16_t dxBytes, int16_t dyRows) {
  PlanarDisplay& d = ctx.display;
  const ByteRect r = ClipToScreen(d, byteCol, y, widthBytes, heightRows);
  const int dx = dxBytes, dy = dyRows;
  const int moveWidth = r.width - std::abs(dx), moveHeight = r.height - std::abs(dy);
  if (r.Empty() || moveWidth <= 0 || moveHeight <= 0) return;
  // A block of 10 bytes at column 4 moves 7 of them: from column 4 to 7 with dx 3, from column 7
  // to 4 with dx -3.
  const int srcCol = dx >= 0 ? r.col : r.col - dx, dstCol = dx >= 0 ? r.col + dx : r.col;
  // Bottom-up when moving down and top-down when moving up, so overlapping
  // rows are read before they are overwritten; memmove covers the columns.
  for (int i = 0; i < moveHeight; ++i) {
    const int n = dy >= 0 ? moveHeight - 1 - i : i;
    const int srcRow = dy >= 0 ? r.top + n : r.top - dy + n, dstRow = dy >= 0 ? r.top + dy + n : r.top + n;
    for (auto& plane : d.planes) {
      std::memmove(plane.data() + Offset(dstCol, dstRow), plane.data() + Offset(srcCol, srcRow),
                   static_cast<size_t>(moveWidth));
    }
  }
  ++d.revision;
}

// Direction 0 saves, any other value restores. The buffer holds the width in pixels, the height,
// then for each row the bytes of planes 0 to 3 in turn. Restoring does not read that header but
// goes by the arguments, so it needs the same clipped rectangle as the save.
inline void CopyScreenArea(PlanarContext& ctx, int16_t byteCol, int16_t y, int16_t widthBytes,
                           int16_t heightRows, std::vector<uint8_t>& buffer, int16_t direction) {
  PlanarDisplay& d = ctx.display;
  const ByteRect r = ClipToScreen(d, byteCol - 1, y, widthBytes, heightRows);
  const int w = std::max(r.width, 0), h = std::max(r.height, 0);
  if (direction == 0) {
    buffer.assign(4 + static_cast<size_t>(4 * w * h), 0);
    PutWord(buffer, 0, 8 * w);
    PutWord(buffer, 2, h);
  }
  size_t at = 4;
  for (int row = 0; row < h; ++row) {
    for (auto& plane : d.planes) {
      uint8_t* screen = plane.data() + Offset(r.col, r.top + row);
      if (direction == 0) {
        std::memcpy(buffer.data() + at, screen, static_cast<size_t>(w));
      } else if (at < buffer.size()) {
        // A buffer shorter than the area restores just the bytes it has.
        std::memcpy(screen, buffer.data() + at, std::min(static_cast<size_t>(w), buffer.size() - at));
      }
      at += static_cast<size_t>(w);
    }
  }
  if (direction != 0 && w > 0 && h > 0) ++d.revision;
  // Set for both directions, even with an empty rectangle: until the registers change,
  // WriteVideoByte then reaches plane 3 alone and ReadVideoByte reads it.
  d.registers.mapMask = 0x08;
  d.registers.readMap = 3;
}

inline void CopyScreenAreaOffscreen(PlanarContext& ctx, int16_t byteCol, int16_t y, int16_t widthBytes,
                                    int16_t heightRows, int16_t direction) {
  PlanarDisplay& d = ctx.display;
  const int32_t segment = ctx.settings[setting::SpareSegment];
  if (segment < kVideoSegment || segment > 0xAFFF) return;
  // A segment step is 16 bytes, so kVideoSegment + 0x800 means plane offset 0x8000. Each plane
  // keeps its own part of the copy there.
  const size_t base = static_cast<size_t>(segment - kVideoSegment) * 16;
  const ByteRect r = ClipToScreen(d, byteCol - 1, y, widthBytes, heightRows);
  if (r.Empty()) return;
  for (int row = 0; row < r.height; ++row) {
    // Rows are packed at the clipped width, not at kRowBytes, so a restore finds them only when
    // its rectangle clips to the same width.
    const size_t area = base + static_cast<size_t>(row * r.width);
    if (area >= kPlaneBytes) break;
    const size_t count = std::min(static_cast<size_t>(r.width), kPlaneBytes - area);
    for (auto& plane : d.planes) {
      uint8_t* screen = plane.data() + Offset(r.col, r.top + row);
      if (direction == 0) {
        std::memmove(plane.data() + area, screen, count);
      } else {
        std::memmove(screen, plane.data() + area, count);
      }
    }
  }
  if (direction != 0) ++d.revision;
}

// Copies rows of the second page to the screen, with byte columns counted from 1 and rows from 0.
// Source rows are bounded by the end of the plane, not by the screen height.
inline void CopyPageRows(PlanarContext& ctx, int16_t srcCol, int16_t srcRow, int16_t widthBytes,
                         int16_t rowCount, int16_t dstCol, int16_t dstRow, int16_t skip) {
  PlanarDisplay& d = ctx.display;
  const int height = ScreenHeightPx(d);
  // Columns that lie inside a row on both sides.
  const int sc = srcCol - 1, dc = dstCol - 1;
  // With srcCol -1, dstCol 1 and width 5, sc is -2, so first is 2 and last 5: bytes 2..4 are
  // copied and both sides stay aligned.
  const int first = std::max({0, -sc, -dc});
  const int last = std::min({static_cast<int>(widthBytes), kRowBytes - sc, kRowBytes - dc});
  if (height == 0 || first >= last) return;
  // A skip of 1 takes every second row and leaves the rows between untouched at the destination.
  const int step = skip + 1;
  for (int i = 0; i < rowCount; ++i) {
    const int sr = srcRow + i * step, dr = dstRow + i * step;
    if (dr < 0 || dr >= height || sr < 0) continue;
    const size_t source = kSecondPageOffset + Offset(sc + first, sr);
    if (source >= kPlaneBytes) continue;
    const size_t count = std::min(static_cast<size_t>(last - first), kPlaneBytes - source);
    for (auto& plane : d.planes) {
      std::memmove(plane.data() + Offset(dc + first, dr), plane.data() + source, count);
    }
  }
  ++d.revision;
}

// The corners may come in any order and both belong to the image. Each row is shifted so that its
// left pixel sits in a top bit, which lets PutImage place it at any x.
inline void CaptureImage(PlanarContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         std::vector<uint8_t>& image) {
  const PlanarDisplay& d = ctx.display;
  const int left = std::max<int>(std::min(x1, x2), 0);
  const int right = std::min<int>(std::max(x1, x2), kScreenWidthPx - 1);
  const int top = std::max<int>(std::min(y1, y2), 0);
  const int bottom = std::min<int>(std::max(y1, y2), ScreenHeightPx(d) - 1);
  const int width = std::max(right - left + 1, 0), height = std::max(bottom - top + 1, 0);
  const int rowBytes = (width + 7) / 8;
  image.assign(4 + static_cast<size_t>(4 * rowBytes * height), 0);
  PutWord(image, 0, width);
  PutWord(image, 2, height);
  // Bits past the right edge stay 0.
  const auto lastMask = static_cast<uint8_t>(0xFF << ((8 - width % 8) % 8));
  size_t at = 4;
  for (int row = 0; row < height; ++row) {
    const size_t rowStart = Offset(0, top + row);
    for (const auto& plane : d.planes) {
      for (int b = 0; b < rowBytes; ++b) {
        uint8_t bits = GatherByte(plane, rowStart, left + 8 * b);
        if (b == rowBytes - 1) bits &= lastMask;
        image[at++] = bits;
      }
    }
  }
}

// Takes the layout CaptureImage writes, with the size from the header. Data that ends early ends
// the drawing, and the rest of the area stays as it was.
inline void PutImage(PlanarContext& ctx, int16_t x, int16_t y, const std::vector<uint8_t>& image) {
  PlanarDisplay& d = ctx.display;
  const int screenHeight = ScreenHeightPx(d);
  if (image.size() < 4 || screenHeight == 0) return;
  const int width = GetWord(image, 0), height = GetWord(image, 2);
  const int rowBytes = (width + 7) / 8;
  size_t at = 4;
  for (int row = 0; row < height && at < image.size(); ++row) {
    const int screenRow = y + row;
    for (auto& plane : d.planes) {
      for (int b = 0; b < rowBytes; ++b, ++at) {
        if (at >= image.size()) break;
        // A clipped byte must still advance the read position, or the bytes after it would land in
        // the wrong plane or row.
        if (screenRow < 0 || screenRow >= screenHeight) continue;
        const int valid = std::min(8, width - 8 * b);
        // Padding bits must not reach the screen: width 10 leaves 2 valid pixels and mask 0xC0 in
        // the second byte. At x = 7 that byte starts at px 15, so the mask splits into 0x01 for
        // screen byte 1 and 0x80 for byte 2.
        const auto validMask = static_cast<uint8_t>(0xFF << (8 - valid));
        const uint8_t bits = image[at];
        // The byte's 8 pixels start at px and straddle two screen bytes.
        const int px = x + 8 * b, byte = px >> 3, shift = px & 7;
        uint8_t* rowBytesOut = plane.data() + Offset(0, screenRow);
        if (byte >= 0 && byte < kRowBytes) {
          rowBytesOut[byte] = ApplyWrite(rowBytesOut[byte], static_cast<uint8_t>(bits >> shift),
                                         RasterOp::Replace, static_cast<uint8_t>(validMask >> shift));
        }
        // Tested apart from the first half because either may be off the screen: px -3 gives byte
        // -1 and shift 5, and the remaining 5 pixels go into byte 0.
        if (shift > 0 && byte + 1 >= 0 && byte + 1 < kRowBytes) {
          rowBytesOut[byte + 1] =
              ApplyWrite(rowBytesOut[byte + 1], static_cast<uint8_t>(bits << (8 - shift)), RasterOp::Replace,
                         static_cast<uint8_t>(validMask << (8 - shift)));
        }
      }
    }
  }
  ++d.revision;
}

}  // namespace dvx::test::oracle
