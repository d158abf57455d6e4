#include "forms/pcx.h"

#include <algorithm>
#include <cstring>

#include "device/display.h"
#include "device/draw.h"
#include "device/files.h"
#include "device/planar.h"
#include "forms/forms_context.h"

namespace dvx {
namespace {

constexpr size_t kPcxPaletteSize = 768;  // an 8-bit picture's palette, at the member's end
constexpr uint8_t kRunMark = 0xC0;       // bytes above it are run counts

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

// `count` (1..63 from a run, up to a line from a clipped one) copies of
// `value`: short runs are most of a picture, so no call for them.
inline void Fill(uint8_t* to, uint8_t value, int32_t count) {
  if (count < 8) {
    for (int32_t i = 0; i < count; ++i) to[i] = value;
    return;
  }
  uint64_t pattern = 0x0101010101010101ull * value;
  for (int32_t i = 0; i + 8 <= count; i += 8) std::memcpy(to + i, &pattern, 8);
  std::memcpy(to + count - 8, &pattern, 8);  // the tail, overlapping
}

// Places decoded bytes into the planes: plane line after plane line, each
// plane line starting again at the left edge of the picture, then the next
// screen row. Bytes right of the picture's width (padding) and bytes off the
// screen are passed over; the byte that holds the picture's right edge is
// written through the bit mask so that the screen right of it stays.
class PlaneWriter {
 public:
  PlaneWriter(FormsContext& ctx, int16_t page) : ctx_(ctx) {
    const PcxReaderState& r = ctx.pcxReader;
    const PcxHeader& g = r.geometry;
    width_ = g.Width();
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
    int32_t wholeBytes = width_ / 8;
    int32_t firstOnScreen = std::max(0, -originColumn_);
    int32_t pastScreen = kRowBytes - originColumn_;
    wholeBegin_ = firstOnScreen;
    wholeEnd_ = std::max(wholeBegin_, std::min(wholeBytes, pastScreen));
    if (width_ % 8 != 0 && wholeBytes >= firstOnScreen && wholeBytes < pastScreen) {
      edgeByte_ = wholeBytes;
      edgeMask_ = static_cast<uint8_t>(0xFF00 >> (width_ % 8));
    }
    StartPlaneLine();
  }

  bool Done() const { return done_; }

  // The part of the plane line that the decoding loop fills by itself: its
  // whole stored bytes, as base[0..end), with the next byte at base[pos]
  // (pos may lie outside when the next byte is not stored). The loop calls
  // SpanFull when pos reaches end; every other byte goes through Put.
  struct Span {
    uint8_t* base;
    int32_t pos;
    int32_t end;
  };
  Span FastSpan() const { return {plane_ + (at_ + lineBegin_), byte_ - lineBegin_, lineEnd_ - lineBegin_}; }
  void Resume(const Span& span) { byte_ = span.pos + lineBegin_; }

  // After the loop filled the span to its end: on to the next plane line
  // when that was the line's last byte. Returns false once the picture is full.
  bool SpanFull(const Span& span) {
    Resume(span);
    return byte_ != bytesPerLine_ || NextPlaneLine();
  }

  // Places `count` copies of `value`; a run that passes the end of a plane
  // line goes on in the next one. Returns false once the last line is full.
  bool Put(uint8_t value, int32_t count) {
    while (count > 0) {
      int32_t n = std::min(count, bytesPerLine_ - byte_);
      int32_t from = std::max(byte_, lineBegin_), to = std::min(byte_ + n, lineEnd_);
      if (from < to) Fill(plane_ + (at_ + from), value, to - from);
      if (lineEdge_ >= byte_ && lineEdge_ < byte_ + n) PutEdge(value);
      byte_ += n;
      count -= n;
      if (byte_ == bytesPerLine_ && !NextPlaneLine()) return false;
    }
    return true;
  }

 private:
  void StartPlaneLine() {
    int32_t row = originRow_ + line_;
    if (row >= rowLimit_) {
      done_ = true;  // this line and all below it are off the screen
      return;
    }
    bool onScreen = row >= 0;
    lineBegin_ = wholeBegin_;
    lineEnd_ = onScreen ? wholeEnd_ : wholeBegin_;
    lineEdge_ = onScreen ? edgeByte_ : -1;
    at_ = pageBase_ + std::max(row, 0) * kRowBytes + originColumn_;
    plane_ = ctx_.display.planes[static_cast<size_t>(planeIndex_)].data();
    ctx_.display.registers.mapMask = static_cast<uint8_t>(1 << planeIndex_);
  }

  bool NextPlaneLine() {
    byte_ = 0;
    if (++planeIndex_ == planes_) {
      planeIndex_ = 0;
      if (++line_ > lastLine_) done_ = true;
    }
    if (!done_) StartPlaneLine();
    return !done_;
  }

  void PutEdge(uint8_t value) {
    ctx_.display.registers.bitMask = edgeMask_;
    WriteVideoByte(ctx_, static_cast<uint32_t>(at_ + lineEdge_), value);
    ctx_.display.registers.bitMask = 0xFF;
  }

  FormsContext& ctx_;
  int32_t width_ = 0, bytesPerLine_ = 0, planes_ = 0, lastLine_ = 0;
  int32_t originRow_ = 0, originColumn_ = 0, pageBase_ = 0, rowLimit_ = 0;
  int32_t wholeBegin_ = 0, wholeEnd_ = 0, edgeByte_ = -1;
  uint8_t edgeMask_ = 0xFF;
  // The plane line being filled.
  int32_t line_ = 0, planeIndex_ = 0, byte_ = 0;
  int32_t lineBegin_ = 0, lineEnd_ = 0, lineEdge_ = -1;
  int32_t at_ = 0;  // offset of the line's byte 0 (only bytes on the screen are used)
  uint8_t* plane_ = nullptr;
  bool done_ = false;
};

// Decodes the open picture's data into `out` until the picture is full or
// the data ends.
void Decode(FormsContext& ctx, PlaneWriter& out) {
  uint8_t* buffer = ctx.pcxReader.buffer.data();
  size_t avail = ReadData(ctx, buffer, PcxReaderState::kBufferSize), pos = 0;
  PlaneWriter::Span span = out.FastSpan();
  for (;;) {
    // Every byte here has its successor in the buffer, so a run count and
    // its value are both at hand. The span lives in locals: this loop is
    // where the time goes.
    while (pos + 1 < avail) {
      uint8_t b = buffer[pos++];
      bool more;
      if (b <= kRunMark) {
        if (static_cast<uint32_t>(span.pos) < static_cast<uint32_t>(span.end)) {
          span.base[span.pos++] = b;
          if (span.pos != span.end) continue;
          more = out.SpanFull(span);
        } else {
          out.Resume(span);
          more = out.Put(b, 1);
        }
      } else {
        int32_t count = b - kRunMark;
        uint8_t value = buffer[pos++];
        if (span.pos >= 0 && span.pos + count <= span.end) {
          Fill(span.base + span.pos, value, count);
          span.pos += count;
          if (span.pos != span.end) continue;
          more = out.SpanFull(span);
        } else {
          out.Resume(span);
          more = out.Put(value, count);
        }
      }
      if (!more) return;
      span = out.FastSpan();
    }
    // Keep the look-ahead byte at the front and read the next 512 after it.
    size_t kept = avail - pos;
    if (kept == 1) buffer[0] = buffer[pos];
    size_t got = ReadData(ctx, buffer + kept, PcxReaderState::kReadSize);
    if (got == 0) {
      // The data ends: a last literal still counts, a run without its value not.
      out.Resume(span);
      if (kept == 1 && buffer[0] <= kRunMark) out.Put(buffer[0], 1);
      return;
    }
    avail = kept + got;
    pos = 0;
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
    if (FileErrorFlag(ctx) || ReadBlockPart(ctx, handle, to, kPcxPaletteSize) != kPcxPaletteSize) return fail();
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
