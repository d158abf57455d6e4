#pragma once
// Decoded plane lines into the display planes, clipped to the screen.
#include <cstddef>
#include <cstdint>

#include "forms_context.h"

namespace dvx {

// Places decoded plane lines into the planes: plane line after plane line,
// each plane line starting again at the left edge of the picture, then the
// next screen row. Bytes right of the picture's width (padding) and bytes
// off the screen are passed over; the byte that holds the picture's right
// edge is written through the bit mask so that the screen right of it stays.
class PlaneWriter {
 public:
  // For the open picture of ctx.pcxReader, into display page `page`.
  PlaneWriter(FormsContext& ctx, int16_t page);

  bool Done() const { return done_; }
  size_t LineBytes() const { return static_cast<size_t>(bytesPerLine_); }

  // Places whole plane lines from the start of `lines` (`count` bytes);
  // returns how many bytes it used. A full-width picture's row goes in only
  // when all its plane lines are there. Done() tells when the picture is full.
  size_t PutLines(const uint8_t* lines, size_t count);

  // Places what is left where the data ended: the whole plane lines, then
  // the first bytes of the next one, whose rest stays as it was.
  void Finish(const uint8_t* lines, size_t count);

  // The most decoded bytes the picture can place: its plane lines down to
  // the last screen row.
  int64_t BytesWanted() const;

 private:
  // Places the next plane line, LineBytes() bytes.
  void Put(const uint8_t* line);
  // Places whole plane lines one at a time; returns the bytes used.
  size_t PutEach(const uint8_t* lines, size_t count);
  // The first `count` bytes of a plane line, as far as they are on the screen.
  void Place(const uint8_t* line, int32_t count);
  void StartLine();
  void PutEdge(uint8_t value);

  FormsContext& ctx_;
  int32_t bytesPerLine_ = 0, planes_ = 0, lastLine_ = 0;
  int32_t originRow_ = 0, originColumn_ = 0, pageBase_ = 0, rowLimit_ = 0;
  int32_t wholeBegin_ = 0, wholeEnd_ = 0, edgeByte_ = -1;
  uint8_t edgeMask_ = 0xFF;
  // The picture line being placed: its screen row (negative above the
  // screen) and the offset of its byte 0 (only bytes on the screen are used).
  int32_t line_ = 0, plane_ = 0, row_ = 0, at_ = 0;
  bool done_ = false, fullRows_ = false;
};

}  // namespace dvx
