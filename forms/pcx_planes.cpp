#include "forms/pcx_planes.h"

#include <algorithm>

#include "device/display.h"
#include "device/planar.h"

namespace dvx {

PlaneWriter::PlaneWriter(FormsContext& ctx, int16_t page) : ctx_(ctx) {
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
  // Every plane line is one whole row of its plane (the origin column is
  // then 0): the usual screen-sized form picture.
  fullRows_ = planes_ == kPlaneCount && bytesPerLine_ == kRowBytes && wholeBegin_ == 0 &&
              wholeEnd_ == kRowBytes && edgeByte_ < 0;
  StartLine();
}

size_t PlaneWriter::PutLines(const uint8_t* lines, size_t count) {
  size_t used = 0;
  for (; plane_ != 0 && count - used >= LineBytes() && !done_; used += LineBytes()) Put(lines + used);
  // A full-width picture on the screen goes a screen row of four planes at
  // a time, without the per-line clipping.
  if (fullRows_ && !done_ && plane_ == 0 && row_ >= 0) {
    constexpr size_t kRow = size_t{kPlaneCount} * kRowBytes;
    const int32_t rowsLeft = std::min(lastLine_ - line_, rowLimit_ - 1 - row_) + 1;
    const int32_t rows = std::min(rowsLeft, static_cast<int32_t>((count - used) / kRow));
    StorePlaneRows(ctx_.display.memory, static_cast<uint32_t>(at_), lines + used, kRowBytes,
                   static_cast<size_t>(rows));
    used += static_cast<size_t>(rows) * kRow;
    if (rows == rowsLeft) {
      done_ = true;
      return used;
    }
    line_ += rows;
    row_ += rows;
    at_ += rows * kRowBytes;
    // Less than a row is left: it waits for the rest of its row, which
    // then goes in whole.
    return used;
  }
  return used + PutEach(lines + used, count - used);
}

size_t PlaneWriter::PutEach(const uint8_t* lines, size_t count) {
  size_t used = 0;
  for (; count - used >= LineBytes() && !done_; used += LineBytes()) Put(lines + used);
  return used;
}

void PlaneWriter::Finish(const uint8_t* lines, size_t count) {
  const size_t used = PutEach(lines, count);
  if (!done_ && used < count) Place(lines + used, static_cast<int32_t>(count - used));
}

int64_t PlaneWriter::BytesWanted() const {
  if (done_) return 0;
  const int64_t lines = std::min<int64_t>(int64_t{lastLine_} + 1, int64_t{rowLimit_} - originRow_);
  return std::max<int64_t>(lines, 0) * planes_ * bytesPerLine_;
}

void PlaneWriter::Put(const uint8_t* line) {
  Place(line, bytesPerLine_);
  if (++plane_ == planes_) {
    plane_ = 0;
    if (++line_ > lastLine_) done_ = true;
    if (!done_) StartLine();
  }
}

// The first `count` bytes of a plane line, as far as they are on the screen.
void PlaneWriter::Place(const uint8_t* line, int32_t count) {
  if (row_ < 0) return;
  const int32_t end = std::min(wholeEnd_, count);
  if (end > wholeBegin_) {
    StorePlaneBytes(ctx_.display.memory, plane_, static_cast<uint32_t>(at_ + wholeBegin_), line + wholeBegin_,
                    static_cast<size_t>(end - wholeBegin_));
  }
  if (edgeByte_ >= 0 && edgeByte_ < count) PutEdge(line[edgeByte_]);
}

void PlaneWriter::StartLine() {
  row_ = originRow_ + line_;
  if (row_ >= rowLimit_) {
    done_ = true;  // this line and all below it are off the screen
    return;
  }
  at_ = pageBase_ + std::max(row_, 0) * kRowBytes + originColumn_;
}

void PlaneWriter::PutEdge(uint8_t value) {
  ctx_.display.registers.mapMask = static_cast<uint8_t>(1 << plane_);
  ctx_.display.registers.bitMask = edgeMask_;
  WriteVideoByte(ctx_, static_cast<uint32_t>(at_ + edgeByte_), value);
  ctx_.display.registers.bitMask = 0xFF;
}

}  // namespace dvx
