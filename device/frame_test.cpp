/*
 * Checks the way from display state to colours, to indexed and ARGB frames and to saved PNG files.
 * The tests set up a context, draw or poke plane bytes, then compare the result with fixed values,
 * with the other conversion path or with what GetPixel reads. The PNG tests write into the build
 * directory and read their files back.
 */
#include "device/frame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "device/display_test_support.h"
#include "device/palette.h"
#include "device/png.h"
#include "device/text_screen.h"

namespace dvx {
namespace {

// The 16 standard colours, as an EGA shows them.
const std::array<Rgb, 16> kStandard = {{{0, 0, 0},
                                        {0, 0, 170},
                                        {0, 170, 0},
                                        {0, 170, 170},
                                        {170, 0, 0},
                                        {170, 0, 170},
                                        {170, 85, 0},
                                        {170, 170, 170},
                                        {85, 85, 85},
                                        {85, 85, 255},
                                        {85, 255, 85},
                                        {85, 255, 255},
                                        {255, 85, 85},
                                        {255, 85, 255},
                                        {255, 255, 85},
                                        {255, 255, 255}}};

// One expected table serves all cases, though a VGA reaches it through the DAC and the others
// straight from the EGA value, so both branches of CurrentColours are held to the same levels. A
// new context for each case keeps palette settings from carrying over.
TEST(CurrentColours, StartAsTheStandardColoursInEveryModeAndAdapter) {
  const std::pair<Adapter, int16_t> cases[] = {{Adapter::VgaColour, video_mode::Text},
                                               {Adapter::VgaColour, video_mode::Ega},
                                               {Adapter::VgaColour, video_mode::Vga},
                                               {Adapter::EgaColour, video_mode::Ega},
                                               {Adapter::Cga, video_mode::Text}};
  for (const auto& [adapter, mode] : cases) {
    DeviceContext ctx;
    SelectAdapter(ctx, adapter);
    SetVideoMode(ctx, mode);
    EXPECT_EQ(CurrentColours(ctx), kStandard) << AdapterName(adapter) << " mode " << mode;
  }
  EXPECT_EQ(CurrentColours(DeviceContext{}), kStandard);  // as switched on
}

TEST(CurrentColours, ShowAPicturesSixteenColoursInBothModes) {
  // A picture's palette as the picture display programs it: on the 350-line
  // screen EGA values in the palette registers, on the 480-line one the DAC.
  auto ega = test::GraphicsContext(video_mode::Ega);
  auto vga = test::GraphicsContext(video_mode::Vga);
  for (int16_t i = 0; i < 16; ++i) {
    // Bit 0 of i gives full red, bit 1 full green, bit 2 two thirds blue; bit 3 adds one third
    // green only where bit 1 is clear. For i = 12 the levels are 0, 1, 2.
    const int r = i & 1 ? 3 : 0, g = i & 2 ? 3 : i & 8 ? 1 : 0, b = i & 4 ? 2 : 0;  // 2-bit levels
    // A level's low bit goes to the one-third bit (32, 16, 8) and its high bit to the two-thirds
    // bit (4, 2, 1). Levels 0, 1, 2 give 16 + 1 = 17.
    SetPaletteRegister(ega, i,
                       static_cast<int16_t>(32 * (r & 1) + 4 * (r >> 1) + 16 * (g & 1) + 2 * (g >> 1) +
                                            8 * (b & 1) + (b >> 1)));
    // 21 is a third of 63, so levels 0..3 become 0, 21, 42 and 63, which scale to the 0, 85, 170
    // and 255 expected below.
    SetDacRegister(vga, i, static_cast<int16_t>(r * 21), static_cast<int16_t>(g * 21),
                   static_cast<int16_t>(b * 21));
  }
  const auto egaColours = CurrentColours(ega), vgaColours = CurrentColours(vga);
  for (size_t i = 0; i < 16; ++i) {
    const uint8_t r = i & 1 ? 255 : 0, g = i & 2 ? 255 : i & 8 ? 85 : 0, b = i & 4 ? 170 : 0;
    EXPECT_EQ(egaColours[i], (Rgb{r, g, b})) << i;
    EXPECT_EQ(vgaColours[i], (Rgb{r, g, b})) << i;
  }
}

TEST(CaptureFrame, ReadsThePlanesAsColourIndices) {
  auto ctx = test::GraphicsContext(video_mode::Ega);
  // Offset 1 is the second byte of the top row, so its bits are pixels 8..15, leftmost in the top
  // bit.
  ctx.display.memory.SetPlaneByte(0, 1, 0x81);              // pixels 8 and 15: bit 0
  ctx.display.memory.SetPlaneByte(3, 1, 0x01);              // pixel 15: bit 3
  ctx.display.memory.SetPlaneByte(2, 349 * 80 + 79, 0x01);  // the last pixel: 4
  IndexedFrame frame;
  CaptureFrame(ctx, frame);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 350);
  EXPECT_EQ(frame.pixels[8], 1);
  EXPECT_EQ(frame.pixels[9], 0);
  EXPECT_EQ(frame.pixels[15], 9);
  EXPECT_EQ(frame.pixels.back(), 4);
  std::vector<uint32_t> argb;
  FrameToArgb(frame, argb);
  // Index 9 is 1 from plane 0 plus 8 from plane 3, and shows as (85, 85, 255).
  EXPECT_EQ(argb[15], 0xFF5555FFu);
  EXPECT_EQ(argb[0], 0xFF000000u);
  EXPECT_EQ(argb.back(), 0xFFAA0000u);
}

TEST(CaptureFrame, DrawsTheTextScreenWithTheCardsFont) {
  DeviceContext ctx;
  SelectAdapter(ctx, Adapter::EgaColour);
  // Yellow (14) on blue (1): the full block then shows only the foreground and the space after it
  // only the background.
  SetTextAttribute(ctx, 0x1E);
  PrintText(ctx, "\xDB ");
  IndexedFrame frame;
  CaptureFrame(ctx, frame);
  ASSERT_EQ(frame.height, 25 * 14);
  EXPECT_EQ(frame.pixels[13 * 640 + 7], 14);  // the block's last line
  EXPECT_EQ(frame.pixels[13 * 640 + 8], 1);   // the blank beside it
  EXPECT_EQ(frame.pixels[14 * 640], 0);       // an untouched row
}

// The test pattern of both modes: the 16 colours as bars, text in every
// colour on contrasting backgrounds, the line-drawing characters and lines;
// written as PNG for a person to look at, and read back.
void DrawPattern(DeviceContext& ctx) {
  const int height = ScreenHeightPx(ctx.display);
  // Sixteen bars of 40 pixels fill the 640 exactly.
  for (int16_t c = 0; c < 16; ++c)
    FillBox(ctx, static_cast<int16_t>(40 * c), 0, static_cast<int16_t>(40 * c + 39), 60, c);
  for (int16_t c = 0; c < 16; ++c) {
    // The colour is in the low byte and its opposite in the high byte: c = 3 gives 0C03h. Even
    // colours go in the left half, odd ones in the right.
    DrawText(ctx, static_cast<int16_t>(6 + c / 2), static_cast<int16_t>(1 + 40 * (c % 2)),
             "Colour " + std::to_string(c) + " on its opposite", static_cast<int16_t>(c | ((15 - c) << 8)));
  }
  DrawText(ctx, 15, 1,
           "\xC9\xCD\xCD\xCB\xCD\xCD\xBB \xDA\xC4\xC2\xC4\xBF \xB0\xB1\xB2\xDB\xDC\xDF \x10\x11\x1E\x1F "
           "\xE0\xE1\xE2\xE3\xE4\xE5 \xF1\xF6\xFB\xFD \x9B\x9D\xAE\xAF \x01\x02\x03",
           0x000F);
  DrawBox(ctx, 2, static_cast<int16_t>(height - 100), 637, static_cast<int16_t>(height - 3), 14);
  for (int16_t i = 0; i < 16; ++i) {
    DrawLine(ctx, static_cast<int16_t>(20 + 38 * i), static_cast<int16_t>(height - 90),
             static_cast<int16_t>(50 + 38 * i), static_cast<int16_t>(height - 10), i);
  }
  DrawStyledLine(ctx, 10, static_cast<int16_t>(height - 50), 630, static_cast<int16_t>(height - 50), 15,
                 0xAAAA);
}

// Every colour in every pixel position, in both graphics modes and in text
// mode: straight from the memory gives what the indexed frame gives.
TEST(ScreenToArgb, GivesWhatTheIndexedFrameGives) {
  for (int16_t mode : {video_mode::Ega, video_mode::Vga, video_mode::Text}) {
    auto ctx = test::GraphicsContext(mode);
    // Boxes 91 pixels wide start 37 apart, so neighbours overlap, and Xor mixes their indices
    // there. The last one would end at x = 645, past the right edge.
    for (int16_t c = 0; c < 16; ++c) {
      FillBox(ctx, static_cast<int16_t>(c * 37), static_cast<int16_t>(c * 3),
              static_cast<int16_t>(c * 37 + 90), static_cast<int16_t>(c * 20 + 100),
              static_cast<int16_t>(c + rop::Xor));
    }
    DrawText(ctx, 5, 7, "Pixels of every colour", 0x0E05);
    // Changed after the drawing, so both paths have to look the colours up when they convert.
    SetDacRegister(ctx, 3, 63, 0, 21);
    if (mode == video_mode::Text) PrintText(ctx, "a line of text");
    IndexedFrame frame;
    CaptureFrame(ctx, frame);
    std::vector<uint32_t> want;
    FrameToArgb(frame, want);
    ArgbFrame argb;
    // Row 479 is past the end of the 350-line screen and gets clipped; text mode ignores the
    // range.
    ScreenToArgb(ctx, 0, 479, argb);
    EXPECT_EQ(argb.width, frame.width);
    EXPECT_EQ(argb.height, frame.height);
    EXPECT_EQ(argb.pixels, want) << "mode " << mode;
  }
}

TEST(ScreenToArgb, ConvertsOnlyTheRowsAsked) {
  auto ctx = test::GraphicsContext(video_mode::Ega);
  ArgbFrame argb;
  ScreenToArgb(ctx, 0, 349, argb);
  // Turns the whole memory white after a black conversion, so a row still black in argb was not
  // converted again.
  FillBox(ctx, 0, 0, 639, 349, 15);
  ScreenToArgb(ctx, 10, 11, argb);
  auto row = [&](int y) { return argb.pixels[static_cast<size_t>(y * 640 + 320)]; };
  EXPECT_EQ(row(9), 0xFF000000u);
  EXPECT_EQ(row(10), 0xFFFFFFFFu);
  EXPECT_EQ(row(11), 0xFFFFFFFFu);
  EXPECT_EQ(row(12), 0xFF000000u);
  ScreenToArgb(ctx, -5, 1000, argb);  // clipped to the screen
  EXPECT_EQ(row(349), 0xFFFFFFFFu);
}

TEST(SaveScreenPng, WritesTheScreenThroughItsPalette) {
  // The cells work out at 350 / 25 = 14, 480 / 30 = 16 and 480 / 60 = 8 lines, one case for each
  // glyph set.
  const std::pair<int16_t, int16_t> screens[] = {
      {video_mode::Ega, 25}, {video_mode::Vga, 30}, {video_mode::Vga, 60}};
  for (const auto& [mode, rows] : screens) {
    auto ctx = test::GraphicsContext(mode);
    SetTextRows(ctx, rows);
    DrawPattern(ctx);
    // Mode and row count are both in the name, as two of the screens share a mode and would
    // overwrite each other.
    const std::string path = std::string(DVX_BINARY_DIR) + "/device/pattern-" + std::to_string(mode) + "-" +
                             std::to_string(rows) + ".png";
    std::string error;
    ASSERT_TRUE(SaveScreenPng(ctx, path, error)) << error;

    PngImage png;
    ASSERT_TRUE(ReadPng(path, png, error, 640, 480)) << error;
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, ScreenHeightPx(ctx.display));
    EXPECT_EQ(png.palette.size(), 16u);
    for (int16_t c = 0; c < 16; ++c) {
      const size_t at = static_cast<size_t>(30 * 640 + 40 * c + 20);
      EXPECT_EQ(png.indices[at], c);
      EXPECT_EQ(png.rgb[at], kStandard[static_cast<size_t>(c)]);
    }
    for (int y = 0; y < png.height; y += 7) {
      // A step of 3 shares no factor with 8, so the samples fall on every bit position of a plane
      // byte.
      for (int x = 0; x < 640; x += 3) {
        ASSERT_EQ(png.indices[static_cast<size_t>(y * 640 + x)], GetPixel(ctx, x, y)) << x << "," << y;
      }
    }
  }
}

TEST(SaveScreenPng, WritesTheTextScreen) {
  DeviceContext ctx;
  SetTextAttribute(ctx, 0x0E);
  PrintText(ctx, "Darvex form demonstration. Press a key to begin.");
  PrintText(ctx, std::string(62, '\xDC'));
  const std::string path = std::string(DVX_BINARY_DIR) + "/device/text-screen.png";
  std::string error;
  ASSERT_TRUE(SaveScreenPng(ctx, path, error)) << error;
  PngImage png;
  ASSERT_TRUE(ReadPng(path, png, error, 640, 480)) << error;
  EXPECT_EQ(png.height, 400);
  EXPECT_EQ(png.rgb[static_cast<size_t>(31 * 640)], (Rgb{255, 255, 85}));  // the bar's bottom line
}

}  // namespace
}  // namespace dvx
