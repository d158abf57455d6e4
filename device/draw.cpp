/*
 * Paints into the bit planes of the display, where a pixel's colour is spread one bit per plane
 * and a byte holds eight neighbouring pixels. The public services turn a colour word into a Pen
 * and pass it to Line, Box or Fill, which clip and leave the writing to WritePixel and WriteSpan;
 * those two trust their coordinates. Text takes its own path and stores whole bytes. A screen
 * height of 0 ends each drawing call before it writes, and a call that gets past its early checks
 * raises the display's revision.
 */
#include "device/draw.h"

#include <algorithm>
#include <cstdlib>

#include "device/fonts.h"
#include "device/planar.h"

namespace dvx {
namespace {

struct Pen {
  uint8_t colour;
  RasterOp op;
};

// The word goes to unsigned first, so a negative one shifts zeros into the high byte. For example
// 6 + 6144 is 0x1806: colour 6, function byte 0x18, which is 24 or XOR.
Pen PenOf(int16_t colourOp) {
  const auto word = static_cast<uint16_t>(colourOp);
  return {static_cast<uint8_t>(word & 0x0F), RasterOpOfFunction(static_cast<uint8_t>(word >> 8))};
}

// Spreads one colour bit over eight pixels: colour 10, binary 1010, gives 0xFF for planes 1 and 3
// and 0x00 for planes 0 and 2.
uint8_t PlaneData(uint8_t colour, int plane) { return (colour >> plane) & 1 ? 0xFF : 0x00; }

// Callers clip: 0 <= x < 640, 0 <= y < screen height.
void WritePixel(Display& d, int x, int y, Pen pen) {
  const size_t offset = static_cast<size_t>(y * kRowBytes + (x >> 3));
  // The top bit is the leftmost pixel: x = 10 lies in byte 1 with mask 0x20.
  const auto mask = static_cast<uint8_t>(0x80 >> (x & 7));
  for (int p = 0; p < kPlaneCount; ++p) {
    uint8_t& byte = d.planes[static_cast<size_t>(p)][offset];
    byte = ApplyWrite(byte, PlaneData(pen.colour, p), pen.op, mask);
  }
}

// A horizontal run x0..x1 of row y, whole bytes where it covers them.
// Callers clip: 0 <= x0 <= x1 < 640, 0 <= y < screen height.
void WriteSpan(Display& d, int y, int x0, int x1, Pen pen) {
  const int first = x0 >> 3, last = x1 >> 3;
  // The masks cover the partly used end bytes. For x 3 to 21 the bytes are 0 to 2, leftMask is
  // 0x1F and rightMask is 0xFC.
  const auto leftMask = static_cast<uint8_t>(0xFF >> (x0 & 7));
  const auto rightMask = static_cast<uint8_t>(0xFF << (7 - (x1 & 7)));
  const size_t row = static_cast<size_t>(y * kRowBytes);
  for (int p = 0; p < kPlaneCount; ++p) {
    uint8_t* bytes = d.planes[static_cast<size_t>(p)].data() + row;
    const uint8_t data = PlaneData(pen.colour, p);
    // A run inside one byte needs both masks in a single write; two writes would reach outside the
    // run and apply XOR twice where the masks overlap.
    if (first == last) {
      bytes[first] = ApplyWrite(bytes[first], data, pen.op, static_cast<uint8_t>(leftMask & rightMask));
      continue;
    }
    bytes[first] = ApplyWrite(bytes[first], data, pen.op, leftMask);
    bytes[last] = ApplyWrite(bytes[last], data, pen.op, rightMask);
    // Short runs: plain loops the compiler widens beat library calls.
    uint8_t* const begin = bytes + first + 1;
    uint8_t* const end = bytes + last;
    // Plane data is either all ones or all zeros, so each operation on a whole byte shrinks to a
    // set, a clear, an inversion or nothing at all.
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
  // A horizontal run has the same pixels in either direction, so its ends can be sorted and
  // clamped without changing the line.
  if (y1 == y2) {
    if (y1 < 0 || y1 >= height) return;
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kScreenWidthPx - 1);
    if (left <= right) WriteSpan(d, y1, left, right, pen);
  } else {
    // Clipping pixel by pixel, not by moving the end points, keeps the error terms of the full
    // line and so the exact pixels on the screen.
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
  // With a height of 0, bottom is -1 and the test below returns before any row is written.
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), height - 1);
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kScreenWidthPx - 1);
  if (top > bottom || left > right) return;
  for (int y = top; y <= bottom; ++y) WriteSpan(d, y, left, right, pen);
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
  // Glyph 0 is fetched just to learn how many lines this font has. The bitmap below holds 16
  // lines, so a taller font would need a larger one.
  const int glyphLines = static_cast<int>(Glyph(h, 0).size());
  // Cells are counted along the rows, so wrapping after column 80 is the
  // next cell; cells before the screen's start or past its end are dropped.
  long cell = (static_cast<long>(row) - 1) * kTextColumns + (col - 1);
  size_t next = 0;
  // Cells before the screen use up characters. Row 0, column 1 is cell -80, so a text of 90 loses
  // its first 80 and the other 10 start at cell 0. A shorter text is used up here and the loop
  // never runs.
  if (cell < 0) {
    next = static_cast<size_t>(std::min<long>(-cell, static_cast<long>(text.size())));
    cell += static_cast<long>(next);
  }
  // One text row at a time: the row's glyph lines are gathered once, then
  // each plane's line is that bitmap, its inverse, or solid.
  uint8_t bitmap[16][kTextColumns];
  while (next < text.size()) {
    const long cellRow = cell / kTextColumns;
    // Only the row's top is tested, so a row cut by the screen's end still shows its upper lines:
    // with 8-line cells on 350 lines, row 44 starts at 344 and keeps 6.
    if (cellRow * h >= height) break;
    const int top = static_cast<int>(cellRow * h);
    const int firstCol = static_cast<int>(cell % kTextColumns);
    const int count = static_cast<int>(std::min<size_t>(kTextColumns - firstCol, text.size() - next));
    const int lines = std::min({h, glyphLines, height - top});
    for (int i = 0; i < count; ++i) {
      const auto glyph = Glyph(h, static_cast<uint8_t>(text[next + static_cast<size_t>(i)]));
      for (int s = 0; s < lines; ++s) bitmap[s][i] = glyph[static_cast<size_t>(s)];
    }
    // A cell is 8 pixels wide and starts on a byte boundary, so text needs no masks and no raster
    // operation.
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
  const size_t offset = static_cast<size_t>(y * kRowBytes + (x >> 3));
  const int bit = 7 - (x & 7);
  int16_t index = 0;
  // Plane p supplies bit p of the index; bits set in planes 2 and 3 give 4 + 8 = 12.
  for (int p = 0; p < kPlaneCount; ++p) {
    index = static_cast<int16_t>(index | (((d.planes[static_cast<size_t>(p)][offset] >> bit) & 1) << p));
  }
  return index;
}

void ResetGraphics(DeviceContext& ctx) { ctx.display.registers = GraphicsRegisters{}; }

void DrawStyledLine(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour,
                    uint16_t pattern) {
  Display& d = ctx.display;
  const int height = ScreenHeightPx(d);
  if (height == 0) return;
  // Both coordinates are swapped together, so pattern bit 15 falls on the end with the smaller x;
  // equal x values keep the given order.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const Pen pen{static_cast<uint8_t>(colour & 0x0F), RasterOp::Replace};
  WalkLine(x1, y1, x2, y2, [&](int x, int y, int n) {
    // The count n includes pixels off the screen, so clipping does not shift the pattern.
    if (!((pattern >> (15 - n % 16)) & 1)) return;
    if (x >= 0 && x < kScreenWidthPx && y >= 0 && y < height) WritePixel(d, x, y, pen);
  });
  ++d.revision;
}

// Only the low 4 bits of the colour are used and the operation is fixed, so an operation in the
// high byte has no effect here, unlike in DrawBox.
void DrawFrame(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  Box(ctx.display, x1, y1, x2, y2, Pen{static_cast<uint8_t>(colour & 0x0F), RasterOp::Replace});
}

void FillFrame(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  Fill(ctx.display, x1, y1, x2, y2, Pen{static_cast<uint8_t>(colour & 0x0F), RasterOp::Replace});
}

}  // namespace dvx
