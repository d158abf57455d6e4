#pragma once
// The 128-byte header of a PCX picture: the fields the reader uses and the
// writer fills, at their file offsets. Reading and writing mirror each other.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dvx {

constexpr size_t kPcxHeaderSize = 128;
constexpr uint8_t kPcxManufacturer = 0x0A;
constexpr uint8_t kPcxRunLength = 1;  // the only encoding there is
// In the encoded data, a byte above this is a run count (the byte less the
// mark) and the next byte the value repeated.
constexpr uint8_t kPcxRunMark = 0xC0;

// Sixteen red, green, blue triplets, 0..255 each.
using PcxPalette = std::array<std::array<uint8_t, 3>, 16>;

struct PcxHeader {
  uint8_t encoding = kPcxRunLength;
  uint8_t bitsPerPixel = 1;
  uint16_t xmin = 0;
  uint16_t ymin = 0;
  uint16_t xmax = 0;
  uint16_t ymax = 0;
  uint16_t hres = 0;
  uint16_t vres = 0;
  PcxPalette palette{};
  uint8_t planes = 4;
  uint16_t bytesPerLine = 0;

  // Pixels per scan line and lines; zero or less for a header that makes
  // no sense.
  int32_t Width() const { return int32_t{xmax} - int32_t{xmin} + 1; }
  int32_t Height() const { return int32_t{ymax} - int32_t{ymin} + 1; }
};

PcxHeader DecodePcxHeader(std::span<const uint8_t, kPcxHeaderSize> bytes);
// The same for a header of which only the first bytes are at hand, such as
// the header text OpenImage fills; the bytes missing read as zero.
PcxHeader DecodePcxHeaderStart(std::string_view start);
void EncodePcxHeader(const PcxHeader& header, std::span<uint8_t, kPcxHeaderSize> bytes);

// Whether a whole PCX file (header, run-length data and, for an 8-bit
// picture, the palette at its end) holds every line its header promises:
// Height() lines of `planes` x `bytesPerLine` bytes. False for a picture cut
// short, which the decoder ends where its data ends.
bool PcxDataComplete(std::span<const uint8_t> file);

// The checks a header must pass before anything is decoded from it: beyond
// these, decoding needs nothing of the header to stay inside its buffers.
// Run-length encoded; 1 bit per pixel in 1 to 4 planes, or 8 in one; a width
// of at least 1 pixel and enough bytes a line for it.
bool PcxHeaderIsUsable(const PcxHeader& header);

// The one decision every command and ShowFormImage take on a form picture:
// "" when the header describes one (run-length encoded, 1 bit per pixel in 1
// to 4 planes, at least 1 and at most 640 x 480 pixels), else why not, as the
// words that follow the picture's name ("is a 256-colour picture ...").
std::string FormPictureRefusal(const PcxHeader& header);

// The same for a whole file, which must also be a PCX file and hold every
// line ("ends before its last line", kPcxCutShort).
std::string FormPictureFileRefusal(std::span<const uint8_t> file);
inline constexpr const char* kPcxCutShort = "ends before its last line";

// What a usable picture's header asks that is drawn otherwise: an origin
// other than 0,0 is not a placement (the picture is drawn from the top-left
// corner, or the origin the host sets). "" when there is nothing to say.
std::string FormPictureNote(const PcxHeader& header);

// The colours a form picture is shown with: its header's, except that a
// 2-colour picture whose two entries are both black (what some writers put
// in an old header that has no palette) shows black and white.
PcxPalette FormPicturePalette(const PcxHeader& header);

}  // namespace dvx
