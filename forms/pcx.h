#pragma once
// The picture reader: finds a PCX picture inside a file (a library member or
// a file of its own), checks its header and decodes it into the display
// planes: its data read at once, decoded 512 bytes at a time, a plane line
// (a screen row, for a full-width picture) as soon as it is whole.
//
// Use: SetImageMember (optional), OpenImage, SetImageOrigin (optional),
// DecodeImage, which closes the file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pcx_header.h"

namespace dvx {

struct FormsContext;

// The header text OpenImage fills: the first 68 header bytes, then for an
// 8-bit picture the 768 bytes of its palette.
constexpr size_t kImageHeaderTextSize = 836;
constexpr size_t kImageHeaderCopied = 68;

// The reader's working state between the calls (FormsContext::pcxReader).
struct PcxReaderState {
  static constexpr size_t kReadSize = 512;  // data decoded at a time
  // The decoder looks at the data in blocks of this size; the data has
  // room after it for a last block that starts just before its end.
  static constexpr size_t kBlock = 64;

  int32_t memberOffset = 0;                          // where the next OpenImage finds the picture
  int32_t memberSize = 0;                            // 0: to the end of the file
  int16_t handle = -1;                               // the open picture file, -1 when none
  std::array<uint8_t, kReadSize + kBlock> buffer{};  // the header, an 8-bit picture's palette
  std::vector<uint8_t> data;   // the picture's data, read at once (kept for the next picture)
  std::vector<uint8_t> lines;  // decoded plane lines not yet placed (kept for the next picture)
  int64_t dataLeft = 0;        // encoded bytes of the picture still in the file
  PcxHeader geometry;          // the header of the open picture
  // Where the picture's top-left byte goes: a pixel row and a 0-based byte
  // column of the page. Kept apart (not as one offset) so that a column off
  // the screen clips instead of wrapping into the row above.
  int32_t originRow = 0;
  int32_t originColumn = 0;
  // Off: the decoder that needs AVX2 is passed over (so that tests see the
  // plain one gives the same pictures).
  bool vectorPathsAllowed = true;
};

// Where the next OpenImage finds its picture: offset and size inside the
// file; size 0 means the picture runs to the end of the file.
void SetImageMember(FormsContext& ctx, int32_t offset, int32_t size);

// Opens the picture in `file` and checks its header; returns -1 on success
// (the file stays open for DecodeImage), 0 on failure (the file is closed).
// Refused: a file that cannot be opened or read, a member of negative size
// or too short for a header, an encoding other than run-length, bits per
// pixel other than 1 or 8 (8 only with one plane), planes outside 1..4, a
// width below 1 pixel, or fewer bytes per line than the width needs. `header` must hold at least
// kImageHeaderTextSize characters; the first 68 header bytes are copied into it, and an 8-bit picture's
// 768-byte palette from the end of the member after them. Clears the member set by SetImageMember and the
// origin.
int16_t OpenImage(FormsContext& ctx, const std::string& file, std::string& header);

// Closes the open picture without decoding it.
void CloseImage(FormsContext& ctx);

// The picture's top-left corner goes to pixel row `row`, text column
// `column` (1-based, 8 pixels wide) of the page.
void SetImageOrigin(FormsContext& ctx, int16_t row, int16_t column);

// Decodes the open picture into display page `page` (0 the visible page at
// A000h, 1 the second page at A800h) and closes the file. ymax + 1 lines are
// drawn; pixels right of the picture's width are left as they are. What lies
// off the current screen or past the end of video memory is dropped, and a
// file that ends early (or fails to read) ends the picture there.
void DecodeImage(FormsContext& ctx, int16_t page);

}  // namespace dvx
