/*
 * Converts between a scroll bar's value and its thumb position, and finds the part of the bar
 * under a point. SpanOf first reduces either orientation to a start and an end, so the formulas
 * are written once. ThumbForValue and ValueForThumb are inverses apart from rounding, and neither
 * limits its result to the bar; ClampThumb and ClampValue do that as a separate step.
 */
#include "controls/scrollb_geometry.h"

#include <cmath>
#include <limits>

namespace dvx {
namespace {

template <typename T>
T RoundInto(double value) {
  // Must come first: comparisons with NaN are false, so it would pass both range checks and reach
  // a cast with no defined result.
  if (std::isnan(value)) return 0;
  const double rounded = std::nearbyint(value);
  // The limits are tested before the cast because converting an out-of-range double is undefined.
  // Infinities end here too.
  if (rounded <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (rounded >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(rounded);
}

// Thumb clearance: the start button and the end button with the thumb.
constexpr int kStartClear = 16;
// The thumb's 17 pixels plus 16 for the button: with end 299 the last position is 266, covering
// 266..282.
constexpr int kEndClear = 33;

}  // namespace

BarSpan SpanOf(const ScrollBar& bar, Axis axis) {
  if (axis == Axis::Horizontal) return {bar.X1, bar.X2, bar.Y1, bar.Y2};
  return {bar.Y1, bar.Y2, bar.X1, bar.X2};
}

int32_t RoundToLong(double value) { return RoundInto<int32_t>(value); }
int16_t RoundToWord(double value) { return RoundInto<int16_t>(value); }

// The 49 is kStartClear plus kEndClear, so the bar has to be longer than that for a usable scale.
// From 100 to 299 there are 150 pixels of travel.
double ScrollScale(int16_t start, int16_t end, double minimum, double maximum) {
  return (maximum - minimum) / (static_cast<double>(end) - start - 49);
}

// With start 100 and scale 1, value 75 gives 75 + 100 + 16 = 191.
int16_t ThumbForValue(const ScrollBar& bar, const BarSpan& span) {
  return RoundToWord((bar.Value - bar.MinValue) / bar.Scale + span.start + kStartClear);
}

int32_t ValueForThumb(const ScrollBar& bar, const BarSpan& span, int thumb) {
  return RoundToLong(static_cast<double>(thumb - span.start - kStartClear) * bar.Scale + bar.MinValue);
}

int16_t ClampThumb(int thumb, const BarSpan& span) {
  // Checked in this order, so a bar too short for its thumb keeps it at start+16.
  if (thumb > span.end - kEndClear) thumb = span.end - kEndClear;
  // On a bar from 0 to 40 the line above gives 7, and this one raises it to 16.
  if (thumb < span.start + kStartClear) thumb = span.start + kStartClear;
  return static_cast<int16_t>(thumb);
}

// Takes 64 bits so that a sum beyond the 32-bit range is still compared correctly.
int32_t ClampValue(int64_t value, const ScrollBar& bar) {
  if (static_cast<double>(value) > bar.MaxValue) return RoundToLong(bar.MaxValue);
  if (static_cast<double>(value) < bar.MinValue) return RoundToLong(bar.MinValue);
  return RoundToLong(static_cast<double>(value));
}

// Relies on bar.Thumb being up to date. The arrows are tested before the thumb and track, so they
// win where the ranges meet.
ScrollPart PartAt(const ScrollBar& bar, Axis axis, int16_t x, int16_t y) {
  if (x < bar.X1 || x > bar.X2 || y < bar.Y1 || y > bar.Y2) return ScrollPart::Outside;
  const BarSpan span = SpanOf(bar, axis);
  const int along = axis == Axis::Horizontal ? x : y;
  const int across = axis == Axis::Horizontal ? y : x;
  if (across <= span.crossStart || across >= span.crossEnd) return ScrollPart::Nothing;
  if (along < span.start + 16) return ScrollPart::StartArrow;
  if (along > span.end - 15) return ScrollPart::EndArrow;
  if (along > bar.Thumb && along < bar.Thumb + 16) return ScrollPart::Thumb;
  if (along > bar.Thumb + 16) return ScrollPart::TrackAfter;
  if (along < bar.Thumb) return ScrollPart::TrackBefore;
  return ScrollPart::Nothing;
}

}  // namespace dvx
