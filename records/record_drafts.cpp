/*
 * Keeps half-entered records as rows of one shared table, each picked by its draft id together
 * with the form's table name and the user. Writing tries an update first and falls back to an
 * insert, creating the table when it is absent; listing and loading look for the table first and
 * take its absence as having no drafts. Loading gathers the row into locals and checks its layout
 * and length before touching the caller's values, so a refused draft leaves them as they were. The
 * record string and the packed other texts travel as separate blobs, and both are needed to
 * rebuild a form.
 */
#include "records/record_drafts.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "calc/values.h"
#include "records/record_status.h"
#include "records/record_time.h"

namespace dvx {
namespace {

std::string Table() { return QuoteIdentifier(kDraftsTable); }

// The name used in messages: id 12 on ORDER gives "draft 12 of ORDER".
std::string DraftName(const RecordForm& form, int64_t id) {
  return "draft " + std::to_string(id) + " of " + form.table;
}

// A table with no columns to report counts as absent. `there` is set only when the result is true;
// on false the message says why the columns could not be read.
bool TableThere(SqlConnection& c, bool& there, std::string& message) {
  std::vector<SqlColumn> columns;
  if (!c.ReadColumns(kDraftsTable, columns, message)) return false;
  there = !columns.empty();
  return true;
}

// Under the table's lock, so that two servers creating it at once do not
// both try.
bool CreateTable(RecordStore& store, std::string& message) {
  // Each step runs only if the one before it succeeded. When one fails, Commit is not reached and
  // the transaction's destructor undoes the work. IF NOT EXISTS is for the server that waited for
  // the lock: by then the other may have made the table, and the statement then does nothing.
  SqlConnection& c = *store.connection;
  auto type = [&c](SqlType t) { return " " + std::string(c.TypeName(t)); };
  RecordTransaction transaction(store);
  int64_t changes = 0;
  return transaction.Begin(message) && c.LockTable(kDraftsTable, message) &&
         c.Execute("CREATE TABLE IF NOT EXISTS " + Table() + " (\"draft_id\"" + type(SqlType::Identity) +
                       ", \"form_name\"" + type(SqlType::Text) + ", \"user_name\"" + type(SqlType::Text) +
                       ", \"record_id\"" + type(SqlType::Integer) + ", \"record_bytes\"" +
                       type(SqlType::Blob) + ", \"other_texts\"" + type(SqlType::Blob) +
                       ", \"record_layout\"" + type(SqlType::Text) + ", \"written_at\"" +
                       type(SqlType::Timestamp) + ")",
                   {}, {}, changes, message) &&
         transaction.Commit(message);
}

// Placeholders 1..3 of the statements that pick one draft.
std::string WhereOwned(const SqlConnection& c) {
  // The placeholder numbers must match the order of the values from Owned. A statement that adds
  // its own parameters starts them at 4, as the update in WriteDraft does.
  return " WHERE \"draft_id\" = " + c.Placeholder(1) + " AND \"form_name\" = " + c.Placeholder(2) +
         " AND \"user_name\" = " + c.Placeholder(3);
}

std::vector<SqlValue> Owned(int64_t id, const RecordForm& form, std::string_view user) {
  return {SqlValue::Int(id), SqlValue::Of(SqlType::Text, form.table),
          SqlValue::Of(SqlType::Text, std::string(user))};
}

// NULL reads as 0, which for a record id means a new record.
int64_t Number(const std::optional<std::string>& cell) {
  return cell ? std::strtoll(cell->c_str(), nullptr, 10) : 0;
}

// A NULL or unreadable time becomes kNoTime, so one bad cell does not make the whole list fail.
int64_t Time(const std::optional<std::string>& cell) {
  int64_t micros = kNoTime;
  return cell && ParseTimestamp(*cell, micros) ? micros : kNoTime;
}

}  // namespace

int16_t WriteDraft(RecordStore& store, const RecordForm& form, std::string_view user,
                   const FormValues& values, const FieldDefs& fields, RecordDraft& draft,
                   std::string& message) {
  SqlConnection& c = *store.connection;
  const int64_t now = NowMicroseconds();
  // The order of `params` is fixed by the update's placeholders: 1 to 3 pick the draft, then 4
  // record, 5 record string, 6 packed texts, 7 layout, 8 time.
  std::vector<SqlValue> params = Owned(draft.id, form, user);
  params.push_back(SqlValue::Int(draft.record));
  params.push_back(SqlValue::Of(SqlType::Blob, values(0, column::Text)));
  params.push_back(SqlValue::Of(SqlType::Blob, PackOtherTexts(values, fields)));
  params.push_back(SqlValue::Of(SqlType::Text, form.layout));
  params.push_back(SqlValue::Of(SqlType::Timestamp, TimestampText(now)));
  int64_t changes = 0;
  if (draft.id != 0) {
    if (!c.Execute("UPDATE " + Table() + " SET \"record_id\" = " + c.Placeholder(4) +
                       ", \"record_bytes\" = " + c.Placeholder(5) + ", \"other_texts\" = " +
                       c.Placeholder(6) + ", \"record_layout\" = " + c.Placeholder(7) +
                       ", \"written_at\" = " + c.Placeholder(8) + WhereOwned(c),
                   params, {}, changes, message))
      return record_status::Failed;
    // No row changed means that no draft has this id for this form and user, for instance because
    // it was deleted meanwhile. That is not an error: control goes on to the insert, and the
    // caller gets a new id.
    if (changes > 0) {
      draft.written = now;
      return record_status::Done;
    }
  }
  // A successful overwrite has returned by now, so the table is looked for only when a row must be
  // added.
  bool there = false;
  if (!TableThere(c, there, message) || (!there && !CreateTable(store, message)))
    return record_status::Failed;
  // The insert has no draft id, as the database assigns it. Dropping the first value moves the
  // others down by one: the form name goes from 2 to 1 and the time from 8 to 7, matching the
  // placeholders below.
  params.erase(params.begin());
  int64_t id = 0;
  if (!c.Execute(
          "INSERT INTO " + Table() +
              " (\"form_name\", \"user_name\", \"record_id\", \"record_bytes\", \"other_texts\", "
              "\"record_layout\", \"written_at\") VALUES (" +
              c.Placeholder(1) + ", " + c.Placeholder(2) + ", " + c.Placeholder(3) + ", " + c.Placeholder(4) +
              ", " + c.Placeholder(5) + ", " + c.Placeholder(6) + ", " + c.Placeholder(7) +
              ") RETURNING \"draft_id\"",
          params, [&id](SqlRow row) { id = Number(row[0]); }, changes, message))
    return record_status::Failed;
  // `draft` is changed only after the statement succeeded, so after a failure it still has the id
  // it came with.
  draft.id = id;
  draft.written = now;
  return record_status::Done;
}

int16_t ListDrafts(RecordStore& store, const RecordForm& form, std::string_view user,
                   std::vector<RecordDraft>& drafts, std::string& message) {
  SqlConnection& c = *store.connection;
  drafts.clear();
  bool there = false;
  if (!TableThere(c, there, message)) return record_status::Failed;
  // Nothing is created for a mere listing; the cleared list is the answer.
  if (!there) return record_status::Done;
  const std::vector<SqlValue> params = {SqlValue::Of(SqlType::Text, form.table),
                                        SqlValue::Of(SqlType::Text, std::string(user))};
  int64_t changes = 0;
  // Two drafts with the same time are ordered by the higher id first, so the order stays definite.
  return c.Execute(
             "SELECT \"draft_id\", \"record_id\", \"written_at\" FROM " + Table() +
                 " WHERE \"form_name\" = " + c.Placeholder(1) + " AND \"user_name\" = " + c.Placeholder(2) +
                 " ORDER BY \"written_at\" DESC, \"draft_id\" DESC",
             params,
             [&drafts](SqlRow row) {
               drafts.push_back({Number(row[0]), Number(row[1]), Time(row[2])});
             },
             changes, message)
             ? record_status::Done
             : record_status::Failed;
}

int16_t LoadDraft(RecordStore& store, const RecordForm& form, std::string_view user, int64_t id,
                  FormValues& values, const FieldDefs& fields, RecordDraft& draft, std::string& message) {
  SqlConnection& c = *store.connection;
  bool there = false;
  if (!TableThere(c, there, message)) return record_status::Failed;
  // Stays empty both when the table is absent and when no row matches, so the two cases share the
  // NotFound answer below.
  std::optional<RecordDraft> found;
  std::string bytes, texts, layout;
  int64_t changes = 0;
  if (there &&
      !c.Execute(
          "SELECT \"record_id\", \"written_at\", \"record_bytes\", \"other_texts\", \"record_layout\" "
          "FROM " +
              Table() + WhereOwned(c),
          Owned(id, form, user),
          [&](SqlRow row) {
            found = RecordDraft{id, Number(row[0]), Time(row[1])};
            bytes = row[2].value_or("");
            texts = row[3].value_or("");
            layout = row[4].value_or("");
          },
          changes, message))
    return record_status::Failed;
  if (!found) {
    message = "there is no " + DraftName(form, id) + (user.empty() ? "" : " by " + std::string(user));
    return record_status::NotFound;
  }
  // The length the record string must have for the form as it is now; a negative RecordLength
  // counts as 0.
  const size_t length =
      fields.empty() ? 0 : static_cast<size_t>(std::max<int16_t>(fields[0].RecordLength(), 0));
  // The layout must be the same text, not merely a compatible one: unlike a saved record, a draft
  // from a form with fewer fields is refused rather than filled up with blanks. The length is
  // checked too, since the bytes replace the record string whole.
  if (layout != form.layout || bytes.size() != length) {
    message = DraftName(form, id) + " was written before the form was changed";
    return record_status::Mismatch;
  }
  // From here on nothing can return a failure, so `values` are changed completely or not at all.
  // The record string and packed texts must both be in place before FormatFields rebuilds the
  // displayed texts from them.
  values(0, column::Text) = bytes;
  UnpackOtherTexts(texts, values, fields);
  FormatFields(1, 0, values, fields);
  draft = *found;
  return record_status::Done;
}

int16_t DeleteDraft(RecordStore& store, int64_t id, std::string& message) {
  SqlConnection& c = *store.connection;
  const SqlValue param = SqlValue::Int(id);
  int64_t changes = 0;
  // `changes` is not looked at: deleting no row is still Done, and only a statement the database
  // refuses gives Failed.
  return c.Execute("DELETE FROM " + Table() + " WHERE \"draft_id\" = " + c.Placeholder(1), {&param, 1}, {},
                   changes, message)
             ? record_status::Done
             : record_status::Failed;
}

}  // namespace dvx
