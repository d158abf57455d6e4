/*
 * Answers what a field kind is called, where it is placed and how many characters it keeps, all
 * from one constant table. Lookups by name or code scan that table in order and return pointers
 * into it, which stay valid for the whole run, or null when nothing matches. A second small table
 * maps alternative names to codes and is consulted only after the main one. Code 20 has two
 * entries, so a full record is needed to tell them apart.
 */
#include "forms/field_kinds.h"

#include <array>

namespace dvx {
namespace {

// Builds an entry placed in text cells. The fixed length counts only with DataLength::Fixed, and a
// fixed width of 0 leaves the width free.
constexpr FieldKind Cells(int16_t code, std::string_view name, DataLength data, int16_t fixedLength = 0,
                          int16_t fixedWidth = 0) {
  return {code, name, false, fixedWidth, data, fixedLength};
}
constexpr FieldKind Pixels(int16_t code, std::string_view name, int16_t fixedLength) {
  return {code, name, true, 0, DataLength::Fixed, fixedLength};
}

// 25 entries for the codes 0 to 23, because kind::Box stands twice. The check box must come before
// the toggle area: a lookup by bare code returns the first match.
constexpr std::array<FieldKind, 25> kKinds = {{
    Cells(kind::PageHeader, "page-header", DataLength::Fixed),
    Cells(kind::Text, "text", DataLength::Width),
    Cells(kind::ProperText, "proper", DataLength::Width),
    Cells(kind::UpperText, "upper", DataLength::Width),
    Cells(kind::DigitText, "digits", DataLength::Width),
    Cells(kind::Notes, "notes", DataLength::Fixed, 0),
    Cells(kind::ScrollText, "scroll-text", DataLength::Length),
    Cells(kind::TwoState, "two-state", DataLength::Fixed, 1, 1),
    Cells(kind::Integer, "integer", DataLength::Fixed, 2),
    Cells(kind::Long, "long", DataLength::Fixed, 4),
    Cells(kind::Single, "single", DataLength::Fixed, 4),
    Cells(kind::Double, "double", DataLength::Fixed, 8),
    Cells(kind::Currency, "currency", DataLength::Fixed, 8),
    Cells(kind::Date, "date", DataLength::Fixed, 2, 10),
    Cells(kind::EuroDate, "day-first-date", DataLength::Fixed, 2, 10),
    Cells(kind::Phone, "phone", DataLength::Fixed, 10, 14),
    Cells(kind::Postal, "postal-code", DataLength::Fixed, 9, 10),
    Cells(kind::SocialSecurity, "social-security", DataLength::Fixed, 9, 11),
    Cells(kind::Calculated, "calculated", DataLength::Width),
    Cells(kind::Choice, "choice", DataLength::Width),
    Pixels(kind::Box, "check-box", 1),
    Pixels(kind::Box, "toggle-area", 0),
    Pixels(kind::Button, "push-button", 0),
    Pixels(kind::HScrollBar, "horizontal-scroll-bar", 2),
    Pixels(kind::VScrollBar, "vertical-scroll-bar", 2),
}};

// The other spelling of kinds whose name dvk show once printed differently.
struct OtherName {
  std::string_view name;
  int16_t code;
};
constexpr OtherName kOtherNames[] = {
    {"proper-text", kind::ProperText}, {"upper-text", kind::UpperText}, {"digit-text", kind::DigitText},
    {"telephone", kind::Phone},        {"button", kind::Button},
};

}  // namespace

std::span<const FieldKind> FieldKinds() { return kKinds; }

// Names are compared exactly, case included. The page header is passed over, so its name ends in
// null like an unknown one.
const FieldKind* FindFieldKind(std::string_view name) {
  for (const FieldKind& k : kKinds)
    if (k.name == name && k.code != kind::PageHeader) return &k;
  for (const OtherName& other : kOtherNames)
    if (other.name == name) return FieldKindOf(other.code);
  return nullptr;
}

const FieldKind* FieldKindOf(int16_t code) {
  for (const FieldKind& k : kKinds)
    if (k.code == code) return &k;
  return nullptr;
}

const FieldKind* FieldKindOf(const FieldDef& field) {
  // The code alone cannot separate the two boxes, so MinValue picks the name to look up: -1 gives
  // the check box, 0 the toggle area.
  if (field.Kind == kind::Box) return FindFieldKind(field.MinValue != 0 ? "check-box" : "toggle-area");
  return FieldKindOf(field.Kind);
}

std::string_view FieldKindName(const FieldDef& field) {
  const FieldKind* k = FieldKindOf(field);
  return k != nullptr ? k->name : std::string_view();
}

// A scroll-text 10 cells wide with length 200 keeps 200 characters, while an integer 6 cells wide
// keeps 2.
int16_t DataLengthOf(const FieldKind& kind, int16_t width, int16_t length) {
  switch (kind.dataLength) {
    case DataLength::Width:
      return width;
    case DataLength::Length:
      return length;
    case DataLength::Fixed:
      return kind.fixedLength;
  }
  return 0;
}

// The bare code is enough here, since both box entries are placed in pixels. An unknown code
// counts as not pixel placed.
bool IsPixelKind(int16_t code) {
  const FieldKind* k = FieldKindOf(code);
  return k != nullptr && k->pixelPlaced;
}

}  // namespace dvx
