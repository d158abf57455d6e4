#include "device/text_screen.h"

#include <gtest/gtest.h>

#include "device/display_test_support.h"

namespace dvx {
namespace {

// Trailing blanks are cut, so a cleared row gives an empty string.
std::string RowText(const DeviceContext& ctx, int row) {
  std::string s;
  for (int col = 0; col < kTextColumns; ++col)
    s += static_cast<char>(ctx.display.text[static_cast<size_t>(row * 80 + col)].character);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(PrintText, WritesCellsAndMovesToTheNextLine) {
  DeviceContext ctx;
  ClearScreen(ctx);
  SetTextAttribute(ctx, 0x1E);
  PrintText(ctx, "Darvex");
  PrintText(ctx, std::string(3, '\xDC'), false);
  PrintText(ctx, "!");
  EXPECT_EQ(RowText(ctx, 0), "Darvex");
  EXPECT_EQ(RowText(ctx, 1), "\xDC\xDC\xDC!");
  EXPECT_EQ(ctx.display.text[0].attribute, 0x1E);
  EXPECT_EQ(ctx.display.cursorRow, 2);
  EXPECT_EQ(ctx.display.cursorCol, 0);
}

TEST(PrintText, WrapsLongLinesAndScrollsAtTheBottom) {
  DeviceContext ctx;
  ClearScreen(ctx);
  PrintText(ctx, std::string(80, 'a'));  // exactly one row: no empty row after it
  // Row 0 is full, but the wrap waits for a next character, so the closing newline alone moves to
  // row 1. The 85 characters then fill row 1 and leave 5 in row 2.
  PrintText(ctx, std::string(85, 'b'));
  EXPECT_EQ(RowText(ctx, 0), std::string(80, 'a'));
  EXPECT_EQ(RowText(ctx, 1), std::string(80, 'b'));
  EXPECT_EQ(RowText(ctx, 2), "bbbbb");
  EXPECT_EQ(ctx.display.cursorRow, 3);

  LocateCursor(ctx, 25, 1);
  PrintText(ctx, "last");
  EXPECT_EQ(RowText(ctx, 23), "last");  // scrolled up one row
  EXPECT_EQ(RowText(ctx, 0), std::string(80, 'b'));
  EXPECT_EQ(RowText(ctx, 24), "");
  EXPECT_EQ(ctx.display.cursorRow, 24);
}

TEST(PrintText, DrawsWithTheFontInGraphicsModes) {
  auto ctx = test::GraphicsContext(video_mode::Ega);
  SetTextAttribute(ctx, 0x0F);
  // Row 3, column 5 is the cell starting at x = 4 * 8 = 32 and y = 2 * 14 = 28.
  LocateCursor(ctx, 3, 5);
  PrintText(ctx, "\xDB");
  for (int y = 28; y < 42; ++y) {
    for (int x = 32; x < 40; ++x) ASSERT_EQ(GetPixel(ctx, x, y), 15);
  }
  EXPECT_EQ(GetPixel(ctx, 40, 28), 0);
  EXPECT_EQ(ctx.display.cursorRow, 3);

  // At the last of 25 rows a new line moves the picture up one 14-line row.
  LocateCursor(ctx, 25, 1);
  PrintText(ctx, "\xDB");
  EXPECT_EQ(GetPixel(ctx, 0, 23 * 14), 15);
  EXPECT_EQ(GetPixel(ctx, 0, 24 * 14), 0);
  EXPECT_EQ(GetPixel(ctx, 32, 14), 15);  // row 3 became row 2
  EXPECT_EQ(GetPixel(ctx, 32, 28), 0);
  EXPECT_TRUE(test::MemoryPastScreenIsZero(ctx));
}

TEST(ClearScreen, ClearsToTheBackgroundAndHomesTheCursor) {
  auto ctx = test::GraphicsContext();
  FillBox(ctx, 0, 0, 639, 479, 15);
  // Background 4 sits in the high four bits of 0x47.
  SetTextAttribute(ctx, 0x47);
  LocateCursor(ctx, 9, 9);
  ClearScreen(ctx);
  EXPECT_EQ(GetPixel(ctx, 0, 0), 4);
  EXPECT_EQ(GetPixel(ctx, 639, 479), 4);
  EXPECT_EQ(ctx.display.cursorRow, 0);
  EXPECT_EQ(ctx.display.cursorCol, 0);
}

}  // namespace
}  // namespace dvx
