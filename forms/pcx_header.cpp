/*
 * Converts a picture's first 128 bytes to and from a PcxHeader, and judges from that struct, or
 * from a whole file, whether the picture can be used. Decoding a header checks nothing, so its
 * result has to pass one of the checks before anything relies on it. The check of a form picture
 * asks the general one last and puts its own wording on each failure; the check of a whole file
 * adds a count of the encoded data. Nothing here keeps state between calls.
 */
#include "forms/pcx_header.h"

#include <algorithm>

#include "device/display.h"
#include "device/planar.h"
#include "forms/little_endian.h"

namespace dvx {
namespace {

// Offsets of the used fields in the header.
constexpr size_t kManufacturerAt = 0;
constexpr size_t kVersionAt = 1;
constexpr size_t kEncodingAt = 2;
constexpr size_t kBitsPerPixelAt = 3;
constexpr size_t kXminAt = 4;
constexpr size_t kYminAt = 6;
constexpr size_t kXmaxAt = 8;
constexpr size_t kYmaxAt = 10;
constexpr size_t kHresAt = 12;
constexpr size_t kVresAt = 14;
constexpr size_t kPaletteAt = 16;
// The palette fills bytes 16 to 63 and byte 64 belongs to no field here, so the planes come at 65.
constexpr size_t kPlanesAt = 65;
constexpr size_t kBytesPerLineAt = 66;
constexpr size_t kPaletteInfoAt = 68;

// Version 5 is the one that carries a palette; readers ignore it anyway.
constexpr uint8_t kVersion = 5;
constexpr uint8_t kColourPaletteInfo = 1;

// Unsigned, so a stored 0xFFFF reads as 65535, not -1.
uint16_t Word(std::span<const uint8_t, kPcxHeaderSize> bytes, size_t at) {
  return static_cast<uint16_t>(LoadWord(bytes.data() + at));
}

void PutWord(std::span<uint8_t, kPcxHeaderSize> bytes, size_t at, uint16_t value) {
  StoreWord(bytes.data() + at, static_cast<int16_t>(value));
}

}  // namespace

PcxHeader DecodePcxHeader(std::span<const uint8_t, kPcxHeaderSize> bytes) {
  PcxHeader h;
  h.encoding = bytes[kEncodingAt];
  h.bitsPerPixel = bytes[kBitsPerPixelAt];
  h.xmin = Word(bytes, kXminAt);
  h.ymin = Word(bytes, kYminAt);
  h.xmax = Word(bytes, kXmaxAt);
  h.ymax = Word(bytes, kYmaxAt);
  h.hres = Word(bytes, kHresAt);
  h.vres = Word(bytes, kVresAt);
  for (size_t i = 0; i < h.palette.size(); ++i)
    for (size_t c = 0; c < 3; ++c) h.palette[i][c] = bytes[kPaletteAt + 3 * i + c];
  h.planes = bytes[kPlanesAt];
  h.bytesPerLine = Word(bytes, kBytesPerLineAt);
  return h;
}

// A 68-byte start is just enough: the last field decoded is the word at 66. A longer start is cut
// at 128 bytes.
PcxHeader DecodePcxHeaderStart(std::string_view start) {
  std::array<uint8_t, kPcxHeaderSize> bytes{};
  std::copy_n(start.begin(), std::min(start.size(), kPcxHeaderSize), bytes.begin());
  return DecodePcxHeader(bytes);
}

void EncodePcxHeader(const PcxHeader& header, std::span<uint8_t, kPcxHeaderSize> bytes) {
  // Clears the bytes no field below covers, such as 64 and 70 to 127, whatever the caller's buffer
  // held.
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  bytes[kManufacturerAt] = kPcxManufacturer;
  bytes[kVersionAt] = kVersion;
  bytes[kEncodingAt] = header.encoding;
  bytes[kBitsPerPixelAt] = header.bitsPerPixel;
  PutWord(bytes, kXminAt, header.xmin);
  PutWord(bytes, kYminAt, header.ymin);
  PutWord(bytes, kXmaxAt, header.xmax);
  PutWord(bytes, kYmaxAt, header.ymax);
  PutWord(bytes, kHresAt, header.hres);
  PutWord(bytes, kVresAt, header.vres);
  for (size_t i = 0; i < header.palette.size(); ++i)
    for (size_t c = 0; c < 3; ++c) bytes[kPaletteAt + 3 * i + c] = header.palette[i][c];
  bytes[kPlanesAt] = header.planes;
  PutWord(bytes, kBytesPerLineAt, header.bytesPerLine);
  PutWord(bytes, kPaletteInfoAt, kColourPaletteInfo);
}

// Adds up what the data would decode to without storing it. Only the total counts, so a run may
// cross from one line or plane into the next.
bool PcxDataComplete(std::span<const uint8_t> file) {
  if (file.size() < kPcxHeaderSize) return false;
  const PcxHeader h = DecodePcxHeader(file.first<kPcxHeaderSize>());
  // An 8-bit picture's palette: a marker byte and 768 bytes at the end.
  constexpr size_t kTrailingPalette = 769;
  size_t end = file.size();
  if (h.bitsPerPixel == 8) {
    // At least 897 bytes; with fewer, the subtraction below would put the end before the data or
    // wrap around.
    if (end < kPcxHeaderSize + kTrailingPalette) return false;
    end -= kTrailingPalette;
  }
  // A height below zero becomes 0 before the cast, which would make it huge. The product needs 64
  // bits, as the fields are unchecked here. A 640 x 480 picture of 4 planes and 80 bytes a line
  // wants 153,600.
  const uint64_t wanted = static_cast<uint64_t>(std::max(h.Height(), 0)) * h.planes * h.bytesPerLine;
  uint64_t decoded = 0;
  for (size_t at = kPcxHeaderSize; at < end && decoded < wanted; ++at) {
    if ((file[at] & 0xC0) == 0xC0) {
      // Steps onto the value, so the count is at `at - 1`: C5 07 adds 5 and uses two bytes.
      if (++at == end) break;  // a count without its byte
      decoded += file[at - 1] & 0x3Fu;
    } else {
      ++decoded;
    }
  }
  return decoded >= wanted;
}

bool PcxHeaderIsUsable(const PcxHeader& h) {
  if (h.encoding != kPcxRunLength) return false;
  if (h.bitsPerPixel != 1 && !(h.bitsPerPixel == 8 && h.planes == 1)) return false;
  if (h.planes < 1 || h.planes > kPlaneCount) return false;
  if (h.Width() < 1) return false;
  // Compared in bits: 640 pixels of 1 bit need 80 bytes a line, since 79 hold only 632. The height
  // is not checked here.
  return int64_t{h.bytesPerLine} * 8 >= int64_t{h.Width()} * h.bitsPerPixel;
}

// The first failure found is the one reported: a 2000 x 2000 picture in 24-bit colour is refused
// for its size, not its depth.
std::string FormPictureRefusal(const PcxHeader& h) {
  const std::string size = std::to_string(h.Width()) + " x " + std::to_string(h.Height()) + " pixels";
  if (h.encoding != kPcxRunLength)
    return "is not run-length encoded (its encoding is " + std::to_string(h.encoding) + ", not 1)";
  if (h.Width() < 1 || h.Height() < 1) return "is " + size + ": its corners are the wrong way round";
  if (h.Width() > kScreenWidthPx || h.Height() > kLargestScreenHeightPx)
    return "is " + size + "; a form picture is at most 640 x 480";
  constexpr const char* kFormDepths = "; form pictures have 16 colours (1 bit, 4 planes) or 2";
  if (h.bitsPerPixel == 8 && h.planes == 1)
    return std::string("is a 256-colour picture (8 bits, 1 plane)") + kFormDepths;
  if (h.bitsPerPixel == 8 && h.planes == 3)
    return std::string("has 3 planes of 8 bits (24-bit colour)") + kFormDepths;
  if (h.bitsPerPixel != 1 || h.planes < 1 || h.planes > kPlaneCount)
    return "has " + std::to_string(h.planes) + " planes of " + std::to_string(h.bitsPerPixel) + " bits" +
           kFormDepths;
  // Encoding, width, depth and planes have passed by now, so only the line length can still fail.
  if (!PcxHeaderIsUsable(h))
    return "has " + std::to_string(h.bytesPerLine) + " bytes a line, too few for its " +
           std::to_string(h.Width()) + " pixels";
  return "";
}

// The length comes first because taking the first 128 bytes requires them. The data is counted
// only for an accepted header, which has 1 bit per pixel and so no palette at the end to leave
// out.
std::string FormPictureFileRefusal(std::span<const uint8_t> file) {
  if (file.size() < kPcxHeaderSize)
    return "is no PCX picture: it has " + std::to_string(file.size()) + " bytes, fewer than a header's 128";
  if (std::string refusal = FormPictureRefusal(DecodePcxHeader(file.first<kPcxHeaderSize>()));
      !refusal.empty())
    return refusal;
  return PcxDataComplete(file) ? "" : kPcxCutShort;
}

std::string FormPictureNote(const PcxHeader& h) {
  if (h.xmin == 0 && h.ymin == 0) return "";
  return "has its origin at " + std::to_string(h.xmin) + "," + std::to_string(h.ymin) +
         ", not 0,0; it is drawn from the top-left corner";
}

PcxPalette FormPicturePalette(const PcxHeader& h) {
  constexpr std::array<uint8_t, 3> kBlack{0, 0, 0};
  PcxPalette palette = h.palette;
  // With 4 planes two black entries are left alone, as the other colours can still show the
  // picture.
  if (h.bitsPerPixel == 1 && h.planes == 1 && palette[0] == kBlack && palette[1] == kBlack)
    palette[1] = {255, 255, 255};
  return palette;
}

}  // namespace dvx
