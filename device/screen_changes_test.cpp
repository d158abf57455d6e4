/*
 * Checks the row range reported by successive calls on one object, and the joining of two ranges.
 * Changes also takes the screen as shown, so the order of calls matters: an expectation covers
 * just what was drawn or switched since the previous call.
 */
#include "device/screen_changes.h"

#include <gtest/gtest.h>

#include "device/display_test_support.h"
#include "device/palette.h"
#include "device/text_screen.h"

namespace dvx {
namespace {

using test::GraphicsContext;

constexpr RowRange kAll{0, kLargestScreenHeightPx - 1};

TEST(ShownScreen, FindsTheFirstAndLastChangedRows) {
  auto ctx = GraphicsContext(video_mode::Ega);
  ShownScreen shown;
  EXPECT_EQ(shown.Changes(ctx), (RowRange{0, 349})) << "nothing shown yet";
  EXPECT_TRUE(shown.Changes(ctx).Empty());
  DrawLine(ctx, 5, 40, 5, 42, 3);
  FillBox(ctx, 600, 100, 639, 100, 1);
  EXPECT_EQ(shown.Changes(ctx), (RowRange{40, 100}));
  EXPECT_TRUE(shown.Changes(ctx).Empty()) << "the rows are taken as shown";
  FillBox(ctx, 0, 349, 0, 349, 2);  // the last pixel of the screen's left edge
  EXPECT_EQ(shown.Changes(ctx), (RowRange{349, 349}));
  DrawLine(ctx, 5, 40, 5, 42, 3);  // drawn over with the same: nothing changes
  EXPECT_TRUE(shown.Changes(ctx).Empty());
}

TEST(ShownScreen, EverythingAfterForgetOrANewModeOrColour) {
  auto ctx = GraphicsContext(video_mode::Ega);
  ShownScreen shown;
  shown.Changes(ctx);
  shown.Forget();
  EXPECT_EQ(shown.Changes(ctx), (RowRange{0, 349}));
  // No pixel is drawn here: a new colour alone makes the whole screen due.
  SetPaletteRegister(ctx, 1, 4);
  EXPECT_EQ(shown.Changes(ctx), (RowRange{0, 349}));
  SetVideoMode(ctx, video_mode::Vga);
  EXPECT_EQ(shown.Changes(ctx), (RowRange{0, 479}));
  SetVideoMode(ctx, video_mode::Text);
  // A text screen gives the largest height instead of a mode's own, and one printed letter is
  // enough for it.
  EXPECT_EQ(shown.Changes(ctx), kAll);
  EXPECT_TRUE(shown.Changes(ctx).Empty());
  PrintText(ctx, "x");
  EXPECT_EQ(shown.Changes(ctx), kAll);
}

TEST(RowRange, JoinedHoldsBothAndPassesOverAnEmptyOne) {
  EXPECT_EQ((RowRange{3, 5}.Joined({10, 12})), (RowRange{3, 12}));
  // An empty range is 0 to -1, so a plain minimum would give 0 to 12 here.
  EXPECT_EQ((RowRange{}.Joined({10, 12})), (RowRange{10, 12}));
  EXPECT_EQ((RowRange{3, 5}.Joined({})), (RowRange{3, 5}));
  EXPECT_TRUE(RowRange{}.Joined({}).Empty());
}

}  // namespace
}  // namespace dvx
