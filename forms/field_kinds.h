#pragma once
// The field kinds as one table: each kind's code, the name form sources and
// dvk show write it with, whether it is placed in text cells or pixels and
// how DataLen, the characters it keeps in the record string, follows from
// its width. Everything that names a kind or lays out its record goes by it.
#include <cstdint>
#include <span>
#include <string_view>

#include "fielddef.h"

namespace dvx {

// How DataLen follows from a field's width.
enum class DataLength {
  Width,   // the display width: texts, choices, calculated fields
  Length,  // a scrolling text's own length, however wide it shows
  Fixed,   // FieldKind::fixedLength, whatever the width
};

struct FieldKind {
  int16_t code;           // FieldDef::Kind
  std::string_view name;  // "text", "postal-code", "check-box"
  bool pixelPlaced;       // x, y, width and height in pixels; else row, col and width in text cells
  int16_t fixedWidth;     // the only width the kind can have, 0 when free
  DataLength dataLength;
  int16_t fixedLength;  // DataLen with DataLength::Fixed
};

// Code order: the page header, then kind::Text to kind::VScrollBar. kind::Box
// stands twice, as "check-box" (a nonzero MinValue) and "toggle-area".
std::span<const FieldKind> FieldKinds();

// The kind a source names, or null. Also takes the spellings dvk show once
// printed ("proper-text", "telephone", "button"); never the page header.
const FieldKind* FindFieldKind(std::string_view name);

// The kind of a record, or null for a code no kind has.
const FieldKind* FieldKindOf(const FieldDef& field);
// The first kind of a code (the check box of kind::Box), or null.
const FieldKind* FieldKindOf(int16_t code);

// The kind's name of a record; empty for a code no kind has.
std::string_view FieldKindName(const FieldDef& field);

// DataLen of a field of the kind, `width` cells wide, keeping `length`
// characters when it scrolls.
int16_t DataLengthOf(const FieldKind& kind, int16_t width, int16_t length);

// Whether a code's kind is placed in pixels (check boxes, toggle areas, push
// buttons, scroll bars); false for the kinds placed in text cells and for a
// code no kind has.
bool IsPixelKind(int16_t code);

}  // namespace dvx
