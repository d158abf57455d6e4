#pragma once
// The emulated EGA/VGA display adapter: its video memory, registers, palette,
// screen mode and the 80 x 25 text screen. This header is the data model only;
// the services over it are declared by responsibility:
//   device/video_mode.h   mode and text-row selection, power-on reset
//   device/adapter.h      DetectVideo, EgaMemorySize, VideoState
//   device/palette.h      palette registers and the colour DAC
//   device/draw.h         text, lines, boxes, pixels, styled lines, frames
//   device/screen_copy.h  screen-rectangle saves, scrolls, page copies, images
//   device/video_memory.h the display memory, its planes interleaved
//   device/planar.h       the planar memory rules (raster operation, masks)
//   device/text_screen.h  printing a line as a DOS program's PRINT would
//   device/fonts.h        the 8 x 8, 8 x 14 and 8 x 16 glyph sets
//   device/frame.h        the visible screen as palette indices and RGB
//   device/png.h          PNG files in and out
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "video_memory.h"

namespace dvx {

// What the emulated machine's display hardware is; a setting chosen before the
// first call (every program's --adapter option), VGA colour by default.
enum class Adapter { VgaColour, EgaColour, EgaMono, Cga, Hercules, Mono };

// The option names: vga, ega, ega-mono, cga, hercules, mono.
inline constexpr std::string_view kAdapterNames = "vga|ega|ega-mono|cga|hercules|mono";
std::optional<Adapter> ParseAdapter(std::string_view name);
std::string_view AdapterName(Adapter adapter);

// BIOS video modes the system uses.
namespace video_mode {
inline constexpr int16_t Text = 3;
inline constexpr int16_t Ega = 16;  // 640 x 350, 16 colours
inline constexpr int16_t Vga = 18;  // 640 x 480, 16 colours
}  // namespace video_mode

inline constexpr int kScreenWidthPx = 640;
inline constexpr int kLargestScreenHeightPx = 480;  // the VGA screen; no form picture shows more lines
inline constexpr int kRowBytes = 80;                // one pixel row of one plane
// Offsets into each plane: segment A000h is offset 0, so segment s is at
// (s - A000h) x 16. The second page (A800h) is at 0x8000; the spare memory
// of the 480-line screen (AA00h) at 0xA000.
inline constexpr uint16_t kVideoSegment = 0xA000;
inline constexpr uint32_t kSecondPageOffset = 0x8000;
inline constexpr uint32_t kSpare480Offset = 0xA000;

inline constexpr int kTextColumns = 80;
inline constexpr int kTextScreenRows = 25;

// The graphics controller and sequencer registers that write mode 0 uses.
// Between operations they hold the default drawing state below; the drawing
// services compute their own writes and leave them so, except where their
// declaration says otherwise. WriteVideoByte (planar.h) writes through them.
struct GraphicsRegisters {
  uint8_t mapMask = 0x0F;      // planes enabled for writing
  uint8_t bitMask = 0xFF;      // bits of each byte that may change
  uint8_t function = 0;        // data rotate register: 0 replace, 8 AND, 16 OR, 24 XOR
  uint8_t setReset = 0;        // colour written where set/reset is enabled
  uint8_t enableSetReset = 0;  // planes that take setReset in place of the data
  uint8_t readMap = 0;         // plane that a read returns
  uint8_t colourDontCare = 0x0F;
};

// One colour register of the DAC, 6 bits a component (0..63).
struct DacColour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const DacColour&) const = default;
};

// One cell of the text screen: a code page 437 character and its attribute
// (foreground colour in the low 4 bits, background in bits 4..6, bit 7 blink).
struct TextCell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  bool operator==(const TextCell&) const = default;
};

// What a mode set loads into the palette registers and the DAC (the
// power-on contents are those of text mode): EGA colours in the palette
// registers, and on a VGA the 64-colour EGA set in DAC 0..63. In mode 18 the
// palette registers select DAC 0..15 one to one instead, and DAC 0..15 hold
// the 16 standard colours, so that programming DAC 0..15 shows a picture's
// 16 colours.
std::array<uint8_t, 16> ModePalette(int16_t mode);
std::array<DacColour, 256> ModeDac(Adapter adapter, int16_t mode);

// An EGA colour value rgbRGB as DAC components: a primary bit gives 42 of
// 63, a secondary bit 21.
DacColour EgaDacColour(uint8_t value);

struct Display {
  Adapter adapter = Adapter::VgaColour;

  // Four planes of 64 KiB, interleaved; plane p holds bit p of every pixel's
  // colour index.
  VideoMemory memory;
  GraphicsRegisters registers;

  // The 16 palette registers (6-bit values) and the 256 DAC registers. In the
  // 350-line and text modes a palette value is an EGA colour rgbRGB; in the
  // 480-line mode it selects a DAC register.
  std::array<uint8_t, 16> palette = ModePalette(video_mode::Text);
  std::array<DacColour, 256> dac = ModeDac(Adapter::VgaColour, video_mode::Text);

  int16_t mode = video_mode::Text;
  int16_t charHeight = 16;  // pixels of a text cell in the current mode
  int16_t textRows = 25;

  // The text-mode screen, and the PRINT cursor (0-based) that serves both
  // the text screen and the graphics screen.
  std::array<TextCell, kTextColumns * kTextScreenRows> text{};
  int16_t cursorRow = 0;
  int16_t cursorCol = 0;
  uint8_t textAttribute = 0x07;

  // Bumped by every operation that changes what the screen shows (memory,
  // palette, DAC, mode, text), so a backend presents only when it moved.
  uint64_t revision = 0;

  // DetectVideo's kept answer (0 until it has found something).
  int16_t detectedVideo = 0;
};

// Height in pixels of the current graphics screen: 350, 480, or 0 in text mode
// (where the drawing services have nothing to draw on).
int ScreenHeightPx(const Display& display);

}  // namespace dvx
