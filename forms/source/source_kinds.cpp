/*
 * Translates field kinds between their names in form sources and their numeric codes, and tells
 * how many bytes a kind stores and which numbers it can hold. One table serves the lookups by name
 * and by code, each scanning from the top and returning the first match. The storage and range
 * functions do not use the table but switch on the code, so a new kind has to be considered in
 * both places.
 */
#include "forms/source/source_kinds.h"

#include <array>
#include <cfloat>

namespace dvx {
namespace {

// Names are unique, but "check-box" and "toggle-area" share one code, so a search by code alone
// would stop at "check-box" for both.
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

// The match is exact, including case. The pointer leads into the constant table, so it stays valid
// and must not be freed.
const SourceKind* FindSourceKind(std::string_view name) {
  for (const SourceKind& k : kKinds)
    if (k.name == name) return &k;
  return nullptr;
}

std::string_view SourceKindName(const FieldDef& field) {
  // The code cannot tell the two box names apart; MinValue does, with 0 meaning "toggle-area".
  if (field.Kind == kind::Box) return field.MinValue != 0 ? "check-box" : "toggle-area";
  for (const SourceKind& k : kKinds)
    if (k.code == field.Kind && field.Kind != kind::Box) return k.name;
  return {};
}

bool IsResultKind(int16_t code) {
  // Two closed ranges, so the answer depends on the numeric order of the codes: a kind numbered
  // between the ends counts as a result kind too.
  return (code >= kind::Text && code <= kind::DigitText) || (code >= kind::TwoState && code <= kind::SocialSecurity);
}

std::string_view ResultKindName(int16_t code) {
  // Checked first, so a code outside those ranges gets an empty name even when the table has one.
  if (!IsResultKind(code)) return {};
  for (const SourceKind& k : kKinds)
    if (k.code == code) return k.name;
  return {};
}

// `width` matters only in the default case, which also takes codes not listed here, `length` only
// for ScrollText and `checkBox` only for Box. A Phone field stores 10 bytes whatever its width.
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

// The whole-number limits match the 2 and 4 bytes of StoredLength, and the date limits also fit a
// signed 16-bit number. Kinds without a range of their own give {0, 0}.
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
