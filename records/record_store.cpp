/*
 * Binds a form to a database table and saves, loads, lists and deletes its records there.
 * OpenRecordStore comes first, then OpenRecordForm, which checks or creates the table and prepares
 * the SQL that SaveRecord reuses. A row holds the form's record string, the packed notes and the
 * layout beside the typed columns; reading prefers the bytes and falls back on the columns when
 * the layout no longer fits. The changed time read at load serves as the version in the condition
 * of an update, so a save over someone else's is refused.
 */
#include "records/record_store.h"

#include <algorithm>

#include "calc/values.h"
#include "device/cp437.h"
#include "records/record_table.h"
#include "records/record_time.h"

namespace dvx {
namespace {

// The longest identifier PostgreSQL keeps whole, in bytes.
constexpr size_t kLongestTableName = 63;

// A write transaction that is rolled back unless committed, so every way
// out of a save leaves the table as it was.
class Transaction {
 public:
  explicit Transaction(SqlConnection& connection) : connection_(connection) {}
  ~Transaction() {
    if (open_) {
      std::string ignored;
      // The error of a failed rollback goes into a string of its own, so the message the caller
      // already has about the real failure is kept.
      Run("ROLLBACK", ignored);
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // When the opening statement fails, open_ stays false and no ROLLBACK is sent for a transaction
  // that never began.
  bool Begin(std::string& message) { return open_ = Run(connection_.BeginWrite(), message); }
  bool Commit(std::string& message) {
    open_ = false;
    return Run("COMMIT", message);
  }

 private:
  bool Run(std::string_view sql, std::string& message) {
    int64_t changes = 0;
    return connection_.Execute(sql, {}, {}, changes, message);
  }
  SqlConnection& connection_;
  bool open_ = false;
};

std::string Columns(const RecordForm& form, size_t first, std::string_view separator,
                    const std::function<std::string(size_t, const std::string&)>& each) {
  std::string out;
  // The separator also goes before the first column, as the list is appended to fixed columns;
  // with no typed columns the result is empty. `first` is the parameter number of the first one.
  for (size_t i = 0; i < form.columns.size(); ++i) {
    out += separator;
    out += each(first + i, QuoteIdentifier(form.columns[i].name));
  }
  return out;
}

// The statements' parameters: the record string, the packed texts, the
// layout, (on insert) the created time, the changed time, then each typed
// column; an update adds the id and the changed time read at load.
void BuildStatements(const SqlConnection& c, RecordForm& form) {
  const std::string table = QuoteIdentifier(form.table);
  auto p = [&c](size_t n) { return c.Placeholder(static_cast<int>(n)); };
  // With two typed columns the placeholders are 1 to 5 for the fixed columns and 6 and 7 for the
  // typed ones. SaveRecord pushes its values in this same order, so both have to be changed
  // together.
  form.insertSql = "INSERT INTO " + table + " (" + QuoteIdentifier(kRecordColumn) + ", " +
                   QuoteIdentifier(kTextsColumn) + ", " + QuoteIdentifier(kLayoutColumn) + ", " +
                   QuoteIdentifier(kCreatedColumn) + ", " + QuoteIdentifier(kChangedColumn) +
                   Columns(form, 6, ", ", [](size_t, const std::string& name) { return name; }) +
                   ") VALUES (" + p(1) + ", " + p(2) + ", " + p(3) + ", " + p(4) + ", " + p(5) +
                   Columns(form, 6, ", ", [&p](size_t n, const std::string&) { return p(n); }) +
                   ") RETURNING " + QuoteIdentifier(kIdColumn);
  const size_t n = form.columns.size();
  // The created time is not written again, so the typed columns start at 5. With two of them (n =
  // 2) they take 5 and 6, the id 7 and the old changed time 8. If that time differs from the
  // row's, no row is touched.
  form.updateSql =
      "UPDATE " + table + " SET " + QuoteIdentifier(kRecordColumn) + " = " + p(1) + ", " +
      QuoteIdentifier(kTextsColumn) + " = " + p(2) + ", " + QuoteIdentifier(kLayoutColumn) + " = " + p(3) +
      ", " + QuoteIdentifier(kChangedColumn) + " = " + p(4) +
      Columns(form, 5, ", ", [&p](size_t i, const std::string& name) { return name + " = " + p(i); }) +
      " WHERE " + QuoteIdentifier(kIdColumn) + " = " + p(5 + n) + " AND " + QuoteIdentifier(kChangedColumn) +
      " = " + p(6 + n);
}

std::string RecordName(const RecordForm& form, int64_t id) {
  return "record " + std::to_string(id) + " of " + form.table;
}

// The columns ReadRecord reads, in its order.
std::string SelectRecords(const RecordForm& form) {
  return "SELECT " + QuoteIdentifier(kIdColumn) + ", " + QuoteIdentifier(kRecordColumn) + ", " +
         QuoteIdentifier(kTextsColumn) + ", " + QuoteIdentifier(kCreatedColumn) + ", " +
         QuoteIdentifier(kChangedColumn) + ", " + QuoteIdentifier(kLayoutColumn) +
         Columns(form, 0, ", ", [](size_t, const std::string& name) { return name; }) + " FROM " +
         QuoteIdentifier(form.table);
}
// The fixed columns of SelectRecords fill cells 0 to 5. A column added there moves this number and
// may move the cell indexes in ReadRecord.
constexpr size_t kFirstTypedCell = 6;

// Fields from byte `from` of the record string on (1-based DataPos counts
// from 1) are made blank: numbers and dates as their sentinels.
void BlankFieldsFrom(size_t from, FormValues& values, const FieldDefs& fields) {
  const int last = LastFieldIndex(fields);
  for (int i = 1; i <= last && i < static_cast<int>(fields.size()); ++i) {
    // A field is kept only when it ends within the saved bytes. With 20 saved, one at DataPos 17
    // of length 4 ends at 20 and stays; one at 19 of length 4 ends at 22 and is blanked, though
    // its first bytes were saved.
    const FieldDef& f = fields[static_cast<size_t>(i)];
    if (f.Kind == kind::PageHeader || f.DataLen <= 0 ||
        static_cast<size_t>(f.DataPos + f.DataLen - 1) <= from)
      continue;
    std::string& text = values(i, column::Text);
    text.assign(text.size(), ' ');
    StoreFieldValue(i, values, fields);
  }
}

// A row of SelectRecords into `values` and `info`; false for a row whose
// id or times cannot be read.
bool ReadRecord(SqlRow row, const RecordForm& form, FormValues& values, const FieldDefs& fields,
                RecordInfo& info) {
  // Parsed into a local, so a refused row leaves both `info` and `values` untouched.
  RecordInfo read;
  if (row.size() < kFirstTypedCell + form.columns.size() || !row[0] || !row[3] || !row[4] ||
      !ParseTimestamp(*row[3], read.created) || !ParseTimestamp(*row[4], read.changed))
    return false;
  read.id = std::strtoll(row[0]->c_str(), nullptr, 10);
  const size_t length =
      fields.empty() ? 0 : static_cast<size_t>(std::max<int16_t>(fields[0].RecordLength(), 0));
  std::string record = row[1].value_or("");
  const bool keeps = LayoutKeepsBytes(row[5].value_or(""), form.layout);
  // Fields added at the end since the record was saved hold nothing yet;
  // a form laid out anew would read every byte at the wrong place, so
  // then the record is made again from its typed columns.
  const size_t saved = keeps ? record.size() : 0;
  record.resize(length, ' ');
  values(0, column::Text) = std::move(record);
  if (saved < length) {
    FormatFields(1, 0, values, fields);  // every text at its width
    BlankFieldsFrom(saved, values, fields);
  }
  if (!keeps) {
    for (size_t i = 0; i < form.columns.size(); ++i)
      if (const auto& cell = row[kFirstTypedCell + i])
        StoreColumnValue(form.columns[i], *cell, values, fields);
  }
  UnpackOtherTexts(row[2].value_or(""), values, fields);
  // Comes after the typed columns are stored, since those change the record string the displayed
  // texts are made from.
  FormatFields(1, 0, values, fields);
  info = read;
  return true;
}

}  // namespace

int16_t OpenRecordStore(std::string_view url, RecordStore& store, std::string& message) {
  store.connection = OpenSqlConnection(url, message);
  return store.connection ? record_status::Done : record_status::Failed;
}

int16_t OpenRecordForm(RecordStore& store, std::string_view formName, const FieldDefs& fields,
                       RecordForm& form, std::string& message) {
  // Drops everything from the first point on: "INVOICE.FRM" is kept in table INVOICE. Without a
  // point, find gives npos and the whole name stays.
  std::string_view base = formName.substr(0, formName.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  if (base.empty() || base.find('\0') != std::string_view::npos) {
    message = "a form needs a name to keep its records";
    return record_status::BadName;
  }
  if (fields.empty()) {
    message = "the form has no fields";
    return record_status::BadName;
  }
  // Filled apart and moved to `form` at the end, so a failed bind leaves the caller's form as it
  // was.
  RecordForm bound;
  bound.table = Cp437ToUtf8(base);
  // PostgreSQL would cut a longer name short and then never find the table.
  if (bound.table.size() > kLongestTableName) {
    message = "the form name " + bound.table + " is too long for a table name";
    return record_status::BadName;
  }
  bound.columns = RecordColumns(fields);
  bound.layout = RecordLayout(fields);
  // A table that fits needs no write lock, so records can be listed while
  // someone else saves; one to create or widen is checked again under it.
  TableState state;
  if (int16_t status = CheckTable(*store.connection, bound.table, bound.columns, state, message);
      status != record_status::Done)
    return status;
  if (!state.exists || !state.missing.empty()) {
    // A return between Begin and Commit lets the destructor roll back, so a failed PrepareTable
    // does not leave its changes half made.
    Transaction transaction(*store.connection);
    if (!transaction.Begin(message)) return record_status::Failed;
    if (int16_t status = PrepareTable(*store.connection, bound.table, bound.columns, message);
        status != record_status::Done)
      return status;
    if (!transaction.Commit(message)) return record_status::Failed;
  }
  BuildStatements(*store.connection, bound);
  form = std::move(bound);
  return record_status::Done;
}

int16_t SaveRecord(RecordStore& store, const RecordForm& form, const FormValues& values,
                   const FieldDefs& fields, RecordInfo& info, std::string& message) {
  SqlConnection& c = *store.connection;
  // The caller's info is replaced only after the commit, so a failed save leaves the id and times
  // as they were loaded.
  RecordInfo saved = info;
  // The changed time has to grow with every save, or an update would not show to someone holding
  // the old one. With the clock set back to 900 and a last change at 1000, the record gets 1001.
  saved.changed = std::max(NowMicroseconds(), info.changed + 1);
  if (saved.id == 0) saved.created = saved.changed;

  std::vector<SqlValue> params;
  params.reserve(form.columns.size() + 5);
  params.push_back(SqlValue::Of(SqlType::Blob, values(0, column::Text)));
  params.push_back(SqlValue::Of(SqlType::Blob, PackOtherTexts(values, fields)));
  params.push_back(SqlValue::Of(SqlType::Text, form.layout));
  // Only an insert has this parameter, which is why the typed columns start at 6 there and at 5 in
  // an update.
  if (saved.id == 0) params.push_back(SqlValue::Of(SqlType::Timestamp, TimestampText(saved.created)));
  params.push_back(SqlValue::Of(SqlType::Timestamp, TimestampText(saved.changed)));
  for (const RecordColumn& column : form.columns) params.push_back(ColumnValue(column, values, fields));

  Transaction transaction(c);
  if (!transaction.Begin(message)) return record_status::Failed;
  int64_t changes = 0;
  if (saved.id == 0) {
    bool ok = c.Execute(
        form.insertSql, params,
        [&saved](SqlRow row) { saved.id = std::strtoll(row[0].value_or("0").c_str(), nullptr, 10); }, changes,
        message);
    if (!ok) return record_status::Failed;
  } else {
    params.push_back(SqlValue::Int(saved.id));
    // The time as loaded, not the new one: it has to equal what the row still holds.
    params.push_back(SqlValue::Of(SqlType::Timestamp, TimestampText(info.changed)));
    if (!c.Execute(form.updateSql, params, {}, changes, message)) return record_status::Failed;
    // No row matched both id and time. A second look by id alone tells a changed record from a
    // deleted one, and either way the return rolls the transaction back.
    if (changes == 0) {
      bool exists = false;
      const SqlValue id = SqlValue::Int(saved.id);
      if (!c.Execute(
              "SELECT 1 FROM " + QuoteIdentifier(form.table) + " WHERE " + QuoteIdentifier(kIdColumn) +
                  " = " + c.Placeholder(1),
              {&id, 1}, [&exists](SqlRow) { exists = true; }, changes, message))
        return record_status::Failed;
      message =
          exists ? RecordName(form, saved.id) + " was changed by someone else after it was loaded; not saved"
                 : RecordName(form, saved.id) + " no longer exists; not saved";
      return exists ? record_status::Conflict : record_status::NotFound;
    }
  }
  if (!transaction.Commit(message)) return record_status::Failed;
  info = saved;
  return record_status::Done;
}

int16_t LoadRecord(RecordStore& store, const RecordForm& form, int64_t id, FormValues& values,
                   const FieldDefs& fields, RecordInfo& info, std::string& message) {
  SqlConnection& c = *store.connection;
  const SqlValue key = SqlValue::Int(id);
  // Works on a copy, because ReadRecord changes the values step by step and the caller keeps the
  // old ones if the statement fails.
  FormValues loaded = values;
  bool found = false;
  bool readable = true;
  int64_t changes = 0;
  if (!c.Execute(
          SelectRecords(form) + " WHERE " + QuoteIdentifier(kIdColumn) + " = " + c.Placeholder(1), {&key, 1},
          [&](SqlRow row) {
            found = true;
            readable = ReadRecord(row, form, loaded, fields, info);
          },
          changes, message))
    return record_status::Failed;
  if (!found) {
    message = "there is no " + RecordName(form, id);
    return record_status::NotFound;
  }
  if (!readable) {
    message = RecordName(form, id) + " has no readable id or times";
    return record_status::Mismatch;
  }
  values = std::move(loaded);
  return record_status::Done;
}

int16_t ListRecords(RecordStore& store, const RecordForm& form, const FieldDefs& fields,
                    const RecordVisitor& visit, std::string& message) {
  // One set of values serves every row and is overwritten by the next, so a visitor that wants to
  // keep a record must copy it.
  FormValues values(static_cast<int>(fields.size()) - 1);
  int64_t changes = 0;
  int64_t unreadable = 0;
  bool ok = store.connection->Execute(
      SelectRecords(form) + " ORDER BY " + QuoteIdentifier(kIdColumn) + " DESC", {},
      [&](SqlRow row) {
        RecordInfo info;
        if (ReadRecord(row, form, values, fields, info)) {
          visit(info, values);
        } else {
          // Such a row is passed over; the rest still reach the visitor, and Mismatch is reported
          // only at the end.
          ++unreadable;
        }
      },
      changes, message);
  if (!ok) return record_status::Failed;
  if (unreadable > 0) {
    message = std::to_string(unreadable) + " records of " + form.table + " have no readable id or times";
    return record_status::Mismatch;
  }
  return record_status::Done;
}

// Goes by the id alone, with no look at the changed time, so a record someone else has just saved
// is deleted too.
int16_t DeleteRecord(RecordStore& store, const RecordForm& form, int64_t id, std::string& message) {
  const SqlValue key = SqlValue::Int(id);
  int64_t changes = 0;
  if (!store.connection->Execute("DELETE FROM " + QuoteIdentifier(form.table) + " WHERE " +
                                     QuoteIdentifier(kIdColumn) + " = " + store.connection->Placeholder(1),
                                 {&key, 1}, {}, changes, message))
    return record_status::Failed;
  if (changes == 0) {
    message = "there is no " + RecordName(form, id);
    return record_status::NotFound;
  }
  return record_status::Done;
}

}  // namespace dvx
