/*
 * Fills video memory with a pattern or boxes, runs a copy routine and compares the outcome with a
 * snapshot taken before, with the second page, or with values worked out from the coordinates.
 * Plane order, packing, overlapping moves and round trips are covered, as are images that do not
 * start on a byte boundary. Other cases reach past the screen, the buffer or video memory and
 * check that the copy stops there.
 */
#include "device/screen_copy.h"

#include <gtest/gtest.h>

#include "device/display_test_support.h"

namespace dvx {
namespace {

using test::GraphicsContext;
using test::MemoryPastScreenIsZero;

// A different byte in every plane and place, so any misplaced copy shows.
void Scribble(DeviceContext& ctx, size_t bytes = 80 * 480) {
  // Values wrap at 256, so the pattern tells neighbours apart: one column right adds 7, one plane
  // up 61, and one row down 561, which is 49 modulo 256. Tests on 350 lines pass 80 * 350 = 28,000
  // bytes, which ends before the second page at 32,768.
  for (size_t p = 0; p < 4; ++p) {
    for (size_t i = 0; i < bytes; ++i)
      ctx.display.memory.SetPlaneByte(p, i, static_cast<uint8_t>(i * 7 + p * 61 + i / 80));
  }
}

// Columns count from 0 here but from 1 in the copy routines other than ScrollBlock, so a call's
// column 3 is read back as column 2.
uint8_t At(const DeviceContext& ctx, int plane, int col, int row) {
  return ctx.display.memory.PlaneByte(static_cast<size_t>(plane), static_cast<size_t>(row * 80 + col));
}

TEST(CopyScreenArea, SavesRowsPlaneByPlaneAfterTwoHeaderWords) {
  auto ctx = GraphicsContext();
  Scribble(ctx);
  std::vector<uint8_t> buffer;
  CopyScreenArea(ctx, 3, 5, 10, 20, buffer, 0);  // byte columns 2..11
  ASSERT_EQ(buffer.size(), 804u);
  EXPECT_EQ(buffer[0] | buffer[1] << 8, 80);
  EXPECT_EQ(buffer[2] | buffer[3] << 8, 20);
  for (int row = 0; row < 20; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int i = 0; i < 10; ++i) {
        // Row 1, plane 2 starts at 4 + (4 + 2) * 10 = 64.
        ASSERT_EQ(buffer[static_cast<size_t>(4 + (row * 4 + plane) * 10 + i)],
                  At(ctx, plane, 2 + i, 5 + row));
      }
    }
  }
}

TEST(CopyScreenArea, RestoreAtTheSamePlacePutsEveryPixelBack) {
  auto ctx = GraphicsContext(video_mode::Ega);
  Scribble(ctx, 80 * 350);
  const VideoMemory before = ctx.display.memory;
  std::vector<uint8_t> buffer;
  // Byte columns 69 to 79 and rows 340 to 349 touch the right and bottom edges exactly, so nothing
  // is clipped.
  CopyScreenArea(ctx, 70, 340, 11, 10, buffer, 0);
  // Clearing the screen proves that the pixels come from the buffer, and shows anything restored
  // outside the rectangle.
  FillBox(ctx, 0, 0, 639, 349, 0);
  CopyScreenArea(ctx, 70, 340, 11, 10, buffer, 1);
  for (int row = 0; row < 350; ++row) {
    for (int col = 0; col < 80; ++col) {
      const bool inside = row >= 340 && col >= 69;
      for (int p = 0; p < 4; ++p) {
        ASSERT_EQ(At(ctx, p, col, row),
                  inside ? before.PlaneByte(static_cast<size_t>(p), static_cast<size_t>(row * 80 + col)) : 0);
      }
    }
  }
}

TEST(CopyScreenArea, KeepsToTheScreenAndTheBuffer) {
  auto ctx = GraphicsContext(video_mode::Ega);
  std::vector<uint8_t> buffer;
  CopyScreenArea(ctx, 75, 345, 20, 20, buffer, 0);  // reaches past the right and bottom edges
  EXPECT_EQ(buffer.size(), 4u + 4u * 6u * 5u);      // the part on the screen: 6 bytes by 5 rows
  EXPECT_EQ(buffer[0] | buffer[1] << 8, 48);
  // The header is overwritten as well; the restore still fits because it takes its size from the
  // arguments.
  std::fill(buffer.begin(), buffer.end(), 0xFF);
  CopyScreenArea(ctx, 75, 345, 20, 20, buffer, 1);
  EXPECT_EQ(GetPixel(ctx, 639, 349), 15);
  EXPECT_TRUE(MemoryPastScreenIsZero(ctx));

  std::vector<uint8_t> shortBuffer(10, 0xFF);  // far less than the rectangle needs
  CopyScreenArea(ctx, 1, 0, 10, 10, shortBuffer, 1);
  EXPECT_EQ(At(ctx, 0, 5, 0), 0xFF);  // the six data bytes there are plane 0 of row 0
  EXPECT_EQ(At(ctx, 0, 6, 0), 0);
  EXPECT_EQ(At(ctx, 1, 0, 0), 0);

  // The rectangle ends left of and above the screen, which leaves a header without data.
  CopyScreenArea(ctx, -5, -5, -3, 4, buffer, 0);
  EXPECT_EQ(buffer.size(), 4u);
}

TEST(ScrollBlock, MovesTheBlockInsideItsRectangle) {
  // The 4 x 3 byte rectangle at byte column 10, row 20. A byte inside it
  // whose source (dx columns left, dy rows up) is also inside takes that
  // byte; every other byte keeps its own.
  const std::pair<int, int> shifts[] = {{0, 0}, {0, -1}, {0, 1}, {1, 0}, {-2, 0}, {1, -1}, {-1, 2}, {4, 0}};
  auto inside = [](int col, int row) { return col >= 10 && col < 14 && row >= 20 && row < 23; };
  for (const auto& [dx, dy] : shifts) {
    auto ctx = GraphicsContext();
    Scribble(ctx);
    const VideoMemory before = ctx.display.memory;
    ScrollBlock(ctx, 10, 20, 4, 3, static_cast<int16_t>(dx), static_cast<int16_t>(dy));
    // Two rows and columns around the rectangle are checked too, so that a spill shows.
    for (int row = 18; row < 25; ++row) {
      for (int col = 8; col < 16; ++col) {
        // With dx = 4, the full width, no column has its source inside, and the block must stay
        // unchanged.
        const bool moved = inside(col, row) && inside(col - dx, row - dy);
        const int srcCol = moved ? col - dx : col, srcRow = moved ? row - dy : row;
        for (int p = 0; p < 4; ++p) {
          ASSERT_EQ(At(ctx, p, col, row),
                    before.PlaneByte(static_cast<size_t>(p), static_cast<size_t>(srcRow * 80 + srcCol)))
              << "dx " << dx << " dy " << dy << " at " << col << "," << row;
        }
      }
    }
  }
}

TEST(ScrollBlock, UpOneRowLosesTheTopRowAndKeepsTheBottomRow) {
  auto ctx = GraphicsContext();
  for (int row = 0; row < 4; ++row) FillBox(ctx, 0, row, 31, row, static_cast<int16_t>(row + 1));
  ScrollBlock(ctx, 0, 0, 4, 4, 0, -1);
  EXPECT_EQ(GetPixel(ctx, 5, 0), 2);
  EXPECT_EQ(GetPixel(ctx, 5, 1), 3);
  EXPECT_EQ(GetPixel(ctx, 5, 2), 4);
  // Nothing moves into the uncovered bottom row, so it keeps colour 4, now shown twice.
  EXPECT_EQ(GetPixel(ctx, 5, 3), 4);
  EXPECT_EQ(GetPixel(ctx, 32, 0), 0);
}

TEST(ScrollBlock, ClipsTheRectangleToTheScreen) {
  auto ctx = GraphicsContext(video_mode::Ega);
  // Colour on the bottom rows makes a move past row 349 leave a trace in memory that must be zero.
  FillBox(ctx, 0, 340, 639, 349, 6);
  ScrollBlock(ctx, 70, 300, 200, 200, 5, 30);  // the whole move stays inside the screen
  // -32768 + 32767 is -1, so this rectangle ends before the screen and nothing moves.
  ScrollBlock(ctx, -32768, -32768, 32767, 32767, -3, -3);
  EXPECT_TRUE(MemoryPastScreenIsZero(ctx));
}

TEST(CopyScreenAreaOffscreen, PacksTheRectangleAtTheSpareSegment) {
  auto ctx = GraphicsContext(video_mode::Ega);
  ctx.settings[setting::SpareSegment] = 0xA800;
  Scribble(ctx, 80 * 350);
  const VideoMemory before = ctx.display.memory;
  CopyScreenAreaOffscreen(ctx, 5, 100, 3, 4, 0);
  for (int p = 0; p < 4; ++p) {
    for (int row = 0; row < 4; ++row) {
      for (int i = 0; i < 3; ++i) {
        // Saved rows follow each other every 3 bytes, not every 80.
        ASSERT_EQ(
            ctx.display.memory.PlaneByte(static_cast<size_t>(p), static_cast<size_t>(0x8000 + row * 3 + i)),
            At(ctx, p, 4 + i, 100 + row));
      }
    }
  }
  FillBox(ctx, 0, 0, 639, 349, 0);
  CopyScreenAreaOffscreen(ctx, 5, 100, 3, 4, 1);
  for (int p = 0; p < 4; ++p) {
    // Column 6, row 103 is the rectangle's last byte; column 7 lies just outside and stays
    // cleared.
    EXPECT_EQ(At(ctx, p, 6, 103), before.PlaneByte(static_cast<size_t>(p), 103 * 80 + 6));
    EXPECT_EQ(At(ctx, p, 7, 103), 0);
  }
}

TEST(CopyScreenAreaOffscreen, StopsAtTheEndOfVideoMemory) {
  auto ctx = GraphicsContext();
  ctx.settings[setting::SpareSegment] = 0xAA00;  // 24,576 bytes a plane are free there
  FillBox(ctx, 0, 0, 639, 479, 15);
  CopyScreenAreaOffscreen(ctx, 1, 0, 80, 480, 0);  // 38,400 bytes asked for
  for (int p = 0; p < kPlaneCount; ++p) {
    // The screen ends at byte 38,400 (9600h), so the first byte of the save area and the last of
    // the plane can only have been filled by the copy.
    EXPECT_EQ(ctx.display.memory.PlaneByte(p, 0xFFFF), 0xFF);
    EXPECT_EQ(ctx.display.memory.PlaneByte(p, 0xA000), 0xFF);
  }
  ctx.settings[setting::SpareSegment] = 0;  // never set: nothing is copied
  FillBox(ctx, 0, 0, 639, 479, 0);
  // The segment lies below video memory, so the restore returns early and the pixel stays cleared.
  CopyScreenAreaOffscreen(ctx, 1, 0, 80, 10, 1);
  EXPECT_EQ(GetPixel(ctx, 0, 0), 0);
}

TEST(CopyPageRows, TheCombWipeRevealsTheSecondPage) {
  auto ctx = GraphicsContext(video_mode::Ega);
  for (size_t p = 0; p < 4; ++p) {
    for (size_t i = 0; i < 80 * 350; ++i)
      ctx.display.memory.SetPlaneByte(p, 0x8000 + i, static_cast<uint8_t>(i * 13 + p));
  }
  // The strips widen from 1 to 80 columns, even rows entering from the right and odd ones from the
  // left. Each call covers 175 rows in steps of 2, so at k = 1 the two calls together have copied
  // all 350.
  for (int k = 80; k >= 1; --k) {
    const auto w = static_cast<int16_t>(81 - k);
    CopyPageRows(ctx, 1, 0, w, 175, static_cast<int16_t>(k), 0, 1);
    CopyPageRows(ctx, static_cast<int16_t>(k), 1, w, 175, 1, 1, 1);
    if (k == 78) {
      // Even rows: the hidden page's columns 1..3 at columns 78..80; odd rows
      // its columns 78..80 at columns 1..3.
      EXPECT_EQ(At(ctx, 2, 77, 10), ctx.display.memory.PlaneByte(2, 0x8000 + 10 * 80 + 0));
      EXPECT_EQ(At(ctx, 2, 0, 11), ctx.display.memory.PlaneByte(2, 0x8000 + 11 * 80 + 77));
    }
  }
  for (size_t p = 0; p < 4; ++p) {
    for (size_t i = 0; i < 80 * 350; ++i)
      ASSERT_EQ(ctx.display.memory.PlaneByte(p, i), ctx.display.memory.PlaneByte(p, 0x8000 + i));
  }
}

TEST(CopyPageRows, KeepsToRowsAndMemory) {
  auto ctx = GraphicsContext(video_mode::Ega);
  test::FillPlanes(ctx, 0x8000, kPlaneBytes, 0xFF);
  CopyPageRows(ctx, 70, 300, 20, 200, -5, 340, 0);  // columns and rows past both edges
  // Row 32000 would start at byte 2,560,000 of the page, so each of the ten rows is passed over
  // and row 0 stays 0.
  CopyPageRows(ctx, 1, 32000, 80, 10, 1, 0, 0);     // source past the end of memory
  // Only bytes inside a row on both sides: source columns 76..80 go to 1..5.
  EXPECT_EQ(At(ctx, 0, 0, 340), 0xFF);
  // Of the 200 rows asked for, only 340 to 349 are on the screen.
  EXPECT_EQ(At(ctx, 0, 4, 349), 0xFF);
  EXPECT_EQ(At(ctx, 0, 5, 349), 0);
  EXPECT_EQ(At(ctx, 0, 0, 339), 0);
  EXPECT_EQ(At(ctx, 0, 0, 0), 0);
}

TEST(CaptureImage, PutImageReplacesThePixelsExactlyAnywhere) {
  auto ctx = GraphicsContext();
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 13; ++x)
      DrawLine(ctx, 3 + x, 2 + y, 3 + x, 2 + y, static_cast<int16_t>((x * 3 + y) % 16));
  }
  std::vector<uint8_t> image;
  CaptureImage(ctx, 3, 2, 15, 7, image);  // 13 x 6 from x = 3: not byte aligned
  // 13 pixels take two bytes in each plane: 4 + 2 * 4 * 6 = 52.
  ASSERT_EQ(image.size(), 4u + 2u * 4u * 6u);
  EXPECT_EQ(image[0], 13);
  EXPECT_EQ(image[2], 6);

  FillBox(ctx, 100, 100, 130, 120, 9);
  // 107 lies 3 pixels into byte 13, so each image byte straddles two screen bytes. The background
  // of 9 shows whether padding bits or zeros overwrite pixels around the image.
  PutImage(ctx, 107, 103, image);
  for (int y = 100; y <= 120; ++y) {
    for (int x = 100; x <= 130; ++x) {
      const bool inside = x >= 107 && x < 120 && y >= 103 && y < 109;
      const int expected = inside ? ((x - 107) * 3 + (y - 103)) % 16 : 9;
      ASSERT_EQ(GetPixel(ctx, x, y), expected) << x << "," << y;
    }
  }
}

TEST(CaptureImage, ClipsOnBothSides) {
  auto ctx = GraphicsContext();
  FillBox(ctx, 630, 470, 639, 479, 11);
  std::vector<uint8_t> image;
  // Cut to 630..639 by 470..479, which gives the 10 by 10 in the header.
  CaptureImage(ctx, 630, 470, 700, 600, image);
  EXPECT_EQ(image[0], 10);
  EXPECT_EQ(image[2], 10);
  PutImage(ctx, 635, 475, image);
  // The first five columns and rows fall off, so the image covers (0, 0) to (4, 4) and leaves (5,
  // 5) alone.
  PutImage(ctx, -5, -5, image);
  EXPECT_EQ(GetPixel(ctx, 0, 0), 11);
  EXPECT_EQ(GetPixel(ctx, 4, 4), 11);
  EXPECT_EQ(GetPixel(ctx, 5, 5), 0);
  std::vector<uint8_t> damaged = {0xFF, 0xFF, 0xFF, 0xFF, 0x12};  // claims 65535 x 65535
  // The loops end after the single data byte, whatever size the header claims.
  PutImage(ctx, 0, 0, damaged);
  EXPECT_TRUE(MemoryPastScreenIsZero(ctx));
}

}  // namespace
}  // namespace dvx
