#include "device/saved_area.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/display_test_support.h"

namespace dvx {
namespace {

using test::GraphicsContext;

// Every pixel of the screen, row after row.
std::vector<int16_t> Pixels(DeviceContext& ctx) {
  std::vector<int16_t> pixels;
  for (int16_t y = 0; y < ScreenHeightPx(ctx.display); ++y) {
    for (int16_t x = 0; x < kScreenWidthPx; ++x) pixels.push_back(GetPixel(ctx, x, y));
  }
  return pixels;
}

// Lines of every colour, so that a pixel put back at a wrong place or from
// a wrong plane shows.
void DrawStripes(DeviceContext& ctx) {
  const auto height = static_cast<int16_t>(ScreenHeightPx(ctx.display));
  for (int16_t x = 0; x < kScreenWidthPx; ++x)
    DrawLine(ctx, x, 0, static_cast<int16_t>(x / 3), static_cast<int16_t>(height - 1),
             static_cast<int16_t>(x % 16));
}

bool Inside(const ScreenArea& a, int x, int y) {
  return x / 8 >= a.byteCol - 1 && x / 8 < a.byteCol - 1 + a.widthBytes && y >= a.y && y < a.y + a.heightRows;
}

// A mouse whose pointer shows (hide level 0).
void ShowPointer(DeviceContext& ctx) {
  ctx.mouse.attached = true;
  int16_t present = 0;
  MouseReset(ctx, present);
  MouseShow(ctx);
}

TEST(SavedArea, RestorePutsBackExactlyTheAreaAndLeavesTheDeviceAsItWas) {
  struct Case {
    const char* what;
    int16_t mode;
    int32_t spareSegment;
    ScreenArea area;
    SavedIn in;
  };
  const Case cases[] = {
      {"in memory, VGA", video_mode::Vga, 0xAA00, {3, 5, 10, 20}, SavedIn::Memory},
      {"off screen, VGA", video_mode::Vga, 0xAA00, {3, 5, 10, 20}, SavedIn::Offscreen},
      {"in memory, EGA", video_mode::Ega, 0xA800, {40, 100, 26, 170}, SavedIn::Memory},
      {"off screen, EGA", video_mode::Ega, 0xA800, {40, 100, 26, 170}, SavedIn::Offscreen},
      // Past the right and bottom edges only what is on the screen comes back.
      {"at the corner, in memory", video_mode::Ega, 0xA800, {75, 340, 12, 20}, SavedIn::Memory},
      {"at the corner, off screen", video_mode::Ega, 0xA800, {75, 340, 12, 20}, SavedIn::Offscreen},
  };
  for (const Case& c : cases) {
    auto ctx = GraphicsContext(c.mode);
    ctx.settings[setting::SpareSegment] = c.spareSegment;
    ShowPointer(ctx);
    DrawStripes(ctx);
    const std::vector<int16_t> before = Pixels(ctx);
    SavedArea saved;
    SaveArea(ctx, saved, c.area, c.in);
    EXPECT_EQ(saved.in, c.in) << c.what;
    // The save changes nothing on the screen, and the copy's plane selection is undone.
    EXPECT_EQ(Pixels(ctx), before) << c.what;
    EXPECT_EQ(ctx.display.registers.mapMask, GraphicsRegisters{}.mapMask) << c.what;
    EXPECT_EQ(ctx.display.registers.readMap, GraphicsRegisters{}.readMap) << c.what;
    EXPECT_EQ(ctx.mouse.hideLevel, 0) << c.what;

    FillBox(ctx, 0, 0, 639, static_cast<int16_t>(ScreenHeightPx(ctx.display) - 1), 9);
    RestoreArea(ctx, saved);
    EXPECT_EQ(saved.in, SavedIn::Nowhere) << c.what;
    EXPECT_EQ(ctx.display.registers.mapMask, GraphicsRegisters{}.mapMask) << c.what;
    EXPECT_EQ(ctx.display.registers.readMap, GraphicsRegisters{}.readMap) << c.what;
    EXPECT_EQ(ctx.mouse.hideLevel, 0) << c.what;
    const std::vector<int16_t> after = Pixels(ctx);
    size_t wrong = 0;
    for (size_t i = 0; i < after.size(); ++i) {
      const int x = static_cast<int>(i) % kScreenWidthPx, y = static_cast<int>(i) / kScreenWidthPx;
      if (after[i] != (Inside(c.area, x, y) ? before[i] : 9)) ++wrong;
    }
    EXPECT_EQ(wrong, 0u) << c.what;
  }
}

TEST(SavedArea, WhatIsNotKeptIsNotPutBack) {
  auto ctx = GraphicsContext();
  ctx.settings[setting::SpareSegment] = 0xAA00;
  DrawStripes(ctx);
  SavedArea saved;
  SaveArea(ctx, saved, {1, 0, 80, 480}, SavedIn::Nowhere);
  EXPECT_EQ(saved.in, SavedIn::Nowhere);
  FillBox(ctx, 0, 0, 639, 479, 4);
  const std::vector<int16_t> covered = Pixels(ctx);
  RestoreArea(ctx, saved);
  EXPECT_EQ(Pixels(ctx), covered) << "nothing was kept";

  // Put back once, an area is forgotten: a second restore leaves what was drawn since.
  SaveArea(ctx, saved, {10, 10, 4, 30}, SavedIn::Memory);
  RestoreArea(ctx, saved);
  FillBox(ctx, 0, 0, 639, 479, 2);
  const std::vector<int16_t> redrawn = Pixels(ctx);
  RestoreArea(ctx, saved);
  EXPECT_EQ(Pixels(ctx), redrawn) << "restored twice";
}

TEST(SavedArea, ASecondSaveReplacesTheFirst) {
  auto ctx = GraphicsContext();
  DrawStripes(ctx);
  const std::vector<int16_t> before = Pixels(ctx);
  SavedArea saved;
  SaveArea(ctx, saved, {1, 0, 80, 480}, SavedIn::Memory);
  const ScreenArea small{20, 200, 3, 8};
  SaveArea(ctx, saved, small, SavedIn::Memory);
  FillBox(ctx, 0, 0, 639, 479, 0);
  RestoreArea(ctx, saved);
  const std::vector<int16_t> after = Pixels(ctx);
  for (size_t i = 0; i < after.size(); ++i) {
    const int x = static_cast<int>(i) % kScreenWidthPx, y = static_cast<int>(i) / kScreenWidthPx;
    ASSERT_EQ(after[i], Inside(small, x, y) ? before[i] : 0) << x << ", " << y;
  }
}

TEST(OffscreenHolds, TheSpareMemoryFromItsSegmentToTheEndOfVideoMemory) {
  struct Case {
    int32_t segment;
    ScreenArea area;
    bool holds;
  };
  const Case cases[] = {
      {0xAA00, {1, 0, 80, 307}, true},   // 24,560 of the 24,576 bytes free at AA00h
      {0xAA00, {1, 0, 80, 308}, false},  // 24,640
      {0xA800, {1, 0, 80, 350}, true},   // the whole EGA screen in the 32,768 at A800h
      {0xA800, {1, 0, 80, 410}, false},  // 32,800
      {0xAFFF, {1, 0, 16, 1}, true},     // the last 16 bytes
      {0xAFFF, {1, 0, 17, 1}, false},   {0, {1, 0, 1, 1}, false},  // never set
      {0xB000, {1, 0, 1, 1}, false},                               // past video memory
      {0x9FFF, {1, 0, 1, 1}, false},                               // before it
  };
  for (const Case& c : cases) {
    DeviceContext ctx;
    ctx.settings[setting::SpareSegment] = c.segment;
    EXPECT_EQ(OffscreenHolds(ctx, c.area), c.holds)
        << std::hex << c.segment << std::dec << ": " << c.area.widthBytes << " x " << c.area.heightRows;
  }
}

TEST(ScreenArea, BufferBytesAreTheHeaderAndFourPlanesOfTheRows) {
  EXPECT_EQ((ScreenArea{1, 0, 10, 20}.BufferBytes()), 804);
  // Wider than 16 bits: the whole 480-line screen.
  EXPECT_EQ((ScreenArea{1, 0, 80, 480}.BufferBytes()), 153'604);
}

}  // namespace
}  // namespace dvx
