#pragma once
// The field kinds of a form source by name, and what each kind's record
// needs: where it is placed, how wide it may be, how many characters it
// keeps in the record string and the range of values it can store.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "forms/fielddef.h"

namespace dvx {

struct SourceKind {
  std::string_view name;
  int16_t code;        // FieldDef::Kind
  int16_t fixedWidth;  // the only width the kind can have, 0 when free
};

// The kind of a source's `kind` name, or null. "check-box" and
// "toggle-area" are both kind 20 (a check box has a nonzero MinValue).
const SourceKind* FindSourceKind(std::string_view name);

// The name a record's kind is written with; empty for a code that has none.
std::string_view SourceKindName(const FieldDef& field);

// The name of a kind code as the result kind of a calculated field; empty
// for codes that cannot be one.
std::string_view ResultKindName(int16_t code);
bool IsResultKind(int16_t code);

// Kinds 20 to 23 are placed in pixels, the others in text cells.
inline bool IsPixelKind(int16_t code) { return code >= kind::Box && code <= kind::VScrollBar; }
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

// Characters a field of the kind keeps in the record string. `width` is the
// display width (kinds 1 to 19), `length` the most a scrolling text holds.
int16_t StoredLength(int16_t code, int16_t width, int16_t length, bool checkBox);

// The range a number or date kind can store, the default limits of a field.
struct ValueRange {
  double min;
  double max;
};
ValueRange StorableRange(int16_t code);

}  // namespace dvx
