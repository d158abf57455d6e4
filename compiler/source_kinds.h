#pragma once
// What a form source's field kinds need beyond the kind table
// (forms/field_kinds.h): the result kinds of calculated fields, the sizes of
// the pixel kinds, where a field lies and the values a kind can store.
#include <array>
#include <cstdint>
#include <string_view>

#include "../forms/field_kinds.h"

namespace dvx {

// The name of a kind code as the result kind of a calculated field; empty
// for codes that cannot be one.
std::string_view ResultKindName(int16_t code);
bool IsResultKind(int16_t code);

inline bool IsNumberKind(int16_t code) { return code >= kind::Integer && code <= kind::Currency; }
inline bool IsDateKind(int16_t code) { return code == kind::Date || code == kind::EuroDate; }
inline bool IsFreeTextKind(int16_t code) {
  return (code >= kind::Text && code <= kind::DigitText) || code == kind::Choice;
}

// The smallest pixel size a pixel kind can have: a scroll bar must be longer
// than its two buttons and the thumb, a button hold its bevel, a box an inside.
struct PixelSize {
  int16_t width;
  int16_t height;
};
PixelSize SmallestPixelSize(int16_t code);

// Where a field lies on the screen: x1, y1, x2, y2 in pixels, text cells
// taken at `cellHeight`, corners in order whatever the record holds.
std::array<int16_t, 4> FieldPixels(const FieldDef& field, int16_t cellHeight);

// The range a number or date kind can store, the default limits of a field.
struct ValueRange {
  double min;
  double max;
};
ValueRange StorableRange(int16_t code);

}  // namespace dvx
