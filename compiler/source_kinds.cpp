#include "compiler/source_kinds.h"

#include <algorithm>
#include <array>
#include <cfloat>

namespace dvx {
namespace {

constexpr std::array<SourceKind, 24> kKinds = {{
    {"text", kind::Text, 0},
    {"proper", kind::ProperText, 0},
    {"upper", kind::UpperText, 0},
    {"digits", kind::DigitText, 0},
    {"notes", kind::Notes, 0},
    {"scroll-text", kind::ScrollText, 0},
    {"two-state", kind::TwoState, 1},
    {"integer", kind::Integer, 0},
    {"long", kind::Long, 0},
    {"single", kind::Single, 0},
    {"double", kind::Double, 0},
    {"currency", kind::Currency, 0},
    {"date", kind::Date, 10},
    {"day-first-date", kind::EuroDate, 10},
    {"phone", kind::Phone, 14},
    {"postal-code", kind::Postal, 10},
    {"social-security", kind::SocialSecurity, 11},
    {"calculated", kind::Calculated, 0},
    {"choice", kind::Choice, 0},
    {"check-box", kind::Box, 0},
    {"toggle-area", kind::Box, 0},
    {"push-button", kind::Button, 0},
    {"horizontal-scroll-bar", kind::HScrollBar, 0},
    {"vertical-scroll-bar", kind::VScrollBar, 0},
}};

}  // namespace

const SourceKind* FindSourceKind(std::string_view name) {
  for (const SourceKind& k : kKinds)
    if (k.name == name) return &k;
  return nullptr;
}

std::string_view SourceKindName(const FieldDef& field) {
  if (field.Kind == kind::Box) return field.MinValue != 0 ? "check-box" : "toggle-area";
  for (const SourceKind& k : kKinds)
    if (k.code == field.Kind && field.Kind != kind::Box) return k.name;
  return {};
}

bool IsResultKind(int16_t code) {
  return (code >= kind::Text && code <= kind::DigitText) ||
         (code >= kind::TwoState && code <= kind::SocialSecurity);
}

std::string_view ResultKindName(int16_t code) {
  if (!IsResultKind(code)) return {};
  for (const SourceKind& k : kKinds)
    if (k.code == code) return k.name;
  return {};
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
  int x1 = std::min(r.LeftCol, r.RightCol), x2 = std::max(r.LeftCol, r.RightCol);
  int top = r.Row, bottom = IsPixelKind(r.Kind) || r.Kind == kind::Notes ? r.Bottom : r.Row;
  int y1 = std::min(top, bottom), y2 = std::max(top, bottom);
  if (!IsPixelKind(r.Kind)) {
    x1 = 8 * (x1 - 1);
    x2 = 8 * x2 - 1;
    y1 = cellHeight * (y1 - 1);
    y2 = cellHeight * y2 - 1;
  }
  return {static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
          static_cast<int16_t>(y2)};
}

int16_t StoredLength(int16_t code, int16_t width, int16_t length, bool checkBox) {
  switch (code) {
    case kind::Notes:
    case kind::Button:
      return 0;
    case kind::ScrollText:
      return length;
    case kind::TwoState:
      return 1;
    case kind::Integer:
    case kind::Date:
    case kind::EuroDate:
    case kind::HScrollBar:
    case kind::VScrollBar:
      return 2;
    case kind::Long:
    case kind::Single:
      return 4;
    case kind::Double:
    case kind::Currency:
      return 8;
    case kind::Phone:
      return 10;
    case kind::Postal:
    case kind::SocialSecurity:
      return 9;
    case kind::Box:
      return checkBox ? 1 : 0;
    default:
      return width;  // the text kinds and choices keep their text
  }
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
