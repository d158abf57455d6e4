/*
 * Turns the display state into pixels in two ways that have to agree. The indexed way unpacks the
 * four planes, or draws the text cells, into one colour index a byte and then looks the indices up
 * in the 16 current colours. The direct way converts graphics rows from display memory to ARGB
 * with no index buffer between; for text mode it falls back on the indexed way. Both work the
 * colours out from the palette anew at each conversion.
 */
#include "device/frame.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "device/argb_words.h"
#include "device/fonts.h"

namespace dvx {
namespace {

// Eight pixel indices, or two ARGB pixels, are moved as one 64-bit word.
static_assert(std::endian::native == std::endian::little);

// Adding 31, half of 63, rounds to the nearest level: 21 gives 5386 / 63 = 85, 42 gives 170 and 63
// gives 255. Values above 63 would wrap in the cast.
uint8_t DacLevel(uint8_t sixBits) { return static_cast<uint8_t>((sixBits * 255 + 31) / 63); }

// For each byte value, its 8 bits spread over 8 bytes (leftmost pixel first),
// each 0 or 1, so a plane byte becomes one bit of 8 pixel indices at once.
struct BitSpread {
  uint64_t bytes[256];
  constexpr BitSpread() : bytes{} {
    for (unsigned v = 0; v < 256; ++v) {
      uint64_t spread = 0;
      for (unsigned bit = 0; bit < 8; ++bit) {
        // The word is stored low byte first, so the top bit must land in byte 0 to be the leftmost
        // pixel: 81h becomes 0100000000000001h.
        if (v & (0x80u >> bit)) spread |= uint64_t{1} << (8 * bit);
      }
      bytes[v] = spread;
    }
  }
};
constexpr BitSpread kSpread;

void CaptureGraphics(const Display& d, int first, int last, IndexedFrame& frame) {
  const size_t from = static_cast<size_t>(first * kRowBytes), to = static_cast<size_t>((last + 1) * kRowBytes);
  const uint32_t* words = d.memory.Words(0);
  uint8_t* out = frame.pixels.data() + from * 8;
  for (size_t i = from; i < to; ++i, out += 8) {
    const uint32_t w = words[i];
    // Plane 0 is the word's low byte. Each spread byte is 0 or 1, so a shift of up to 3 stays
    // inside its pixel. With 81h in plane 0 and 01h in plane 3, the first pixel is 1 and the last
    // 1 + 8 = 9.
    const uint64_t eight = kSpread.bytes[w & 0xFF] | kSpread.bytes[(w >> 8) & 0xFF] << 1 |
                           kSpread.bytes[(w >> 16) & 0xFF] << 2 | kSpread.bytes[w >> 24] << 3;
    std::memcpy(out, &eight, 8);
  }
}

// Callers size the frame for cells of the glyph set's height h.
void CaptureText(const Display& d, int h, IndexedFrame& frame) {
  for (int row = 0; row < kTextScreenRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const TextCell cell = d.text[static_cast<size_t>(row * kTextColumns + col)];
      // Attribute bit 7 is masked off, so backgrounds are 0..7: 1Eh gives foreground 14 on
      // background 1.
      const uint8_t fg = cell.attribute & 0x0F, bg = (cell.attribute >> 4) & 0x07;
      const auto glyph = Glyph(h, cell.character);
      for (int s = 0; s < h; ++s) {
        uint8_t* out = frame.pixels.data() + static_cast<size_t>((row * h + s) * frame.width + col * 8);
        for (int bit = 0; bit < 8; ++bit)
          out[bit] = (glyph[static_cast<size_t>(s)] & (0x80 >> bit)) ? fg : bg;
      }
    }
  }
}

ArgbColours ColourPixels(const std::array<Rgb, 16>& colours) {
  ArgbColours pixels;
  for (size_t i = 0; i < 16; ++i) {
    const Rgb c = colours[i];
    pixels[i] =
        0xFF000000u | static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 | c.blue;
  }
  return pixels;
}

// Rows must already be clipped to the screen and argb sized for all of it, since row first is
// written at its own place, not at the start.
void GraphicsRowsToArgb(const DeviceContext& ctx, int first, int last, uint32_t* argb) {
  const ArgbColours colours = ColourPixels(CurrentColours(ctx));
  // Chosen once, at the first call; a null vector version selects the plain one.
  static const WordsToArgbFunction convert = VectorWordsToArgb() ? VectorWordsToArgb() : WordsToArgb;
  convert(ctx.display.memory.Words(static_cast<uint32_t>(first * kRowBytes)),
          static_cast<size_t>((last - first + 1) * kRowBytes), colours,
          argb + static_cast<size_t>(first) * kScreenWidthPx);
}

}  // namespace

std::array<Rgb, 16> CurrentColours(const DeviceContext& ctx) {
  const Display& d = ctx.display;
  std::array<Rgb, 16> colours{};
  for (size_t i = 0; i < 16; ++i) {
    // Without a DAC the palette value is shown as the EGA colour, which
    // scales to the same levels (42 of 63 is AAh of FFh).
    const uint8_t value = d.palette[i];
    const DacColour c = d.adapter == Adapter::VgaColour ? d.dac[value] : EgaDacColour(value);
    colours[i] = {DacLevel(c.red), DacLevel(c.green), DacLevel(c.blue)};
  }
  return colours;
}

void CaptureFrame(const DeviceContext& ctx, IndexedFrame& frame, int first, int last) {
  const Display& d = ctx.display;
  const int graphicsHeight = ScreenHeightPx(d);
  frame.width = kScreenWidthPx;
  // Taken from the glyph and not from charHeight, so that the frame fits what is drawn: a
  // charHeight of 15 gives 14-line cells.
  const int cellHeight = static_cast<int>(Glyph(d.charHeight, 0).size());
  frame.height = graphicsHeight != 0 ? graphicsHeight : kTextScreenRows * cellHeight;
  frame.colours = CurrentColours(ctx);
  // An unchanged size leaves the old pixels in place, which a capture of only some rows relies on.
  frame.pixels.resize(static_cast<size_t>(frame.width * frame.height));
  if (graphicsHeight != 0) {
    CaptureGraphics(d, std::max(first, 0), std::min(last, frame.height - 1), frame);
  } else {
    CaptureText(d, cellHeight, frame);
  }
}

void FrameToArgb(const IndexedFrame& frame, std::vector<uint32_t>& argb) {
  const ArgbColours lut = ColourPixels(frame.colours);
  // Two pixels a look-up.
  uint64_t pairs[256];
  // The low four bits are the left pixel; its colour goes in the low half, which comes first in
  // memory.
  for (size_t i = 0; i < 256; ++i) pairs[i] = lut[i & 15] | static_cast<uint64_t>(lut[i >> 4]) << 32;
  const size_t count = frame.pixels.size();
  argb.resize(count);
  const uint8_t* in = frame.pixels.data();
  uint32_t* out = argb.data();
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, in + i, 8);
    for (int k = 0; k < 4; ++k, eight >>= 16) {
      // Squeezes two index bytes into one table index: pixels 9 and 1 read as 0109h and give 19h.
      std::memcpy(out + i + 2 * k, &pairs[(eight & 0x0F) | ((eight >> 4) & 0xF0)], 8);
    }
  }
  for (; i < count; ++i) out[i] = lut[in[i] & 15];
}

void ScreenToArgb(const DeviceContext& ctx, int first, int last, ArgbFrame& argb) {
  const int height = ScreenHeightPx(ctx.display);
  if (height == 0) {
    IndexedFrame frame;
    CaptureFrame(ctx, frame);
    argb.width = frame.width;
    argb.height = frame.height;
    FrameToArgb(frame, argb.pixels);
    return;
  }
  argb.width = kScreenWidthPx;
  argb.height = height;
  argb.pixels.resize(static_cast<size_t>(kScreenWidthPx) * static_cast<size_t>(height));
  first = std::max(first, 0);
  last = std::min(last, height - 1);
  // An empty range converts nothing, yet the frame has been sized; the check also keeps the word
  // count positive.
  if (first <= last) GraphicsRowsToArgb(ctx, first, last, argb.pixels.data());
}

}  // namespace dvx
