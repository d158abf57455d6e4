/*
 * Copies rectangles of planar screen memory: within video memory, to and from byte buffers, and as
 * images at any pixel position. Rectangles are cut to the screen before or during the copy, which
 * then runs row by row. A 32-bit word of video memory holds one byte of each of the four planes,
 * so moves of whole bytes copy words, while images are shifted through GatherByte on the way out
 * and PutPlaneBits on the way in. Routines that write to the visible screen step the display's
 * revision.
 */
#include "device/screen_copy.h"

#include <algorithm>
#include <cstring>

#include "device/planar.h"

namespace dvx {
namespace {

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
ByteRect ClipToScreen(const Display& d, int col, int top, int width, int height) {
  // Sizes turn negative when nothing is left: column 85 with width 5 gives left 85, right 80 and
  // width -5. Callers therefore test Empty or clamp to 0.
  const int left = std::max(col, 0), right = std::min(col + width, kRowBytes);
  const int upper = std::max(top, 0), lower = std::min(top + height, ScreenHeightPx(d));
  return {left, upper, right - left, lower - upper};
}

// Needs a row and column that are not negative, since a negative sum would wrap to a huge offset.
size_t Offset(int col, int row) { return static_cast<size_t>(row * kRowBytes + col); }

// Low byte first: 640 is stored as 80h, 02h.
void PutWord(std::vector<uint8_t>& buffer, size_t at, int value) {
  buffer[at] = static_cast<uint8_t>(value & 0xFF);
  buffer[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

int GetWord(const std::vector<uint8_t>& buffer, size_t at) { return buffer[at] | (buffer[at + 1] << 8); }

// The four plane bytes that hold pixel bits x..x+7 of a row, as one byte per
// plane with pixel x in the top bit. Callers clip: 0 <= x < 640.
uint8_t GatherByte(const VideoMemory& memory, int plane, uint32_t rowStart, int x) {
  // Two neighbouring bytes are joined to 16 bits and the wanted 8 cut out. For x = 3 the pair
  // moves right by 5, so the last five bits of byte 0 lead and the first three of byte 1 follow.
  const int byte = x >> 3, shift = x & 7;
  const auto at = rowStart + static_cast<uint32_t>(byte);
  unsigned bits = static_cast<unsigned>(memory.PlaneByte(plane, at)) << 8;
  // The last byte of a row has no neighbour; zeros stand in, not the start of the row below.
  if (byte + 1 < kRowBytes) bits |= memory.PlaneByte(plane, at + 1);
  return static_cast<uint8_t>(bits >> (8 - shift));
}

// The bits of `mask` in one plane byte replaced by those of `bits`.
void PutPlaneBits(VideoMemory& memory, int plane, uint32_t offset, uint8_t bits, uint8_t mask) {
  // Plane 2, for example, lies in bits 16 to 23; the mask keeps the other planes' bytes as they
  // are.
  const int shift = 8 * plane;
  memory.SetWord(offset, ApplyWrite(memory.Word(offset), uint32_t{bits} << shift, RasterOp::Replace,
                                    uint32_t{mask} << shift));
}

// The words of a count of byte columns, all planes at once.
void MoveWords(VideoMemory& memory, size_t to, size_t from, size_t count) {
  std::memmove(memory.Words(static_cast<uint32_t>(to)), memory.Words(static_cast<uint32_t>(from)),
               count * sizeof(uint32_t));
}

}  // namespace

void ScrollBlock(DeviceContext& ctx, int16_t byteCol, int16_t y, int16_t widthBytes, int16_t heightRows,
                 int16_t dxBytes, int16_t dyRows) {
  Display& d = ctx.display;
  const ByteRect r = ClipToScreen(d, byteCol, y, widthBytes, heightRows);
  const int dx = dxBytes, dy = dyRows;
  // What has both a source and a target inside the rectangle: 4 columns moved by 1 leave 3. A
  // shift as large as the rectangle leaves nothing to move.
  const int moveWidth = r.width - std::abs(dx), moveHeight = r.height - std::abs(dy);
  if (r.Empty() || moveWidth <= 0 || moveHeight <= 0) return;
  // For column 10, width 4 and dx = -2, columns 12 and 13 go to 10 and 11.
  const int srcCol = dx >= 0 ? r.col : r.col - dx, dstCol = dx >= 0 ? r.col + dx : r.col;
  // Bottom-up when moving down and top-down when moving up, so overlapping
  // rows are read before they are overwritten; memmove covers the columns.
  for (int i = 0; i < moveHeight; ++i) {
    // With three rows from row 20 and dy = 1, row 21 goes to 22 first, then row 20 to 21.
    const int n = dy >= 0 ? moveHeight - 1 - i : i;
    const int srcRow = dy >= 0 ? r.top + n : r.top - dy + n, dstRow = dy >= 0 ? r.top + dy + n : r.top + n;
    MoveWords(d.memory, Offset(dstCol, dstRow), Offset(srcCol, srcRow), static_cast<size_t>(moveWidth));
  }
  ++d.revision;
}

void CopyScreenArea(DeviceContext& ctx, int16_t byteCol, int16_t y, int16_t widthBytes, int16_t heightRows,
                    std::vector<uint8_t>& buffer, int16_t direction) {
  Display& d = ctx.display;
  // The buffer's header is not read on a restore: the size comes from the arguments, so they must
  // be those of the save for the rows to line up.
  const ByteRect r = ClipToScreen(d, byteCol - 1, y, widthBytes, heightRows);
  // Clamped so that saving a rectangle off the screen still gives a buffer with its four header
  // bytes.
  const int w = std::max(r.width, 0), h = std::max(r.height, 0);
  const auto rowBytes = static_cast<size_t>(w);
  if (direction == 0) {
    // Every byte is written below, so a buffer kept from the last save is
    // reused as it is.
    buffer.resize(4 + kPlaneCount * rowBytes * static_cast<size_t>(h));
    PutWord(buffer, 0, 8 * w);
    PutWord(buffer, 2, h);
  }
  size_t at = 4;
  for (int row = 0; row < h; ++row, at += kPlaneCount * rowBytes) {
    const auto offset = static_cast<uint32_t>(Offset(r.col, r.top + row));
    uint32_t* screen = d.memory.Words(offset);
    if (direction == 0) {
      SeparatePlanes(screen, rowBytes, buffer.data() + at, rowBytes);
    } else if (at + kPlaneCount * rowBytes <= buffer.size()) {
      InterleavePlanes(buffer.data() + at, rowBytes, rowBytes, screen);
    } else {
      // A buffer cut short: each plane's bytes as far as it holds them.
      for (int p = 0; p < kPlaneCount; ++p) {
        // With 10 columns and a 10-byte buffer, plane 0 of the first row gets bytes 4 to 9; plane
        // 1 would start at 14 and is passed over.
        const size_t from = at + static_cast<size_t>(p) * rowBytes;
        if (from < buffer.size())
          StorePlaneBytes(d.memory, p, offset, buffer.data() + from,
                          std::min(rowBytes, buffer.size() - from));
      }
    }
  }
  if (direction != 0 && w > 0 && h > 0) ++d.revision;
  // The map mask has one bit a plane and the read map is a plane number, so 8 and 3 both select
  // plane 3.
  d.registers.mapMask = 0x08;
  d.registers.readMap = 3;
}

void CopyScreenAreaOffscreen(DeviceContext& ctx, int16_t byteCol, int16_t y, int16_t widthBytes,
                             int16_t heightRows, int16_t direction) {
  Display& d = ctx.display;
  const int32_t segment = ctx.settings[setting::SpareSegment];
  if (segment < kVideoSegment || segment > 0xAFFF) return;
  // A segment unit is 16 bytes, so A800h is byte 8000h of each plane. The range check above keeps
  // the difference from going negative.
  const size_t base = static_cast<size_t>(segment - kVideoSegment) * 16;
  const ByteRect r = ClipToScreen(d, byteCol - 1, y, widthBytes, heightRows);
  if (r.Empty()) return;
  for (int row = 0; row < r.height; ++row) {
    // Rows are packed by the clipped width, so a restore finds them only with the rectangle of the
    // save.
    const size_t area = base + static_cast<size_t>(row * r.width);
    if (area >= kPlaneBytes) break;
    // The last row may fit in part: 80 columns from A000h put row 307 at 65520, with room for 16
    // bytes.
    const size_t count = std::min(static_cast<size_t>(r.width), kPlaneBytes - area);
    const size_t screen = Offset(r.col, r.top + row);
    if (direction == 0) {
      MoveWords(d.memory, area, screen, count);
    } else {
      MoveWords(d.memory, screen, area, count);
    }
  }
  if (direction != 0) ++d.revision;
}

void CopyPageRows(DeviceContext& ctx, int16_t srcCol, int16_t srcRow, int16_t widthBytes, int16_t rowCount,
                  int16_t dstCol, int16_t dstRow, int16_t skip) {
  Display& d = ctx.display;
  const int height = ScreenHeightPx(d);
  // Columns that lie inside a row on both sides.
  const int sc = srcCol - 1, dc = dstCol - 1;
  // Offsets into the row, shared by both sides. Copying 20 columns from 70 to -5 gives sc = 69 and
  // dc = -6, so first is 6 and last 11: columns 75 to 79 go to 0 to 4.
  const int first = std::max({0, -sc, -dc});
  const int last = std::min({static_cast<int>(widthBytes), kRowBytes - sc, kRowBytes - dc});
  if (height == 0 || first >= last) return;
  const int step = skip + 1;
  for (int i = 0; i < rowCount; ++i) {
    const int sr = srcRow + i * step, dr = dstRow + i * step;
    if (dr < 0 || dr >= height || sr < 0) continue;
    // The source row is limited by the end of the plane, not by the screen height.
    const size_t source = kSecondPageOffset + Offset(sc + first, sr);
    if (source >= kPlaneBytes) continue;
    const size_t count = std::min(static_cast<size_t>(last - first), kPlaneBytes - source);
    MoveWords(d.memory, Offset(dc + first, dr), source, count);
  }
  ++d.revision;
}

void CaptureImage(DeviceContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  std::vector<uint8_t>& image) {
  const Display& d = ctx.display;
  // The corners may come in either order and are both included. A rectangle off the screen ends up
  // as a bare header.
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
    const auto rowStart = static_cast<uint32_t>(Offset(0, top + row));
    for (int p = 0; p < kPlaneCount; ++p) {
      for (int b = 0; b < rowBytes; ++b) {
        // 8 * b is at most width - 1, so the position never passes the right edge, as GatherByte
        // requires.
        uint8_t bits = GatherByte(d.memory, p, rowStart, left + 8 * b);
        // 13 pixels leave 5 in the second byte, so the mask is F8h; a width divisible by 8 keeps
        // the whole byte.
        if (b == rowBytes - 1) bits &= lastMask;
        image[at++] = bits;
      }
    }
  }
}

void PutImage(DeviceContext& ctx, int16_t x, int16_t y, const std::vector<uint8_t>& image) {
  Display& d = ctx.display;
  const int screenHeight = ScreenHeightPx(d);
  if (image.size() < 4 || screenHeight == 0) return;
  const int width = GetWord(image, 0), height = GetWord(image, 2);
  const int rowBytes = (width + 7) / 8;
  size_t at = 4;
  // The header may claim up to 65535 rows, so the end of the data stops the loop too.
  for (int row = 0; row < height && at < image.size(); ++row) {
    const int screenRow = y + row;
    for (int p = 0; p < kPlaneCount; ++p) {
      for (int b = 0; b < rowBytes; ++b, ++at) {
        if (at >= image.size()) break;
        // Bytes of rows off the screen are still counted by the loop, which keeps the position in
        // step with plane and column.
        if (screenRow < 0 || screenRow >= screenHeight) continue;
        // Padding bits must not reach the screen: at width 13 the second byte has 5 valid pixels.
        const int valid = std::min(8, width - 8 * b);
        const auto validMask = static_cast<uint8_t>(0xFF << (8 - valid));
        const uint8_t bits = image[at];
        // The byte's 8 pixels start at px and straddle two screen bytes.
        const int px = x + 8 * b, byte = px >> 3, shift = px & 7;
        const auto rowStart = static_cast<uint32_t>(Offset(0, screenRow));
        if (byte >= 0 && byte < kRowBytes) {
          PutPlaneBits(d.memory, p, rowStart + static_cast<uint32_t>(byte),
                       static_cast<uint8_t>(bits >> shift), static_cast<uint8_t>(validMask >> shift));
        }
        // For px = -5 the byte is -1 and the shift 3: the first part is dropped and the last three
        // pixels land in byte 0.
        if (shift > 0 && byte + 1 >= 0 && byte + 1 < kRowBytes) {
          PutPlaneBits(d.memory, p, rowStart + static_cast<uint32_t>(byte + 1),
                       static_cast<uint8_t>(bits << (8 - shift)),
                       static_cast<uint8_t>(validMask << (8 - shift)));
        }
      }
    }
  }
  ++d.revision;
}

}  // namespace dvx
