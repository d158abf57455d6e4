#pragma once
// How a form's fields become a table's columns: one typed column per named
// field that holds a value, so the records can be queried with plain SQL,
// beside the record string itself and the texts it does not hold.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../forms/fielddef.h"
#include "sql_connection.h"

namespace dvx {

// The store's own columns. Their names are longer than the eight
// characters a field name has, so no field's column can take one.
inline constexpr std::string_view kIdColumn = "record_id";
inline constexpr std::string_view kRecordColumn = "record_bytes";
inline constexpr std::string_view kTextsColumn = "other_texts";
inline constexpr std::string_view kCreatedColumn = "created_at";
inline constexpr std::string_view kChangedColumn = "changed_at";
inline constexpr std::string_view kLayoutColumn = "record_layout";
// Who created the record and who last changed it; added to a table made
// before they were kept.
inline constexpr std::string_view kCreatedByColumn = "created_by";
inline constexpr std::string_view kChangedByColumn = "changed_by";

struct RecordColumn {
  int field = 0;
  std::string name;  // the field's name in UTF-8, without its padding
  SqlType type = SqlType::Text;
};

// The SQL type of field's value, or nothing for a field that holds none (a
// push button, a plain press area).
std::optional<SqlType> ColumnType(const FieldDef& field);

// The columns of every named field holding a value, in field order. A name
// used again (the same letters in another case included: SQLite does not
// tell them apart) or one holding a NUL gets no column; its value still
// lives in the record string.
std::vector<RecordColumn> RecordColumns(const FieldDefs& fields);

// The column's value in the record of `values`: numbers and dates read from
// the record string, texts without trailing blanks, notes with their
// paragraph marks as line breaks; a blank value is NULL.
SqlValue ColumnValue(const RecordColumn& column, const FormValues& values, const FieldDefs& fields);

// The way back, for a record whose bytes are missing or no longer fit the
// form: stores the column's value `cell`, as a back end gives it as text,
// into the record string (a notes field's into its text). The one check of
// a stored value against what its field can hold: a value the field cannot
// take whole (too long, a character code page 437 lacks, not a number, not
// a whole number in an integer field, beyond the field's type or range,
// not finite, no calendar date, no truth value) is not stored, and the
// reason is returned; "" when it was stored.
std::string StoreColumnValue(const RecordColumn& column, std::string_view cell, FormValues& values,
                             const FieldDefs& fields);

// How the form lays out its record string: each field's resolved kind and
// length, in order. Saved with every record, so that a record saved before
// the form was redesigned is not read by a layout it does not have.
std::string RecordLayout(const FieldDefs& fields);

// The length of a record string laid out by `layout`.
size_t LayoutLength(std::string_view layout);

// Whether bytes laid out by `saved` read right under `current`: the same
// layout, or one with fields added at the end only. A record without a
// layout (written by another program) has none.
bool LayoutKeepsBytes(std::string_view saved, std::string_view current);

// The texts the record string does not hold (notes), packed: for each, its
// field index (2 bytes), the field's eight-byte name, the text's length (4
// bytes, little-endian) and its bytes.
std::string PackOtherTexts(const FormValues& values, const FieldDefs& fields);

// Puts packed texts back into the notes fields they belong to: a named one
// into the notes field of that name wherever it now is, an unnamed one into
// the unnamed notes field at its index. Texts no notes field takes are
// dropped; notes fields no text names are left empty.
void UnpackOtherTexts(std::string_view packed, FormValues& values, const FieldDefs& fields);

}  // namespace dvx
