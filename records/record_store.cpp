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
// layout, (on insert) the created time and user, the changed time and
// user, then each typed column; an update adds the id and the changed time
// read at load.
void BuildStatements(const SqlConnection& c, RecordForm& form) {
  const std::string table = QuoteIdentifier(form.table);
  auto p = [&c](size_t n) { return c.Placeholder(static_cast<int>(n)); };
  form.insertSql = "INSERT INTO " + table + " (" + QuoteIdentifier(kRecordColumn) + ", " +
                   QuoteIdentifier(kTextsColumn) + ", " + QuoteIdentifier(kLayoutColumn) + ", " +
                   QuoteIdentifier(kCreatedColumn) + ", " + QuoteIdentifier(kCreatedByColumn) + ", " +
                   QuoteIdentifier(kChangedColumn) + ", " + QuoteIdentifier(kChangedByColumn) +
                   Columns(form, 8, ", ", [](size_t, const std::string& name) { return name; }) +
                   ") VALUES (" + p(1) + ", " + p(2) + ", " + p(3) + ", " + p(4) + ", " + p(5) + ", " + p(6) +
                   ", " + p(7) + Columns(form, 8, ", ", [&p](size_t n, const std::string&) { return p(n); }) +
                   ") RETURNING " + QuoteIdentifier(kIdColumn);
  const size_t n = form.columns.size();
  form.importSql = form.insertSql;
  form.importSql.insert(form.importSql.find(") VALUES ("), ", " + QuoteIdentifier(kIdColumn));
  form.importSql.insert(form.importSql.find(") RETURNING "), ", " + p(8 + n));
  form.updateSql =
      "UPDATE " + table + " SET " + QuoteIdentifier(kRecordColumn) + " = " + p(1) + ", " +
      QuoteIdentifier(kTextsColumn) + " = " + p(2) + ", " + QuoteIdentifier(kLayoutColumn) + " = " + p(3) +
      ", " + QuoteIdentifier(kChangedColumn) + " = " + p(4) + ", " + QuoteIdentifier(kChangedByColumn) +
      " = " + p(5) +
      Columns(form, 6, ", ", [&p](size_t i, const std::string& name) { return name + " = " + p(i); }) +
      " WHERE " + QuoteIdentifier(kIdColumn) + " = " + p(6 + n) + " AND " + QuoteIdentifier(kChangedColumn) +
      " " + std::string(c.NullSafeEquals()) + " " + p(7 + n);
}

std::string RecordName(const RecordForm& form, int64_t id) {
  return "record " + std::to_string(id) + " of " + form.table;
}

// The columns ReadRecord reads, in its order; NULL for a column the table
// does not have yet.
std::string SelectSql(const RecordForm& form) {
  return "SELECT " + QuoteIdentifier(kIdColumn) + ", " + QuoteIdentifier(kRecordColumn) + ", " +
         QuoteIdentifier(kTextsColumn) + ", " + QuoteIdentifier(kCreatedColumn) + ", " +
         QuoteIdentifier(kChangedColumn) + ", " + QuoteIdentifier(kLayoutColumn) + ", " +
         (form.usersInTable ? QuoteIdentifier(kCreatedByColumn) + ", " + QuoteIdentifier(kChangedByColumn)
                            : std::string("NULL, NULL")) +
         Columns(form, 0, ", ",
                 [&form](size_t i, const std::string& name) { return form.inTable[i] ? name : "NULL"; }) +
         " FROM " + QuoteIdentifier(form.table);
}
constexpr size_t kFirstTypedCell = 8;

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

// The parameters of insertSql (with `created`) or updateSql: the record
// string, the packed texts, the layout, the times (NULL for kNoTime) and
// users (NULL for ""), the typed columns.
std::vector<SqlValue> RecordParams(const RecordForm& form, const FormValues& values, const FieldDefs& fields,
                                   bool created, const RecordInfo& info) {
  auto time = [](int64_t t) {
    return t == kNoTime ? SqlValue::Null(SqlType::Timestamp)
                        : SqlValue::Of(SqlType::Timestamp, TimestampText(t));
  };
  auto user = [](const std::string& name) {
    return name.empty() ? SqlValue::Null(SqlType::Text) : SqlValue::Of(SqlType::Text, name);
  };
  std::vector<SqlValue> params;
  params.reserve(form.columns.size() + 9);
  params.push_back(SqlValue::Of(SqlType::Blob, values(0, column::Text)));
  params.push_back(SqlValue::Of(SqlType::Blob, PackOtherTexts(values, fields)));
  params.push_back(SqlValue::Of(SqlType::Text, form.layout));
  if (created) {
    params.push_back(time(info.created));
    params.push_back(user(info.createdBy));
  }
  params.push_back(time(info.changed));
  params.push_back(user(info.changedBy));
  for (const RecordColumn& column : form.columns) params.push_back(ColumnValue(column, values, fields));
  return params;
}

// A time as the row has it; a missing or unreadable one is no time.
int64_t TimeOf(const std::optional<std::string>& cell) {
  int64_t micros = kNoTime;
  if (!cell || !ParseTimestamp(*cell, micros)) return kNoTime;
  return micros;
}

bool SameValue(const SqlValue& a, const SqlValue& b) {
  if (a.null || b.null) return a.null == b.null;
  switch (a.type) {
    case SqlType::Integer:
    case SqlType::Boolean:
      return a.integer == b.integer;
    case SqlType::Real:
    case SqlType::Numeric:
      return a.real == b.real;
    default:
      return a.bytes == b.bytes;
  }
}

// A row of SelectSql into `values` and `info`; false for a row without
// an id. The record string is the truth when it is there at the length and
// in the layout (or an earlier one with fewer fields) it was saved with;
// otherwise the record is made from its typed columns, as for a row that
// another program wrote. Notes come from the packed texts, or from their
// columns when those do not hold them.
bool ReadRecord(SqlRow row, const RecordForm& form, FormValues& values, const FieldDefs& fields,
                RecordInfo& info) {
  if (row.size() < kFirstTypedCell + form.columns.size() || !row[0]) return false;
  RecordInfo read;
  read.id = std::strtoll(row[0]->c_str(), nullptr, 10);
  read.created = TimeOf(row[3]);
  read.changed = TimeOf(row[4]);
  read.changedAsStored = row[4];
  read.createdBy = row[6].value_or("");
  read.changedBy = row[7].value_or("");
  const size_t length =
      fields.empty() ? 0 : static_cast<size_t>(std::max<int16_t>(fields[0].RecordLength(), 0));
  const std::string_view layout = row[5] ? std::string_view(*row[5]) : std::string_view();
  const bool keeps = row[1] && row[1]->size() <= length &&
                     (layout == form.layout
                          ? row[1]->size() == length
                          : LayoutKeepsBytes(layout, form.layout) && row[1]->size() == LayoutLength(layout));
  // Fields added at the end since the record was saved hold nothing yet.
  const size_t saved = keeps ? row[1]->size() : 0;
  std::string& record = values(0, column::Text);  // its room is used again row after row
  if (keeps) {
    record.assign(*row[1]);
  } else {
    record.clear();
  }
  record.resize(length, ' ');
  if (saved < length) {
    FormatFields(1, 0, values, fields);  // every text at its width
    BlankFieldsFrom(saved, values, fields);
  }
  UnpackOtherTexts(row[2].value_or(""), values, fields);
  for (size_t i = 0; i < form.columns.size(); ++i) {
    const RecordColumn& c = form.columns[i];
    const auto& cell = row[kFirstTypedCell + i];
    const FieldDef& f = fields[static_cast<size_t>(c.field)];
    // A field beyond the saved bytes (a page the save did not have) has
    // its value only in its column.
    const bool inBytes = keeps && static_cast<size_t>(f.DataPos + f.DataLen - 1) <= saved;
    // Notes the packed texts do not hold (saved by a form without them, or
    // written by another program) likewise.
    const bool notesHeld = !values(c.field, column::Text).empty();
    if (!cell || (f.Kind == kind::Notes ? notesHeld : inBytes)) continue;
    if (std::string reason = StoreColumnValue(c, *cell, values, fields); !reason.empty())
      read.refused.push_back({i, *cell, std::move(reason)});
  }
  FormatFields(1, 0, values, fields);
  info = std::move(read);
  return true;
}

// The records of the selection read one by one into `values`, each seen by
// `visit` there.
int16_t SelectRecords(RecordStore& store, const RecordForm& form, const FieldDefs& fields,
                      const RecordSelection& selection, FormValues& values, const RecordVisitor& visit,
                      std::string& message) {
  if (!form.exists) return record_status::Done;
  SqlConnection& c = *store.connection;
  int64_t changes = 0;
  int64_t unreadable = 0;
  const SqlValue key = SqlValue::Int(selection.id);
  std::string sql = SelectSql(form);
  if (selection.id != 0) sql += " WHERE " + QuoteIdentifier(kIdColumn) + " = " + c.Placeholder(1);
  sql += " ORDER BY " + QuoteIdentifier(kIdColumn) + " DESC";
  bool ok = c.Execute(
      sql, {&key, selection.id != 0 ? 1u : 0u},
      [&](SqlRow row) {
        RecordInfo info;
        if (!ReadRecord(row, form, values, fields, info)) {
          ++unreadable;
          return;
        }
        for (const RecordCondition& condition : selection.where)
          if (!SameValue(ColumnValue(form.columns[condition.column], values, fields), condition.value))
            return;
        visit(info, values);
      },
      changes, message);
  if (!ok) return record_status::Failed;
  if (unreadable > 0) {
    message = std::to_string(unreadable) + " records of " + form.table + " have no id";
    return record_status::Mismatch;
  }
  return record_status::Done;
}

// Why an update of record `id` changed nothing: it was changed since it
// was loaded (the message says by whom and when), or it is gone.
int16_t WhyNotSaved(SqlConnection& c, const RecordForm& form, int64_t id, std::string& message) {
  bool exists = false;
  std::string by;
  int64_t when = kNoTime;
  const SqlValue key = SqlValue::Int(id);
  int64_t changes = 0;
  if (!c.Execute(
          "SELECT " + QuoteIdentifier(kChangedByColumn) + ", " + QuoteIdentifier(kChangedColumn) + " FROM " +
              QuoteIdentifier(form.table) + " WHERE " + QuoteIdentifier(kIdColumn) + " = " + c.Placeholder(1),
          {&key, 1},
          [&](SqlRow row) {
            exists = true;
            by = row[0].value_or("");
            when = TimeOf(row[1]);
          },
          changes, message))
    return record_status::Failed;
  if (!exists) {
    message = RecordName(form, id) + " no longer exists";
    return record_status::NotFound;
  }
  message = RecordName(form, id) + " was changed by " + (by.empty() ? "someone else" : by) +
            (when == kNoTime ? "" : " at " + TimestampText(when).substr(0, 19)) +
            " since it was opened";
  return record_status::Conflict;
}

}  // namespace

int16_t OpenRecordStore(std::string_view url, RecordStore& store, std::string& message, SqlAccess access) {
  store.access = access;
  store.transactions = 0;
  store.connection = OpenSqlConnection(url, access, message);
  return store.connection ? record_status::Done : record_status::Failed;
}

RecordTransaction::~RecordTransaction() {
  if (!open_) return;
  if (--store_.transactions == 0) {
    std::string ignored;
    int64_t changes = 0;
    store_.connection->Execute("ROLLBACK", {}, {}, changes, ignored);
  }
}

bool RecordTransaction::Begin(std::string& message) {
  int64_t changes = 0;
  if (store_.transactions == 0 &&
      !store_.connection->Execute(store_.connection->BeginWrite(), {}, {}, changes, message))
    return false;
  ++store_.transactions;
  open_ = true;
  return true;
}

bool RecordTransaction::Commit(std::string& message) {
  open_ = false;
  if (--store_.transactions > 0) return true;
  int64_t changes = 0;
  return store_.connection->Execute("COMMIT", {}, {}, changes, message);
}

int16_t OpenRecordForm(RecordStore& store, std::string_view formName, const FieldDefs& fields,
                       RecordForm& form, std::string& message) {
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
  // A table that is not one of records is refused before anything is
  // written, the file's set-up included.
  TableState state;
  if (int16_t status = CheckTable(*store.connection, bound.table, bound.columns, state, message);
      status != record_status::Done)
    return status;
  bound.exists = state.exists;
  bound.usersInTable = state.missingOwn.empty();
  bound.inTable.assign(bound.columns.size(), true);
  for (const RecordColumn* missing : state.missing)
    bound.inTable[static_cast<size_t>(missing - bound.columns.data())] = false;
  if (store.access == SqlAccess::Write) {
    if (!store.connection->PrepareToWrite(message)) return record_status::Failed;
    if (!state.exists || !state.missing.empty() || !state.missingOwn.empty()) {
      RecordTransaction transaction(store);
      if (!transaction.Begin(message)) return record_status::Failed;
      if (int16_t status = PrepareTable(*store.connection, bound.table, bound.columns, message);
          status != record_status::Done)
        return status;
      if (!transaction.Commit(message)) return record_status::Failed;
      bound.exists = true;
      bound.inTable.assign(bound.columns.size(), true);
      bound.usersInTable = true;
    }
  }
  BuildStatements(*store.connection, bound);
  form = std::move(bound);
  return record_status::Done;
}

int16_t SaveRecord(RecordStore& store, const RecordForm& form, const FormValues& values,
                   const FieldDefs& fields, RecordInfo& info, std::string& message, std::string_view user) {
  SqlConnection& c = *store.connection;
  if (!info.refused.empty()) {
    message = RefusedValuesText(form, info.id, info.refused) + "; not saved over them";
    return record_status::Refused;
  }
  RecordInfo saved = info;
  saved.changed = std::max(NowMicroseconds(), info.changed + 1);
  saved.changedBy = user;
  if (saved.id == 0) {
    saved.created = saved.changed;
    saved.createdBy = user;
  }
  saved.changedAsStored = TimestampText(saved.changed);

  std::vector<SqlValue> params = RecordParams(form, values, fields, saved.id == 0, saved);
  // One statement is a transaction of its own: a save is one round trip.
  int64_t changes = 0;
  if (saved.id == 0) {
    bool ok = c.Execute(
        form.insertSql, params,
        [&saved](SqlRow row) { saved.id = std::strtoll(row[0].value_or("0").c_str(), nullptr, 10); }, changes,
        message);
    if (!ok) return record_status::Failed;
  } else {
    params.push_back(SqlValue::Int(saved.id));
    params.push_back(info.changedAsStored ? SqlValue::Of(SqlType::Timestamp, *info.changedAsStored)
                                          : SqlValue::Null(SqlType::Timestamp));
    if (!c.Execute(form.updateSql, params, {}, changes, message)) return record_status::Failed;
    if (changes == 0) return WhyNotSaved(c, form, saved.id, message);
  }
  info = saved;
  return record_status::Done;
}

int16_t AddRecord(RecordStore& store, const RecordForm& form, const FormValues& values,
                  const FieldDefs& fields, RecordInfo& info, std::string& message) {
  SqlConnection& c = *store.connection;
  std::vector<SqlValue> params = RecordParams(form, values, fields, true, info);
  int64_t changes = 0;
  if (info.id != 0) {
    bool taken = false;
    const SqlValue id = SqlValue::Int(info.id);
    if (!c.Execute(
            "SELECT 1 FROM " + QuoteIdentifier(form.table) + " WHERE " + QuoteIdentifier(kIdColumn) + " = " +
                c.Placeholder(1),
            {&id, 1}, [&taken](SqlRow) { taken = true; }, changes, message))
      return record_status::Failed;
    if (taken) {
      message = RecordName(form, info.id) + " is there already";
      return record_status::Conflict;
    }
    params.push_back(id);
  }
  int64_t added = 0;
  if (!c.Execute(
          info.id != 0 ? form.importSql : form.insertSql, params,
          [&added](SqlRow row) { added = std::strtoll(row[0].value_or("0").c_str(), nullptr, 10); }, changes,
          message) ||
      (info.id != 0 && !c.KeepIdsAhead(form.table, kIdColumn, message)))
    return record_status::Failed;
  info.id = added;
  info.changedAsStored = info.changed == kNoTime ? std::nullopt : std::optional(TimestampText(info.changed));
  return record_status::Done;
}

int16_t LoadRecord(RecordStore& store, const RecordForm& form, int64_t id, FormValues& values,
                   const FieldDefs& fields, RecordInfo& info, std::string& message) {
  FormValues loaded = values;
  RecordInfo read;
  bool found = false;
  std::string why;
  if (SelectRecords(
          store, form, fields, {.id = id}, loaded,
          [&](const RecordInfo& row, const FormValues&) {
            found = true;
            read = row;
          },
          why) != record_status::Done) {
    message = why;
    return record_status::Failed;
  }
  if (!found) {
    message = "there is no " + RecordName(form, id);
    return record_status::NotFound;
  }
  if (!read.refused.empty()) {
    message = RefusedValuesText(form, id, read.refused) + "; it is not opened, so nothing is saved over them";
    return record_status::Refused;
  }
  values = std::move(loaded);
  info = std::move(read);
  return record_status::Done;
}

int16_t ListRecords(RecordStore& store, const RecordForm& form, const FieldDefs& fields,
                    const RecordSelection& selection, const RecordVisitor& visit, std::string& message) {
  FormValues values(static_cast<int>(fields.size()) - 1);
  return SelectRecords(store, form, fields, selection, values, visit, message);
}

std::string RefusedValuesText(const RecordForm& form, int64_t id, const std::vector<RefusedValue>& refused) {
  std::string text = RecordName(form, id) + " holds what its fields cannot take:";
  for (size_t i = 0; i < refused.size(); ++i) {
    const RefusedValue& r = refused[i];
    text += (i > 0 ? ";" : "") + std::string(" ") + form.columns[r.column].name + " holds \"" +
            (r.stored.size() > 40 ? r.stored.substr(0, 40) + "..." : r.stored) + "\" (" + r.reason + ")";
  }
  return text;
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
