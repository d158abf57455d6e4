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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../forms/fielddef.h"
#include "record_columns.h"
#include "record_status.h"
#include "record_time.h"
#include "sql_connection.h"

namespace dvx {

// An open database. Opened to read, nothing in it is changed.
struct RecordStore {
  std::unique_ptr<SqlConnection> connection;
  SqlAccess access = SqlAccess::Write;
  int transactions = 0;  // RecordTransactions open on it
};

// A form bound to its table, and the statements that write it.
struct RecordForm {
  std::string table;  // the form's name in UTF-8
  std::vector<RecordColumn> columns;
  std::vector<bool> inTable;  // per column; read, a table may lack columns
  bool usersInTable = true;   // read, an older table may lack who made the records
  bool exists = false;        // read, the table may not be there yet
  std::string layout;         // RecordLayout of the form
  std::string insertSql;
  std::string importSql;  // insertSql with the id given
  std::string updateSql;
};

// A typed column's value that its field cannot take (StoreColumnValue):
// the record shows the field blank and must not be saved over it.
struct RefusedValue {
  size_t column = 0;   // in RecordForm::columns
  std::string stored;  // the value as the database gives it
  std::string reason;
};

// Which record the form holds: id 0 is a record not saved yet. `changed`
// is the changed time read at load, and `changedAsStored` the column as
// it was, which a save compares with the table's.
struct RecordInfo {
  int64_t id = 0;
  int64_t created = 0;  // microseconds since 1970, UTC; kNoTime when missing
  int64_t changed = 0;
  std::string createdBy;  // user names; "" when not known
  std::string changedBy;
  std::optional<std::string> changedAsStored;
  std::vector<RefusedValue> refused;
};

// Opens `url`: a SQLite file path (created when missing for writing) or a
// postgresql:// URL.
int16_t OpenRecordStore(std::string_view url, RecordStore& store, std::string& message,
                        SqlAccess access = SqlAccess::Write);

// Binds the form `formName` (code page 437, as in the library; an
// extension is dropped) with its fields to its table. To write, the table
// is created on first use, and columns are added for fields it lacks; read,
// a table or column that is not there holds nothing. A table whose columns
// disagree with the form in type is refused (record_status::Mismatch, the
// message naming the field) and nothing is written.
int16_t OpenRecordForm(RecordStore& store, std::string_view formName, const FieldDefs& fields,
                       RecordForm& form, std::string& message);

// Work that is kept whole or not at all: saves inside it join it, and
// nothing of them is kept unless Commit succeeds. Without one, each save
// is a transaction of its own.
class RecordTransaction {
 public:
  explicit RecordTransaction(RecordStore& store) : store_(store) {}
  ~RecordTransaction();
  RecordTransaction(const RecordTransaction&) = delete;
  RecordTransaction& operator=(const RecordTransaction&) = delete;
  bool Begin(std::string& message);
  bool Commit(std::string& message);

 private:
  RecordStore& store_;
  bool open_ = false;
};

// Saves the record of `values` whole, in one statement, as changed by
// `user`: a new record when info.id is 0 (info then gets its id, times and
// users), else over record info.id, refused with record_status::Conflict
// when its changed time is no longer the one it had when loaded (the
// message saying who changed it and when), and with
// record_status::Refused when it was loaded with values its fields cannot
// take.
int16_t SaveRecord(RecordStore& store, const RecordForm& form, const FormValues& values,
                   const FieldDefs& fields, RecordInfo& info, std::string& message,
                   std::string_view user = {});

// Adds the record of `values` as a new one, with what `info` gives of it:
// its id unless 0 (refused with record_status::Conflict when taken), its
// created and changed times (kNoTime: none) and users ("": none). info.id
// is then its id.
int16_t AddRecord(RecordStore& store, const RecordForm& form, const FormValues& values,
                  const FieldDefs& fields, RecordInfo& info, std::string& message);

// Loads record `id` into `values`: the record string into row 0, the notes
// into their fields, and every other field's displayed text rebuilt from
// the record string; a record another program wrote comes from its typed
// columns. A record holding values its fields cannot take is refused
// (record_status::Refused, the message naming each field and value), so
// nothing is saved over them. On failure `values` is unchanged.
int16_t LoadRecord(RecordStore& store, const RecordForm& form, int64_t id, FormValues& values,
                   const FieldDefs& fields, RecordInfo& info, std::string& message);

// A condition on a field's value: the column's value as ColumnValue gives
// it equals `value` (both NULL included).
struct RecordCondition {
  size_t column = 0;  // in RecordForm::columns
  SqlValue value;
};

// Which records a listing takes: all, or the one of `id`, and of those
// the ones every condition holds for.
struct RecordSelection {
  int64_t id = 0;
  std::vector<RecordCondition> where;
};

// The records of the selection, newest first, each loaded as LoadRecord
// loads it (its refused values in info.refused) into one table that
// `visit` sees in turn; rows are read one at a time, never held together.
using RecordVisitor = std::function<void(const RecordInfo& info, const FormValues& values)>;
int16_t ListRecords(RecordStore& store, const RecordForm& form, const FieldDefs& fields,
                    const RecordSelection& selection, const RecordVisitor& visit, std::string& message);

// The message naming each refused value of record `id`.
std::string RefusedValuesText(const RecordForm& form, int64_t id, const std::vector<RefusedValue>& refused);

// Deletes record `id`; record_status::NotFound when there is none.
int16_t DeleteRecord(RecordStore& store, const RecordForm& form, int64_t id, std::string& message);

}  // namespace dvx
