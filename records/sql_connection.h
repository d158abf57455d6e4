#pragma once
// The few things the record store asks of a database, so that one store
// runs over SQLite and PostgreSQL alike: statements with bound parameters,
// rows streamed to the caller, transactions and the two dialects'
// differences (placeholders, type names, how a table's columns are read).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dvx {

// The SQL type of a column the store creates. Each back end names it in its
// own dialect and tells whether a column it finds has it.
enum class SqlType { Integer, Real, Numeric, Date, Text, Boolean, Blob, Timestamp, Identity };

// A bound parameter. Dates and timestamps travel as ISO text; a blob's
// bytes are sent as bytes, never as text.
struct SqlValue {
  SqlType type = SqlType::Text;
  bool null = false;
  int64_t integer = 0;
  double real = 0;
  std::string bytes;  // text (UTF-8) or blob

  static SqlValue Null(SqlType type) { return {type, true, 0, 0, {}}; }
  static SqlValue Int(int64_t v) { return {SqlType::Integer, false, v, 0, {}}; }
  static SqlValue Number(SqlType type, double v) { return {type, false, 0, v, {}}; }
  static SqlValue Bool(bool v) { return {SqlType::Boolean, false, v ? 1 : 0, 0, {}}; }
  static SqlValue Of(SqlType type, std::string text) { return {type, false, 0, 0, std::move(text)}; }
};

// One result row: each column's value as text (blobs as their bytes), or
// nothing for NULL.
using SqlRow = std::span<const std::optional<std::string>>;
using SqlRowSink = std::function<void(SqlRow)>;

// A column of an existing table, as the database describes it.
struct SqlColumn {
  std::string name;
  std::string type;  // the database's own name of the type, for messages
  SqlType kind = SqlType::Text;
  bool known = false;  // false: a type the store never creates
};

// What a command means to do with the database: a reading command opens it
// so that it can change nothing, a file included.
enum class SqlAccess { Read, Write };

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;

  // The database as messages name it: the file, or the server and database
  // (never a password).
  virtual const std::string& Name() const = 0;

  // Called once before the first write, after the tables have been looked
  // at: a damaged database is refused here (false, `message` saying so),
  // and a SQLite file is set up to keep what is saved through a crash.
  virtual bool PrepareToWrite(std::string& message) = 0;

  // After a row was added with an id of its own: ids made later follow the
  // highest one of the table.
  virtual bool KeepIdsAhead(std::string_view table, std::string_view idColumn, std::string& message) = 0;

  // The comparison that holds for two equal values and for two NULLs.
  virtual std::string_view NullSafeEquals() const = 0;

  // Runs one statement with `params` bound to placeholders 1..n. Each row
  // goes to `sink`; `changes` is the number of rows the statement wrote.
  // False with `message` set when the database refused.
  virtual bool Execute(std::string_view sql, std::span<const SqlValue> params, const SqlRowSink& sink,
                       int64_t& changes, std::string& message) = 0;

  // The statement that starts a transaction which may write: SQLite takes
  // its write lock at once, so two writers wait for each other instead of
  // one failing midway.
  virtual std::string_view BeginWrite() const = 0;

  // Parameter n (from 1) in this dialect.
  virtual std::string Placeholder(int n) const = 0;

  // The type name for a column of `type` in CREATE and ALTER statements.
  virtual std::string_view TypeName(SqlType type) const = 0;

  // Serialises changes to one table's columns between clients; called
  // inside a write transaction.
  virtual bool LockTable(std::string_view table, std::string& message) = 0;

  // The table's columns in order; empty when there is no such table.
  virtual bool ReadColumns(std::string_view table, std::vector<SqlColumn>& columns, std::string& message) = 0;
};

// A name from a form file as an SQL identifier: in double quotes, each
// double quote doubled. The caller has refused names holding NUL.
std::string QuoteIdentifier(std::string_view name);

// Opens `url`: a postgresql:// or postgres:// URL (the scheme in any case)
// goes to PostgreSQL, anything else is the path of a SQLite file, created
// when missing for writing; read, a missing file is refused. An empty
// name and SQLite's ":memory:" keep nothing and are refused. Null with
// `message` set when the database cannot be opened.
std::unique_ptr<SqlConnection> OpenSqlConnection(std::string_view url, SqlAccess access,
                                                 std::string& message);

}  // namespace dvx
