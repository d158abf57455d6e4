/*
 * Checks the adapter names, the detection results and the reported video state against tables of
 * expected values, and then the palette and DAC limits of different adapters. The table tests
 * build a new DeviceContext for each case, so a detection kept by one case cannot reach the next.
 */
#include "device/adapter.h"

#include <gtest/gtest.h>

#include "device/palette.h"
#include "device/video_mode.h"

namespace dvx {
namespace {

TEST(Adapter, NamesRoundTrip) {
  const Adapter all[] = {Adapter::VgaColour, Adapter::EgaColour, Adapter::EgaMono,
                         Adapter::Cga,       Adapter::Hercules,  Adapter::Mono};
  // A name missing from the table would come back as "vga" and parse as VgaColour, so this loop
  // catches it for the other adapters.
  for (Adapter a : all) EXPECT_EQ(ParseAdapter(AdapterName(a)), a);
  EXPECT_EQ(ParseAdapter("ega-mono"), Adapter::EgaMono);
  // Names match exactly, capitals included.
  EXPECT_EQ(ParseAdapter("VGA"), std::nullopt);
  EXPECT_EQ(ParseAdapter(""), std::nullopt);
}

TEST(Adapter, AnswersAsTheConfiguredHardware) {
  struct Case {
    Adapter adapter;
    int16_t detected;
    int16_t egaMemory;
  } cases[] = {
      {Adapter::VgaColour, video::VgaColour, 4}, {Adapter::EgaColour, video::EgaColour, 4},
      {Adapter::EgaMono, video::EgaMono, 4},     {Adapter::Cga, video::Cga, 0},
      {Adapter::Hercules, video::Hercules, 0},   {Adapter::Mono, 0, 0},
  };
  for (const auto& c : cases) {
    DeviceContext ctx;
    SelectAdapter(ctx, c.adapter);
    EXPECT_EQ(DetectVideo(ctx), c.detected) << AdapterName(c.adapter);
    EXPECT_EQ(EgaMemorySize(ctx), c.egaMemory) << AdapterName(c.adapter);
  }
}

TEST(Adapter, DetectVideoKeepsItsFirstAnswer) {
  DeviceContext ctx;
  // A new context is a VGA colour machine, so no SelectAdapter is needed first.
  EXPECT_EQ(DetectVideo(ctx), video::VgaColour);
  ctx.display.adapter = Adapter::Cga;  // a later look at the hardware is not taken
  EXPECT_EQ(DetectVideo(ctx), video::VgaColour);
  // Unlike the plain assignment above, SelectAdapter must also drop the kept answer, or the old 32
  // would be returned again.
  SelectAdapter(ctx, Adapter::Cga);  // a new machine is
  EXPECT_EQ(DetectVideo(ctx), video::Cga);
}

TEST(VideoState, ReportsModeBufferAndRows) {
  // The row counts are the screen height divided by a glyph height: 480 / 16 = 30, 480 / 8 = 60,
  // 350 / 8 = 43 and 350 / 14 = 25.
  struct Case {
    Adapter adapter;
    int16_t mode, rows;
    uint16_t buffer;
    int16_t reportedRows;
  } cases[] = {
      {Adapter::VgaColour, video_mode::Text, 25, 0x1000, 25},
      {Adapter::VgaColour, video_mode::Vga, 30, 0xA000, 30},
      {Adapter::VgaColour, video_mode::Vga, 60, 0xA000, 60},
      {Adapter::VgaColour, video_mode::Ega, 43, 0x8000, 43},
      {Adapter::EgaColour, video_mode::Ega, 25, 0x8000, 25},
      {Adapter::Cga, video_mode::Text, 25, 0x1000, 25},
  };
  for (const auto& c : cases) {
    DeviceContext ctx;
    SelectAdapter(ctx, c.adapter);
    // A refused mode or row count ends the test here, since the checks below would then compare
    // the wrong state.
    ASSERT_TRUE(SetVideoMode(ctx, c.mode));
    ASSERT_TRUE(SetTextRows(ctx, c.rows));
    const VideoStateInfo s = VideoState(ctx);
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.page, 0);
    EXPECT_EQ(s.bufferSize, c.buffer);
    EXPECT_EQ(s.rows, c.reportedRows);
    EXPECT_EQ(s.columns, 80);
  }
}

TEST(Palette, RegistersKeepSixBitsAndOnlyTheVgaHasADac) {
  DeviceContext ctx;
  SetPaletteRegister(ctx, 3, 0x7F);
  EXPECT_EQ(GetPaletteRegister(ctx, 3), 0x3F);
  SetPaletteRegister(ctx, 16, 1);  // no such register: nothing happens
  EXPECT_EQ(GetPaletteRegister(ctx, 16), 0);
  // Only the low six bits stay: 64 + 10 is 1001010b, which leaves 10.
  SetDacRegister(ctx, 200, 64 + 10, 20, 63);
  EXPECT_EQ(GetDacRegister(ctx, 200), (DacColour{10, 20, 63}));
  // 255 is the last DAC register, so this write is ignored and the read gives black.
  SetDacRegister(ctx, 256, 1, 1, 1);
  EXPECT_EQ(GetDacRegister(ctx, 256), DacColour{});

  // An EGA has palette registers but no DAC; the CGA further down has neither, so its reads give
  // 0.
  SelectAdapter(ctx, Adapter::EgaColour);
  SetDacRegister(ctx, 1, 5, 5, 5);
  EXPECT_EQ(GetDacRegister(ctx, 1), DacColour{});
  SetPaletteRegister(ctx, 1, 9);
  EXPECT_EQ(GetPaletteRegister(ctx, 1), 9);
  SelectAdapter(ctx, Adapter::Cga);
  SetPaletteRegister(ctx, 1, 9);
  EXPECT_EQ(GetPaletteRegister(ctx, 1), 0);
}

}  // namespace
}  // namespace dvx
