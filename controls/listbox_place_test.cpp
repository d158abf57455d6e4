/*
 * Checks the arithmetic that turns a list's cell, row count and width into a pixel box, tells
 * whether a scroll bar belongs beside it, and sizes the screen area saved under both. The
 * functions get plain numbers and draw nothing.
 */
#include "controls/listbox_place.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

TEST(PlaceList, SitsAtTheCellOrMovesUpOffTheScreensEdges) {
  // Rows and columns count from 1 and a cell is 8 by 16 pixels. Row 5 with 7 rows gives y1 = 4 *
  // 16 = 64 and y2 = 11 * 16 - 1 = 175; x1 = 64 lies one cell left of column 10, which starts at
  // pixel 72.
  const struct {
    const char* what;
    int16_t row, col, wanted, filled, width;
    bool fullHeight;
    int16_t textRows;
    ListPlacement want;
  } cases[] = {
      {"fits at the cell", 5, 10, 7, 20, 12, false, 30, {5, 11, 10, 7, 64, 64, 167, 175}},
      {"fewer items than rows", 5, 10, 7, 3, 12, false, 30, {5, 7, 10, 3, 64, 64, 167, 111}},
      {"a hot-key list keeps its height", 5, 10, 7, 3, 12, true, 30, {5, 7, 10, 3, 64, 64, 167, 175}},
      {"passes the last row: moves up", 28, 10, 7, 20, 12, false, 30, {23, 29, 10, 7, 64, 352, 167, 463}},
      {"then passes the first: starts at row 2", 5, 10, 9, 20, 12, false, 10, {2, 6, 10, 5, 64, 16, 167, 95}},
      {"no rows wanted still shows one", 5, 10, 0, 4, 12, false, 30, {5, 5, 10, 1, 64, 64, 167, 79}},
  };
  for (const auto& c : cases) {
    const ListPlacement p =
        PlaceList(c.row, c.col, c.wanted, c.filled, c.width, c.fullHeight, 16, c.textRows);
    EXPECT_EQ(p.top, c.want.top) << c.what;
    EXPECT_EQ(p.bottom, c.want.bottom) << c.what;
    EXPECT_EQ(p.column, c.want.column) << c.what;
    EXPECT_EQ(p.rows, c.want.rows) << c.what;
    EXPECT_EQ(p.x1, c.want.x1) << c.what;
    EXPECT_EQ(p.y1, c.want.y1) << c.what;
    EXPECT_EQ(p.x2, c.want.x2) << c.what;
    EXPECT_EQ(p.y2, c.want.y2) << c.what;
  }
}

TEST(PlaceList, BarOnlyWithMoreItemsThanRowsAndRoomForIt) {
  // 20 items in 7 rows of 14 or 16 pixels: 98 or 112 pixels high.
  EXPECT_TRUE(ListNeedsBar(0, 97, 20, 7));
  EXPECT_TRUE(ListNeedsBar(0, 111, 20, 7));
  EXPECT_FALSE(ListNeedsBar(0, 46, 20, 3));  // 3 rows of 16 pixels: 47 pixels
  EXPECT_FALSE(ListNeedsBar(0, 111, 7, 7));
}

TEST(PlaceList, SavedAreaTakesInTheFrameAndTheBar) {
  const ScreenArea a = SavedAreaOf(10, 12, 64, 175);
  EXPECT_EQ(a.byteCol, 8);  // pixel 56: the frame at x1 - 1 = 63 is inside
  EXPECT_EQ(a.y, 63);
  EXPECT_EQ(a.widthBytes, 18);  // to pixel 199: the bar ends at x2 + 19 = 186
  EXPECT_EQ(a.heightRows, 114);
  EXPECT_EQ(a.BufferBytes(), 4 + 4 * 18 * 114);
}

}  // namespace
}  // namespace dvx
