// A picture file as the engine meets it: the header decoded and encoded
// again, and the picture opened and decoded on every adapter, in the mode
// the adapter has, at the made origin and at one the input chooses, on both
// pages. Checks that the header survives its own encoding, that the plain
// decoder gives what the vector one gives, and that a picture read as a
// member of a larger file decodes as it does alone.
#include <algorithm>

#include "device/display.h"
#include "device/files.h"
#include "device/video_mode.h"
#include "forms/forms_context.h"
#include "forms/pcx.h"
#include "fuzz/fuzz_support.h"

namespace {

using dvx::fuzz::Check;

constexpr dvx::Adapter kAdapters[] = {dvx::Adapter::VgaColour, dvx::Adapter::EgaColour, dvx::Adapter::EgaMono,
                                      dvx::Adapter::Cga,       dvx::Adapter::Hercules,  dvx::Adapter::Mono};

void CheckHeaderEncoding(const uint8_t* data, size_t size) {
  std::array<uint8_t, dvx::kPcxHeaderSize> raw{};
  std::copy_n(data, std::min(size, raw.size()), raw.begin());
  std::array<uint8_t, dvx::kPcxHeaderSize> once{}, twice{};
  dvx::EncodePcxHeader(dvx::DecodePcxHeader(raw), once);
  dvx::EncodePcxHeader(dvx::DecodePcxHeader(once), twice);
  Check(once == twice, "a decoded header does not encode back the same");
}

// Opens and decodes; whether it opened.
bool Decode(dvx::FormsContext& ctx, const std::string& file, int16_t row, int16_t column, int16_t page) {
  std::string header(dvx::kImageHeaderTextSize, ' ');
  if (dvx::OpenImage(ctx, file, header) == 0) {
    Check(ctx.pcxReader.handle == -1, "a refused picture left its file open");
    return false;
  }
  Check(header.size() >= dvx::kImageHeaderTextSize, "OpenImage shortened the header text");
  if (row != 0 || column != 0) dvx::SetImageOrigin(ctx, row, column);
  dvx::DecodeImage(ctx, page);
  Check(ctx.pcxReader.handle == -1, "DecodeImage left the file open");
  return true;
}

void SetScreen(dvx::FormsContext& ctx, dvx::Adapter adapter) {
  dvx::SelectAdapter(ctx, adapter);
  if (!dvx::SetVideoMode(ctx, dvx::video_mode::Vga)) dvx::SetVideoMode(ctx, dvx::video_mode::Ega);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckHeaderEncoding(data, size);
  const std::string alone = dvx::fuzz::WriteScratch("PICTURE.PCX", {data, size});
  // The resolution words, which the reader has no use for, choose the second origin.
  const auto row = static_cast<int16_t>(size > 13 ? data[12] | (data[13] << 8) : 0);
  const auto column = static_cast<int16_t>(size > 15 ? static_cast<int8_t>(data[14]) : 0);

  dvx::FormsContext ctx;
  for (dvx::Adapter adapter : kAdapters) {
    SetScreen(ctx, adapter);
    if (!Decode(ctx, alone, 0, 0, 0)) break;  // the header alone decides
    Decode(ctx, alone, row, column, 1);
  }

  // The plain decoder gives what the vector one gives.
  SetScreen(ctx, dvx::Adapter::VgaColour);
  const bool opened = Decode(ctx, alone, row, column, 0);
  const dvx::VideoMemory memory = ctx.display.memory;
  SetScreen(ctx, dvx::Adapter::VgaColour);
  ctx.pcxReader.vectorPathsAllowed = false;
  Decode(ctx, alone, row, column, 0);
  ctx.pcxReader.vectorPathsAllowed = true;
  Check(ctx.display.memory == memory, "the plain decoder differs from the vector one");

  // The same picture inside a library-like file, after other bytes and before
  // more (size 0 would mean "to the end of the file").
  if (size == 0) return 0;
  std::vector<uint8_t> wrapped(7, 0xC5);
  wrapped.insert(wrapped.end(), data, data + size);
  wrapped.insert(wrapped.end(), 9, 0xC3);
  const std::string inside = dvx::fuzz::WriteScratch("WRAPPED.DVK", wrapped);
  SetScreen(ctx, dvx::Adapter::VgaColour);
  dvx::SetImageMember(ctx, 7, static_cast<int32_t>(size));
  Check(Decode(ctx, inside, row, column, 0) == opened, "a member opens differently from its own file");
  Check(ctx.display.memory == memory, "a member decodes differently from its own file");

  int16_t handle = -1;
  dvx::OpenFile(ctx, alone, handle);
  Check(handle == dvx::OpenFiles::kFirstHandle, "a call left a file open");
  return 0;
}
