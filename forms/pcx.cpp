// The picture reader's file protocol: opening a picture in a file or a
// library member, reading its data in one read and handing it to the
// decoder 512 bytes at a time and what it makes to the plane writer.
#include "forms/pcx.h"

#include <algorithm>
#include <cstring>

#include "device/draw.h"
#include "device/files.h"
#include "forms/forms_context.h"
#include "forms/pcx_decode.h"
#include "forms/pcx_header.h"
#include "forms/pcx_planes.h"
#include "forms/pcx_vector.h"

namespace dvx {
namespace {

constexpr size_t kPcxPaletteSize = 768;  // an 8-bit picture's palette, at the member's end

// Reads the picture's data, as much of it as can reach the screen (every
// decoded byte takes at most two bytes of data), in one read into r.data;
// returns how many bytes arrived (fewer at the end of the member, or after
// a read error). The decoder may look kBlock bytes past them.
size_t ReadData(FormsContext& ctx, int64_t wanted) {
  PcxReaderState& r = ctx.pcxReader;
  const auto want = static_cast<size_t>(std::clamp<int64_t>(r.dataLeft, 0, 2 * wanted + 1));
  r.dataLeft = 0;
  if (r.data.size() < want + PcxReaderState::kBlock) r.data.resize(want + PcxReaderState::kBlock);
  return want == 0 ? 0 : ReadBlockPart(ctx, r.handle, r.data.data(), want);
}

// Decodes the open picture's data into `out` until the picture is full or
// the data ends (a run count without its value is then dropped, and a plane
// line cut short is placed as far as it came). The data is decoded a read's
// worth at a time into the line buffer and every plane line (or row) it
// completes placed. What is left moves to the buffer's front when that costs
// no more than what was placed, so the buffer stays in the cache, or when
// the buffer could not take another read's worth.
void Decode(FormsContext& ctx, PlaneWriter& out) {
  PcxReaderState& r = ctx.pcxReader;
  const size_t capacity = out.LineBytes() + 2 * pcx::kReadOutput;
  if (r.lines.size() < capacity) r.lines.resize(capacity);
  uint8_t* lines = r.lines.data();
  size_t filled = 0, placed = 0;  // decoded bytes in `lines`, and how many of them are placed
  uint32_t pending = 0;
  pcx::ExpandFunction expand = pcx::Expand;
  if (pcx::ExpandFunction wide = pcx::VectorExpand(); r.vectorPathsAllowed && wide != nullptr) expand = wide;
  const size_t size = ReadData(ctx, out.BytesWanted());
  for (size_t at = 0;; at += PcxReaderState::kReadSize) {
    if (at >= size) {
      if (filled > placed) out.Finish(lines + placed, filled - placed);
      return;
    }
    const size_t got = std::min(PcxReaderState::kReadSize, size - at);
    filled = static_cast<size_t>(expand(r.data.data() + at, got, lines + filled, pending) - lines);
    placed += out.PutLines(lines + placed, filled - placed);
    if (out.Done()) return;
    if (filled - placed <= placed || capacity - filled < pcx::kReadOutput) {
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
  if (!PcxHeaderIsUsable(r.geometry)) return fail();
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
