#pragma once
// How a form's fields become a table's columns: one typed column per named
// field that holds a value, so the records can be queried with plain SQL,
// beside the record string itself and the texts it does not hold.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/fielddef.h"
#include "records/sql_connection.h"

namespace dvx {

// The store's own columns. Their names are longer than the eight
// characters a field name has, so no field's column can take one.
inline constexpr std::string_view kIdColumn = "record_id";
inline constexpr std::string_view kRecordColumn = "record_bytes";
inline constexpr std::string_view kTextsColumn = "other_texts";
inline constexpr std::string_view kCreatedColumn = "created_at";
inline constexpr std::string_view kChangedColumn = "changed_at";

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

// The texts the record string does not hold (notes), packed: for each, its
// field index (2 bytes), length (4 bytes, little-endian) and bytes.
std::string PackOtherTexts(const FormValues& values, const FieldDefs& fields);

// Puts packed texts back into the notes fields they belong to; an entry for
// a field that is no longer a notes field is dropped, and notes fields no
// entry names are left empty.
void UnpackOtherTexts(std::string_view packed, FormValues& values, const FieldDefs& fields);

}  // namespace dvx
