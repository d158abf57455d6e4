#pragma once
// The 128-byte header of a PCX picture: the fields the reader uses and the
// writer fills, at their file offsets. Reading and writing mirror each other.
#include <array>
#include <cstdint>
#include <span>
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

  // Pixels per scan line; zero or less for a header that makes no sense.
  int32_t Width() const { return int32_t{xmax} - int32_t{xmin} + 1; }
};

PcxHeader DecodePcxHeader(std::span<const uint8_t, kPcxHeaderSize> bytes);
// The same for a header of which only the first bytes are at hand, such as
// the header text OpenImage fills; the bytes missing read as zero.
PcxHeader DecodePcxHeaderStart(std::string_view start);
void EncodePcxHeader(const PcxHeader& header, std::span<uint8_t, kPcxHeaderSize> bytes);

// Whether a whole PCX file (header, run-length data and, for an 8-bit
// picture, the palette at its end) holds every line its header promises:
// ymax + 1 lines of `planes` x `bytesPerLine` bytes. False for a picture cut
// short, which the decoder ends where its data ends.
bool PcxDataComplete(std::span<const uint8_t> file);

// The checks a header must pass before anything is decoded from it: beyond
// these, decoding needs nothing of the header to stay inside its buffers.
// Run-length encoded; 1 bit per pixel in 1 to 4 planes, or 8 in one; a width
// of at least 1 pixel and enough bytes a line for it.
bool PcxHeaderIsUsable(const PcxHeader& header);

}  // namespace dvx
