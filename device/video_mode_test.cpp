/*
 * Checks how switching the adapter or the video mode changes the display state in a DeviceContext.
 * Each case builds a fresh context, so no mode, palette or memory carries over from the case
 * before. The tables pair each request with both its answer and the state it must leave, which
 * also shows that a refused request changes nothing.
 */
#include "device/video_mode.h"

#include <gtest/gtest.h>

#include "device/draw.h"

namespace dvx {
namespace {

TEST(SetVideoMode, SelectsTheRowsAndCharacterHeightOfEachMode) {
  struct Case {
    int16_t mode, rows;
    bool accepted;
    int16_t charHeight, textRows;
  } cases[] = {
      {video_mode::Ega, 25, true, 14, 25},  {video_mode::Ega, 43, true, 8, 43},
      {video_mode::Ega, 30, false, 14, 25}, {video_mode::Vga, 30, true, 16, 30},
      {video_mode::Vga, 60, true, 8, 60},   {video_mode::Vga, 25, false, 16, 30},
      {video_mode::Text, 25, true, 16, 25}, {video_mode::Text, 43, false, 16, 25},
  };
  for (const auto& c : cases) {
    DeviceContext ctx;
    ASSERT_TRUE(SetVideoMode(ctx, c.mode));
    // A refused row count must leave the rows the mode started with: 30 rows in Ega fail, and the
    // 14-pixel cells and 25 rows remain.
    EXPECT_EQ(SetTextRows(ctx, c.rows), c.accepted) << c.mode << " " << c.rows;
    EXPECT_EQ(ctx.display.charHeight, c.charHeight) << c.mode << " " << c.rows;
    EXPECT_EQ(ctx.display.textRows, c.textRows) << c.mode << " " << c.rows;
    EXPECT_EQ(ScreenHeightPx(ctx.display), c.mode == video_mode::Ega   ? 350
                                           : c.mode == video_mode::Vga ? 480
                                                                       : 0);
  }
}

TEST(SetVideoMode, ClearsTheScreenAndLoadsTheModePalette) {
  DeviceContext ctx;
  SetVideoMode(ctx, video_mode::Vga);
  FillBox(ctx, 0, 0, 639, 479, 15);
  // Offset 0xFFFF lies past the 38,400 bytes a plane needs for 640 by 480 pixels, so the
  // comparison below also covers memory the screen never shows.
  ctx.display.memory.SetPlaneByte(2, 0xFFFF, 1);
  ctx.display.palette[4] = 9;
  // Taken after the direct changes above, so the growth checked below comes from the mode change
  // alone.
  const auto revision = ctx.display.revision;
  ASSERT_TRUE(SetVideoMode(ctx, video_mode::Ega));
  EXPECT_EQ(ctx.display.memory, VideoMemory{});
  EXPECT_EQ(ctx.display.palette[4], 4);
  EXPECT_EQ(ctx.display.palette[6], 0x14);  // brown
  EXPECT_GT(ctx.display.revision, revision);
  // Going back must undo the Ega palette too: entry 6 returns from 0x14 to 6.
  SetVideoMode(ctx, video_mode::Vga);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ctx.display.palette[static_cast<size_t>(i)], i);
}

TEST(SetVideoMode, RefusesModesTheAdapterLacks) {
  struct Case {
    Adapter adapter;
    bool ega, vga;
  } cases[] = {
      {Adapter::VgaColour, true, true}, {Adapter::EgaColour, true, false}, {Adapter::EgaMono, false, false},
      {Adapter::Cga, false, false},     {Adapter::Hercules, false, false}, {Adapter::Mono, false, false},
  };
  for (const auto& c : cases) {
    DeviceContext ctx;
    SelectAdapter(ctx, c.adapter);
    EXPECT_EQ(SetVideoMode(ctx, video_mode::Ega), c.ega) << AdapterName(c.adapter);
    EXPECT_EQ(SetVideoMode(ctx, video_mode::Vga), c.vga) << AdapterName(c.adapter);
    EXPECT_TRUE(SetVideoMode(ctx, video_mode::Text));
    EXPECT_FALSE(SetVideoMode(ctx, 19));
    // Text was set just before mode 19 was refused, so finding Text here shows that the refusal
    // kept the mode.
    EXPECT_EQ(ctx.display.mode, video_mode::Text);
  }
}

TEST(SelectAdapter, GivesTheTextModeCellHeightOfTheCard) {
  const std::pair<Adapter, int> cases[] = {
      {Adapter::VgaColour, 16}, {Adapter::EgaColour, 14}, {Adapter::Cga, 8}, {Adapter::Mono, 14}};
  for (const auto& [adapter, height] : cases) {
    DeviceContext ctx;
    SelectAdapter(ctx, adapter);
    EXPECT_EQ(ctx.display.mode, video_mode::Text);
    EXPECT_EQ(ctx.display.charHeight, height);
  }
}

}  // namespace
}  // namespace dvx
