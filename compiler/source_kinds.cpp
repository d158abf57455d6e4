/*
 * Facts about field kinds, looked up by kind code: which are result kinds, how small a field may
 * be, which pixels it covers and which values it can store.
 */
#include "compiler/source_kinds.h"

#include <algorithm>
#include <array>
#include <cfloat>

namespace dvx {
bool IsResultKind(int16_t code) {
  // Both tests depend on the numeric order of the kind codes, so a code inserted within either
  // range becomes a result kind.
  return (code >= kind::Text && code <= kind::DigitText) ||
         (code >= kind::TwoState && code <= kind::SocialSecurity);
}

std::string_view ResultKindName(int16_t code) {
  // Must come first, as the lookup's result is dereferenced unchecked.
  if (!IsResultKind(code)) return {};
  return FieldKindOf(code)->name;
}

PixelSize SmallestPixelSize(int16_t code) {
  switch (code) {
    case kind::HScrollBar:
      return {51, 8};
    case kind::VScrollBar:
      return {8, 51};
    case kind::Button:
      return {8, 8};
    default:
      return {3, 3};
  }
}

std::array<int16_t, 4> FieldPixels(const FieldDef& r, int16_t cellHeight) {
  // Sorting the ends makes a field with exchanged corners cover the same pixels.
  int x1 = std::min(r.LeftCol, r.RightCol), x2 = std::max(r.LeftCol, r.RightCol);
  int top = r.Row, bottom = IsPixelKind(r.Kind) || r.Kind == kind::Notes ? r.Bottom : r.Row;
  int y1 = std::min(top, bottom), y2 = std::max(top, bottom);
  // Text cells count from 1 and both ends are included: columns 3 to 5 become pixels 16 to 39.
  if (!IsPixelKind(r.Kind)) {
    x1 = 8 * (x1 - 1);
    x2 = 8 * x2 - 1;
    y1 = cellHeight * (y1 - 1);
    y2 = cellHeight * y2 - 1;
  }
  return {static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
          static_cast<int16_t>(y2)};
}

ValueRange StorableRange(int16_t code) {
  switch (code) {
    case kind::Integer:
    case kind::HScrollBar:
    case kind::VScrollBar:
      return {-32768, 32767};
    case kind::Long:
      return {-2147483648.0, 2147483647.0};
    case kind::Single:
      return {-FLT_MAX, FLT_MAX};
    case kind::Double:
    case kind::Currency:
      return {-DBL_MAX, DBL_MAX};
    case kind::Date:
    case kind::EuroDate:
      return {-29219, 31368};  // 01-01-1900 .. 11-17-2065, the dates that can be shown
    default:
      return {0, 0};
  }
}

}  // namespace dvx
