#pragma once
// The record store: the records entered into forms, kept in a database. A
// form's records live in a table named after the form: an id, the record
// string exactly as the engine holds it (a blob), the texts the record
// string does not hold (notes), one typed column per named field and the
// times each record was created and last changed. SQLite is the embedded
// default, a file beside the user's work; a postgresql:// URL names a
// server that many desks enter records into at once.
//
// Every operation reports a status from record_status and, unless it is
// Done, a message saying why; nothing is thrown. A failed operation
// changes no record.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../forms/fielddef.h"
#include "record_columns.h"
#include "record_status.h"
#include "sql_connection.h"

namespace dvx {

// An open database.
struct RecordStore {
  std::unique_ptr<SqlConnection> connection;
};

// A form bound to its table, and the statements that write it.
struct RecordForm {
  std::string table;  // the form's name in UTF-8
  std::vector<RecordColumn> columns;
  std::string layout;  // RecordLayout of the form
  std::string insertSql;
  std::string updateSql;
};

// Which record the form holds: id 0 is a record not saved yet. `changed`
// is the changed time read at load, which a save compares with the table's.
struct RecordInfo {
  int64_t id = 0;
  int64_t created = 0;  // microseconds since 1970, UTC
  int64_t changed = 0;
};

// Opens `url`: a SQLite file path (created when missing) or a
// postgresql:// URL.
int16_t OpenRecordStore(std::string_view url, RecordStore& store, std::string& message);

// Binds the form `formName` (code page 437, as in the library; an
// extension is dropped) with its fields to its table: the table is created
// on first use, and columns are added for fields it lacks. A table whose
// columns disagree with the form in type is refused (record_status::Mismatch,
// the message naming the field) and nothing is written.
int16_t OpenRecordForm(RecordStore& store, std::string_view formName, const FieldDefs& fields,
                       RecordForm& form, std::string& message);

// Saves the record of `values` whole, in one transaction: a new record when
// info.id is 0 (info then gets its id and times), else over record info.id,
// refused with record_status::Conflict when its changed time is no longer
// info.changed.
int16_t SaveRecord(RecordStore& store, const RecordForm& form, const FormValues& values,
                   const FieldDefs& fields, RecordInfo& info, std::string& message);

// Loads record `id` into `values`: the record string into row 0, the notes
// into their fields, and every other field's displayed text rebuilt from
// the record string. On failure `values` is unchanged.
int16_t LoadRecord(RecordStore& store, const RecordForm& form, int64_t id, FormValues& values,
                   const FieldDefs& fields, RecordInfo& info, std::string& message);

// Every record of the form, newest first, each loaded as LoadRecord loads
// it into one table that `visit` sees in turn.
using RecordVisitor = std::function<void(const RecordInfo& info, const FormValues& values)>;
int16_t ListRecords(RecordStore& store, const RecordForm& form, const FieldDefs& fields,
                    const RecordVisitor& visit, std::string& message);

// Deletes record `id`; record_status::NotFound when there is none.
int16_t DeleteRecord(RecordStore& store, const RecordForm& form, int64_t id, std::string& message);

}  // namespace dvx
