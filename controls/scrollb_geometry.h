#pragma once
// The arithmetic of a scroll bar along its long axis: the scale, the thumb
// for a value and the value for a thumb, the clamps, and which part of the
// bar lies under a point. Pure functions of the record, so the control's
// pass only draws what they computed.
#include <cstdint>

#include "scrollb_record.h"

namespace dvx {

enum class Axis { Horizontal, Vertical };

// The bar's extent along its long axis and across it.
struct BarSpan {
  int16_t start = 0;
  int16_t end = 0;
  int16_t crossStart = 0;
  int16_t crossEnd = 0;
};
BarSpan SpanOf(const ScrollBar& bar, Axis axis);

// Rounds to the nearest integer, halves to even, kept inside the 32-bit
// (or 16-bit) range; a value that is no number (a zero scale) gives 0.
int32_t RoundToLong(double value);
int16_t RoundToWord(double value);

// Value units per pixel of thumb travel: (maximum - minimum) / (end - start
// - 49), the travel of a 17-pixel thumb between the two 16-pixel buttons.
double ScrollScale(int16_t start, int16_t end, double minimum, double maximum);

// The thumb's position for the record's value, not yet clamped.
int16_t ThumbForValue(const ScrollBar& bar, const BarSpan& span);
// The value for a thumb at `thumb`.
int32_t ValueForThumb(const ScrollBar& bar, const BarSpan& span, int thumb);
// The thumb kept clear of both buttons: start+16 .. end-33.
int16_t ClampThumb(int thumb, const BarSpan& span);
// MaxValue is checked first, then MinValue, each giving its rounded bound.
int32_t ClampValue(int64_t value, const ScrollBar& bar);

enum class ScrollPart { Outside, Nothing, StartArrow, EndArrow, Thumb, TrackBefore, TrackAfter };
// The part of the bar a press at (x, y) lands on. Nothing: on the outline
// across the bar, or on the thumb's first or last pixel along it.
ScrollPart PartAt(const ScrollBar& bar, Axis axis, int16_t x, int16_t y);

}  // namespace dvx
