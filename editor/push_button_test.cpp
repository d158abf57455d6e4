/*
 * Checks pressing and releasing by reading pixels back from a drawn screen. The fixture paints a
 * background and one button, and both tests then work through Press, Release and the ButtonFace
 * they share. One test follows the colours through a full press and release, the other sets the
 * free memory to either side of the limit.
 */
#include "editor/push_button.h"

#include <gtest/gtest.h>

#include "device/draw.h"
#include "device/screen_copy.h"
#include "editor/editor_test_support.h"

namespace dvx {
namespace {

using test::DrawTestButton;
using test::EditorForm;
using test::EditorScreen;
using test::VisibleScreen;

// A button's outline at (100, 100)-(179, 123); PressButton and ReleaseButton
// take its inside.
constexpr int16_t kX1 = 100, kY1 = 100, kX2 = 179, kY2 = 123;

struct PushButtonTest : ::testing::Test {
  PushButtonTest() : s(EditorForm({{{.row = 1}}})) {
    FillBox(s.ctx, 0, 0, 639, 479, 7);
    DrawTestButton(s.ctx, kX1, kY1, kX2, kY2);
  }
  // The inside is one pixel in from the outline: (101, 101)-(178, 122).
  void Press() { PressButton(s.ctx, kX1 + 1, kY1 + 1, kX2 - 1, kY2 - 1, face); }
  int16_t Release() { return ReleaseButton(s.ctx, kX1 + 1, kY1 + 1, kX2 - 1, kY2 - 1, face); }
  // The same rectangle PressButton saves, 104 to 175 across and 104 to 119 down.
  std::vector<uint8_t> Face() {
    std::vector<uint8_t> image;
    CaptureImage(s.ctx, kX1 + 4, kY1 + 4, kX2 - 4, kY2 - 4, image);
    return image;
  }
  EditorScreen s;
  ButtonFace face;
};

TEST_F(PushButtonTest, PressingMovesTheFaceAndTurnsTheEdgesReleasingPutsThemBack) {
  const std::vector<uint8_t> before = Face();
  Press();
  // The mark two pixels right and down, the light edges now in shadow.
  EXPECT_EQ(GetPixel(s.ctx, kX1 + 10, kY1 + 8), 7);
  // The mark's pixel at (110, 108) is now at (112, 110), and face colour took its old place.
  EXPECT_EQ(GetPixel(s.ctx, kX1 + 12, kY1 + 10), 1);
  EXPECT_EQ(GetPixel(s.ctx, kX1 + 20, kY1 + 3), 7);
  EXPECT_EQ(GetPixel(s.ctx, kX1 + 20, kY1 + 2), 8);
  EXPECT_EQ(GetPixel(s.ctx, kX1 + 1, kY1 + 1), 0);
  EXPECT_EQ(face.face, 7);
  EXPECT_EQ(face.shadow, 8);
  EXPECT_EQ(face.highlight, 15);
  EXPECT_EQ(Release(), static_cast<int16_t>(face.image.size() / 2));
  EXPECT_EQ(Face(), before);
  EXPECT_EQ(GetPixel(s.ctx, kX1 + 10, kY1 + 8), 1);
  // Light is back on the top edge and shadow on the bottom one.
  EXPECT_EQ(GetPixel(s.ctx, kX1 + 20, kY1 + 2), 15);
  EXPECT_EQ(GetPixel(s.ctx, kX1 + 20, kY2 - 2), 8);
}

TEST_F(PushButtonTest, WithoutTheMemoryForItsFaceNothingIsDrawn) {
  const int32_t needed = static_cast<int32_t>(Face().size());
  // Half the free memory must be greater than half the face's bytes.
  s.ctx.freeMemory = needed;
  const std::vector<uint8_t> before = VisibleScreen(s.ctx);
  Press();
  EXPECT_TRUE(face.image.empty());
  EXPECT_EQ(Release(), 0);
  EXPECT_EQ(VisibleScreen(s.ctx), before);
  // Two more bytes make half the free memory one greater than the face's word count, just enough
  // to pass.
  s.ctx.freeMemory = needed + 2;
  Press();
  EXPECT_FALSE(face.image.empty());
}

}  // namespace
}  // namespace dvx
