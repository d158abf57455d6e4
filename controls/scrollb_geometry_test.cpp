/*
 * Checks the scroll bar arithmetic with values worked out by hand, without a screen. Most cases
 * use one horizontal bar whose scale is exactly 1, so a step of one in value is one pixel of
 * thumb. The rest change its scale or range to reach rounding, saturation and the clamps.
 */
#include "controls/scrollb_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dvx {
namespace {

// The horizontal bar 100..299 by 200..216: 199 pixels long, so 150 pixels of
// travel, with the range 0..150 a scale of exactly 1.
ScrollBar Bar150() {
  ScrollBar bar;
  bar.X1 = 100;
  bar.Y1 = 200;
  bar.X2 = 299;
  bar.Y2 = 216;
  bar.MinValue = 0;
  bar.MaxValue = 150;
  // 150 / (299 - 100 - 49) = 1, which a float holds exactly.
  bar.Scale = static_cast<float>(ScrollScale(bar.X1, bar.X2, bar.MinValue, bar.MaxValue));
  bar.Thumb = 116;
  return bar;
}

// The second case has a negative minimum: a range of 100 over 149 - 49 = 100 pixels. The third is
// 1500 over 300.
TEST(ScrollScale, IsTheRangeOverTheThumbsTravel) {
  EXPECT_DOUBLE_EQ(ScrollScale(100, 299, 0, 150), 1.0);
  EXPECT_DOUBLE_EQ(ScrollScale(0, 149, -50, 50), 1.0);
  EXPECT_DOUBLE_EQ(ScrollScale(10, 359, 1, 1501), 5.0);  // 300 pixels of travel
}

// 151 and -5 lie outside the range and would give 267 and 111; the clamp brings them to 266 and
// 116.
TEST(ScrollGeometry, ThumbFollowsTheValueAndStaysClearOfTheButtons) {
  ScrollBar bar = Bar150();
  const BarSpan span = SpanOf(bar, Axis::Horizontal);
  const struct {
    int32_t value;
    int16_t thumb;
  } cases[] = {{0, 116}, {1, 117}, {75, 191}, {150, 266}, {151, 266}, {-5, 116}};
  for (const auto& c : cases) {
    bar.Value = c.value;
    EXPECT_EQ(ClampThumb(ThumbForValue(bar, span), span), c.thumb) << c.value;
  }
  EXPECT_EQ(ValueForThumb(bar, span, 116), 0);
  EXPECT_EQ(ValueForThumb(bar, span, 266), 150);
}

TEST(ScrollGeometry, RoundsHalvesToEven) {
  ScrollBar bar = Bar150();
  // One pixel is now half a unit, and 0.5 is exact in a float, so the odd offsets 1, 3 and 5 from
  // position 116 land precisely on halves.
  bar.Scale = 0.5f;
  const BarSpan span = SpanOf(bar, Axis::Horizontal);
  EXPECT_EQ(ValueForThumb(bar, span, 117), 0);  // 0.5
  EXPECT_EQ(ValueForThumb(bar, span, 119), 2);  // 1.5
  EXPECT_EQ(ValueForThumb(bar, span, 121), 2);  // 2.5
  EXPECT_EQ(RoundToWord(-2.5), -2);
  EXPECT_EQ(RoundToLong(3.5), 4);
}

// The 16-bit and 32-bit conversions stop at their limits instead of wrapping around.
TEST(ScrollGeometry, ConversionsOfNoNumberOrTooLargeOnesStayInRange) {
  EXPECT_EQ(RoundToWord(NAN), 0);
  EXPECT_EQ(RoundToWord(1e9), 32767);
  EXPECT_EQ(RoundToWord(-1e9), -32768);
  EXPECT_EQ(RoundToLong(1e12), 2147483647);
  // A zero scale (the caller's minimum equal to its maximum) gives no crash.
  ScrollBar bar = Bar150();
  // 0 / 0 is NaN, which ThumbForValue turns into 0, and ClampThumb then lifts that to 116.
  bar.Scale = 0;
  bar.Value = 0;
  const BarSpan span = SpanOf(bar, Axis::Horizontal);
  EXPECT_EQ(ClampThumb(ThumbForValue(bar, span), span), 116);
}

TEST(ScrollGeometry, ValueClampChecksTheMaximumFirst) {
  ScrollBar bar = Bar150();
  // Fractional bounds are rounded when returned, so a clamped value can lie up to half a unit
  // outside them: 99.5 gives 100 and 0.5 gives 0.
  bar.MinValue = 0.5;
  bar.MaxValue = 99.5;
  EXPECT_EQ(ClampValue(200, bar), 100);  // round(99.5) is 100, halves to even
  EXPECT_EQ(ClampValue(-7, bar), 0);
  EXPECT_EQ(ClampValue(40, bar), 40);
  // 2 to the power 40 does not fit 32 bits; narrowed before the comparison it would become 0 and
  // escape the maximum.
  EXPECT_EQ(ClampValue(int64_t{1} << 40, Bar150()), 150);
}

// The cases sit on both sides of each boundary. The start arrow ends at 115, the thumb reacts from
// 117 to 131, and the end arrow begins at 285.
TEST(ScrollGeometry, PartsUnderAPoint) {
  const ScrollBar bar = Bar150();  // thumb 116..132
  const struct {
    int x, y;
    ScrollPart part;
  } cases[] = {
      {99, 208, ScrollPart::Outside},     {300, 208, ScrollPart::Outside},
      {150, 199, ScrollPart::Outside},    {150, 217, ScrollPart::Outside},
      {150, 200, ScrollPart::Nothing},    {150, 216, ScrollPart::Nothing},  // the outline across
      {100, 208, ScrollPart::StartArrow}, {115, 208, ScrollPart::StartArrow},
      {285, 208, ScrollPart::EndArrow},   {284, 208, ScrollPart::TrackAfter},
      {286, 208, ScrollPart::EndArrow},   {299, 208, ScrollPart::EndArrow},
      {116, 208, ScrollPart::Nothing},    {132, 208, ScrollPart::Nothing},  // the thumb's first and last
      {117, 208, ScrollPart::Thumb},      {131, 208, ScrollPart::Thumb},
      {133, 208, ScrollPart::TrackAfter},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PartAt(bar, Axis::Horizontal, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)), c.part)
        << c.x << "," << c.y;
  }
  // With the thumb at 116 no track lies before it, so TrackBefore needs a thumb that has moved.
  ScrollBar moved = bar;
  moved.Thumb = 200;
  EXPECT_EQ(PartAt(moved, Axis::Horizontal, 199, 208), ScrollPart::TrackBefore);
  // A vertical bar exchanges the axes.
  ScrollBar vertical;
  // The thumb is at 50 + 16 = 66, its lowest position. Along y the start arrow ends at 65 and the
  // end arrow begins at 236; x = 10 is the outline across the bar.
  vertical.X1 = 10, vertical.X2 = 28, vertical.Y1 = 50, vertical.Y2 = 250, vertical.Thumb = 66;
  EXPECT_EQ(PartAt(vertical, Axis::Vertical, 20, 60), ScrollPart::StartArrow);
  EXPECT_EQ(PartAt(vertical, Axis::Vertical, 20, 240), ScrollPart::EndArrow);
  EXPECT_EQ(PartAt(vertical, Axis::Vertical, 20, 70), ScrollPart::Thumb);
  EXPECT_EQ(PartAt(vertical, Axis::Vertical, 10, 70), ScrollPart::Nothing);
}

}  // namespace
}  // namespace dvx
