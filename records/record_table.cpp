/*
 * Decides whether a table can hold a form's records, and creates or widens it where it can.
 * CheckTable only reads: it compares the columns that the database describes with the store's own
 * and the form's, and notes in a TableState what has to be added. PrepareTable takes a lock, runs
 * that check and then acts on its result. A column of the wrong type ends the work before any
 * statement that alters the table.
 */
#include "records/record_table.h"

#include <algorithm>
#include <array>
#include <utility>

#include "records/record_status.h"

namespace dvx {
namespace {

struct FixedColumn {
  std::string_view name;
  SqlType type;     // as created
  SqlType readsAs;  // as the database describes it afterwards
};

// A table that lacks one of these is taken for somebody else's and refused. The id is created as
// Identity but described as Integer, so the check must compare with readsAs.
constexpr std::array<FixedColumn, 6> kFixedColumns = {{
    {kIdColumn, SqlType::Identity, SqlType::Integer},
    {kRecordColumn, SqlType::Blob, SqlType::Blob},
    {kTextsColumn, SqlType::Blob, SqlType::Blob},
    {kLayoutColumn, SqlType::Text, SqlType::Text},
    {kCreatedColumn, SqlType::Timestamp, SqlType::Timestamp},
    {kChangedColumn, SqlType::Timestamp, SqlType::Timestamp},
}};

// The store's own columns that tables made before them lack: added to
// such a table, not refused.
constexpr std::array<FixedColumn, 2> kAddedColumns = {{
    {kCreatedByColumn, SqlType::Text, SqlType::Text},
    {kChangedByColumn, SqlType::Text, SqlType::Text},
}};

// REAL and NUMERIC both hold a number with a fraction.
bool Fits(const SqlColumn& found, SqlType wanted) {
  // A column whose type was not recognized fits nothing, whatever its kind says.
  if (!found.known) return false;
  auto fractional = [](SqlType t) { return t == SqlType::Real || t == SqlType::Numeric; };
  return found.kind == wanted || (fractional(found.kind) && fractional(wanted));
}

const SqlColumn* Find(const std::vector<SqlColumn>& existing, std::string_view name) {
  auto same = [name](const SqlColumn& c) {
    // Compares without regard to case for A to Z only; other bytes must match exactly. Names of
    // different length are never equal, so record_i does not match record_id.
    return std::equal(c.name.begin(), c.name.end(), name.begin(), name.end(), [](char a, char b) {
      auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
      return lower(a) == lower(b);
    });
  };
  auto it = std::find_if(existing.begin(), existing.end(), same);
  // Points into the caller's list and holds only as long as that list is unchanged.
  return it == existing.end() ? nullptr : &*it;
}

bool Run(SqlConnection& connection, const std::string& sql, std::string& message) {
  int64_t changes = 0;
  return connection.Execute(sql, {}, {}, changes, message);
}

// Writes the store's own columns first, then the form's. SQL refuses a table with the same column
// twice, so the names in columns must already differ.
int16_t Create(SqlConnection& connection, std::string_view table, const std::vector<RecordColumn>& columns,
               std::string& message) {
  std::string sql = "CREATE TABLE " + QuoteIdentifier(table) + " (";
  for (const FixedColumn& c : kFixedColumns)
    sql += QuoteIdentifier(c.name) + " " + std::string(connection.TypeName(c.type)) + ", ";
  for (const FixedColumn& c : kAddedColumns)
    sql += QuoteIdentifier(c.name) + " " + std::string(connection.TypeName(c.type)) + ", ";
  for (const RecordColumn& c : columns)
    sql += QuoteIdentifier(c.name) + " " + std::string(connection.TypeName(c.type)) + ", ";
  // Cuts off the last comma and space. There is always one, as the fixed columns are never empty.
  sql.resize(sql.size() - 2);
  sql += ")";
  return Run(connection, sql, message) ? record_status::Done : record_status::Failed;
}

}  // namespace

int16_t CheckTable(SqlConnection& connection, std::string_view table,
                   const std::vector<RecordColumn>& columns, TableState& state, std::string& message) {
  std::vector<SqlColumn> existing;
  // Cleared first, so a failed read leaves nothing from an earlier check. After a Mismatch the
  // lists may be only partly filled; use them only after Done.
  state = {};
  if (!connection.ReadColumns(table, existing, message)) return record_status::Failed;
  // No columns described means no table, and that is a good result: the caller may create it.
  state.exists = !existing.empty();
  if (!state.exists) return record_status::Done;

  const std::string quotedTable = QuoteIdentifier(table);
  for (const FixedColumn& c : kFixedColumns) {
    const SqlColumn* found = Find(existing, c.name);
    if (found == nullptr || !Fits(*found, c.readsAs)) {
      message = "the table " + quotedTable + " is not a table of form records (its column " +
                QuoteIdentifier(c.name) +
                (found == nullptr ? " is missing)" : " has the type " + found->type + ")");
      return record_status::Mismatch;
    }
  }
  for (const FixedColumn& c : kAddedColumns) {
    const SqlColumn* found = Find(existing, c.name);
    if (found == nullptr) {
      // Only noted, since an older table may lack these; one that is there with the wrong type is
      // still refused.
      state.missingOwn.push_back(c.name);
    } else if (!Fits(*found, c.readsAs)) {
      message = "the table " + quotedTable + " is not a table of form records (its column " +
                QuoteIdentifier(c.name) + " has the type " + found->type + ")";
      return record_status::Mismatch;
    }
  }
  for (const RecordColumn& c : columns) {
    const SqlColumn* found = Find(existing, c.name);
    if (found == nullptr) {
      // Keeps a pointer into the caller's columns, which must outlive the state.
      state.missing.push_back(&c);
    } else if (!Fits(*found, c.type)) {
      // Gives the field's name as the form spells it and the column's as the table does, since
      // they may differ in case.
      message = "the field " + c.name + " needs a column of type " +
                std::string(connection.TypeName(c.type)) + ", but the table " + quotedTable + " has " +
                QuoteIdentifier(found->name) + " as " + found->type;
      return record_status::Mismatch;
    }
  }
  return record_status::Done;
}

int16_t PrepareTable(SqlConnection& connection, std::string_view table,
                     const std::vector<RecordColumn>& columns, std::string& message) {
  TableState state;
  // The lock comes before the check so that its findings still hold when the table is altered.
  // Otherwise two clients could both find a column absent and both try to add it.
  if (!connection.LockTable(table, message)) return record_status::Failed;
  if (int16_t status = CheckTable(connection, table, columns, state, message); status != record_status::Done)
    return status;
  if (!state.exists) return Create(connection, table, columns, message);
  const std::string quotedTable = QuoteIdentifier(table);
  auto add = [&](std::string_view name, SqlType type) {
    return Run(connection,
               "ALTER TABLE " + quotedTable + " ADD COLUMN " + QuoteIdentifier(name) + " " +
                   std::string(connection.TypeName(type)),
               message);
  };
  // Text is written out here because missingOwn carries names only. An own column of another type
  // would need its type passed along.
  for (std::string_view name : state.missingOwn)
    if (!add(name, SqlType::Text)) return record_status::Failed;
  // Added without a default, so rows already there hold NULL in the new column.
  for (const RecordColumn* c : state.missing)
    if (!add(c->name, c->type)) return record_status::Failed;
  return record_status::Done;
}

}  // namespace dvx
