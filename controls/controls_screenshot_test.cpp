// The controls as a user sees them, compared pixel for pixel with a
// screenshot checked by eye. DVX_UPDATE_SCREENSHOTS=1 writes it anew, to be
// looked at again before it is committed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/controls_test_support.h"
#include "controls/listbox.h"
#include "controls/scrollb.h"
#include "device/frame.h"
#include "device/keyboard.h"
#include "device/png.h"
#include "device/text_screen.h"

namespace dvx {
namespace {

void ExpectScreen(DeviceContext& ctx, const std::string& name) {
  const std::string path = std::string(DVX_SOURCE_DIR) + "/controls/testdata/" + name;
  std::string error;
  if (std::getenv("DVX_UPDATE_SCREENSHOTS") != nullptr) {
    ASSERT_TRUE(SaveScreenPng(ctx, path, error)) << error;
  }
  PngImage golden;
  ASSERT_TRUE(ReadPng(path, golden, error)) << error;
  IndexedFrame frame;
  CaptureFrame(ctx, frame);
  ASSERT_EQ(golden.width, frame.width);
  ASSERT_EQ(golden.height, frame.height);
  ASSERT_EQ(golden.indices.size(), frame.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < frame.pixels.size(); ++i) differing += golden.indices[i] != frame.pixels[i];
  EXPECT_EQ(differing, 0u) << name;
}

// A list of 20 items scrolled to its ninth, with its bar, over a striped
// screen; below it a horizontal bar at its minimum showing its focus
// pattern, with its left arrow held down.
TEST(ControlsScreenshot, AListAndABar) {
  test::ControlsScreen ctx;
  ctx.settings[setting::ListColours] = 15 * 256 + 0;
  ctx.settings[setting::ListHighlight] = 1 * 256 + 14;
  ctx.settings[setting::ListBarLight] = 15;
  ctx.settings[setting::ListBarFace] = 7;
  ctx.settings[setting::ListBarDark] = 8;
  ctx.settings[setting::ListTrack] = 3;
  test::FillWithStripes(ctx);

  std::vector<std::string> items;
  for (int i = 1; i <= 20; ++i) items.push_back("Choice " + std::to_string(i));
  int16_t selection = 1, rows = 7, action = list_action::OpenOffscreen;
  std::string key;
  LocateCursor(ctx, 5, 10);
  ListBox(ctx, items, selection, 12, rows, key, {}, action);
  for (int i = 0; i < 8; ++i) {
    StuffKeys(ctx, std::string("\0P", 2));  // Down
    ListBox(ctx, items, selection, 12, rows, key, {}, action);
  }
  ListBox(ctx, items, selection, 12, rows, key, {}, action);
  ASSERT_EQ(selection, 9);

  ScrollBar bar{300, 300, 599, 320, 316, 10, 1, 0, 0, 0, 250, 1, -1};
  bar.Scale = static_cast<float>(ScrollScale(bar.X1, bar.X2, bar.MinValue, bar.MaxValue));
  DrawScrollBar(ctx, bar.X1, bar.Y1, bar.X2, bar.Y2, bar_orientation::Horizontal, 15, 7, 8, 11);
  ScrollColours(ctx, bar, bar_orientation::Horizontal);
  int16_t buttons = 0;
  HScrollBar(ctx, buttons, 0, 0, "", bar, 0);
  test::MoveTo(ctx, 305, 310);
  test::LeftDown(ctx);
  buttons = button::Left;
  HScrollBar(ctx, buttons, 305, 310, "", bar, 0);
  ASSERT_EQ(bar.Value, 0);
  ExpectScreen(ctx, "list_and_bar.png");
}

}  // namespace
}  // namespace dvx
