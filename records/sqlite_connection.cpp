#include "records/sqlite_connection.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <map>

namespace dvx {
namespace {

// How long a writer waits for another one's transaction before giving up
// with "database is locked".
constexpr int kBusyMilliseconds = 5000;

// Indexed by the value of SqlType, so the order must follow that enum. Identity stays last because
// ReadColumns leaves out the last entry when it matches types.
constexpr std::array<std::string_view, 9> kTypeNames = {
    "INTEGER", "REAL",      "NUMERIC",
    "DATE",    "TEXT",      "BOOLEAN",
    "BLOB",    "TIMESTAMP", "INTEGER PRIMARY KEY AUTOINCREMENT"};

class SqliteConnection final : public SqlConnection {
 public:
  SqliteConnection(sqlite3* db, std::string name) : db_(db), name_(std::move(name)) {}
  ~SqliteConnection() override {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  bool Execute(std::string_view sql, std::span<const SqlValue> params, const SqlRowSink& sink,
               int64_t& changes, std::string& message) override {
    changes = 0;
    sqlite3_stmt* statement = Prepare(sql);
    if (statement == nullptr) return Failed(message);
    bool ok = Bind(statement, params);
    std::vector<std::optional<std::string>> row(static_cast<size_t>(sqlite3_column_count(statement)));
    int step = SQLITE_DONE;
    while (ok && (step = sqlite3_step(statement)) == SQLITE_ROW) {
      for (size_t i = 0; i < row.size(); ++i) Column(statement, static_cast<int>(i), row[i]);
      if (sink) sink(row);
    }
    ok = ok && step == SQLITE_DONE;
    if (ok) changes = sqlite3_changes64(db_);
    if (!ok) Failed(message);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
  }

  const std::string& Name() const override { return name_; }

  // WAL keeps readers and the one writer apart; FULL syncs the log at every
  // commit, so a saved record survives a crash. A file that is damaged
  // would take records it then loses: it is checked first.
  bool PrepareToWrite(std::string& message) override {
    int64_t changes = 0;
    std::string problems;
    if (!Execute(
            "PRAGMA quick_check", {},
            [&problems](SqlRow row) {
              if (row[0] && *row[0] != "ok") problems += (problems.empty() ? "" : "; ") + *row[0];
            },
            changes, message))
      return false;
    if (!problems.empty()) {
      if (problems.size() > 200) problems = problems.substr(0, 200) + "...";
      message = name_ + " is damaged (" + problems + "); nothing is written to it";
      return false;
    }
    return Execute("PRAGMA journal_mode=WAL", {}, {}, changes, message) &&
           Execute("PRAGMA synchronous=FULL", {}, {}, changes, message);
  }

  bool KeepIdsAhead(std::string_view, std::string_view, std::string&) override {
    return true;
  }  // AUTOINCREMENT does
  std::string_view NullSafeEquals() const override { return "IS"; }
  std::string_view BeginWrite() const override { return "BEGIN IMMEDIATE"; }
  std::string Placeholder(int n) const override { return std::string(1, '?').append(std::to_string(n)); }
  std::string_view TypeName(SqlType type) const override { return kTypeNames[static_cast<size_t>(type)]; }
  bool LockTable(std::string_view, std::string&) override { return true; }  // BEGIN IMMEDIATE holds the lock

  bool ReadColumns(std::string_view table, std::vector<SqlColumn>& columns, std::string& message) override {
    columns.clear();
    const SqlValue name = SqlValue::Of(SqlType::Text, std::string(table));
    int64_t changes = 0;
    return Execute(
        "SELECT name, type FROM pragma_table_info(?1)", {&name, 1},
        [&columns](SqlRow row) {
          SqlColumn c{row[0].value_or(""), row[1].value_or(""), SqlType::Text, false};
          std::string upper = c.type;
          // SQLite keeps a type as it was written in CREATE TABLE, so "integer" has to match
          // "INTEGER".
          for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
          // The bound skips the Identity entry, whose text includes constraints and is not a bare
          // type. A type such as VARCHAR(20) matches nothing and stays unknown.
          for (size_t t = 0; t + 1 < kTypeNames.size() && !c.known; ++t) {
            if (upper == kTypeNames[t]) {
              c.kind = static_cast<SqlType>(t);
              c.known = true;
            }
          }
          columns.push_back(std::move(c));
        },
        changes, message);
  }

 private:
  // The store runs the same few statements again and again; each is
  // compiled once. SQLite compiles one again by itself when the table's
  // columns have changed.
  sqlite3_stmt* Prepare(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* statement = nullptr;
    // The length is passed because a string_view need not end in NUL. A statement that fails to
    // compile is not cached.
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
      return nullptr;
    statements_.emplace(std::string(sql), statement);
    return statement;
  }

  bool Failed(std::string& message) const {
    message = name_ + ": " + sqlite3_errmsg(db_);
    return false;
  }

  // Parameter i goes to placeholder i + 1, and binding stops at the first error. Dates and
  // timestamps fall through to the text branch.
  bool Bind(sqlite3_stmt* statement, std::span<const SqlValue> params) const {
    int rc = SQLITE_OK;
    for (size_t i = 0; i < params.size() && rc == SQLITE_OK; ++i) {
      const SqlValue& p = params[i];
      const int n = static_cast<int>(i + 1);
      if (p.null) {
        rc = sqlite3_bind_null(statement, n);
      } else if (p.type == SqlType::Integer || p.type == SqlType::Boolean) {
        rc = sqlite3_bind_int64(statement, n, p.integer);
      } else if (p.type == SqlType::Real || p.type == SqlType::Numeric) {
        rc = sqlite3_bind_double(statement, n, p.real);
      } else if (p.type == SqlType::Blob) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's bytes need not outlive
        // the call.
        rc = sqlite3_bind_blob64(statement, n, p.bytes.data(), p.bytes.size(), SQLITE_TRANSIENT);
      } else {
        rc = sqlite3_bind_text64(statement, n, p.bytes.data(), p.bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      }
    }
    return rc == SQLITE_OK;
  }

  // A cell as text into `cell`, reusing its room: numbers written here
  // (SQLite's own conversion goes through its printf), bytes as they are.
  static void Column(sqlite3_stmt* statement, int i, std::optional<std::string>& cell) {
    const int type = sqlite3_column_type(statement, i);
    if (type == SQLITE_NULL) {
      cell.reset();
      return;
    }
    if (!cell) cell.emplace();
    char number[32];
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
      auto [end, ec] =
          type == SQLITE_INTEGER
              ? std::to_chars(number, number + sizeof number, sqlite3_column_int64(statement, i))
              : std::to_chars(number, number + sizeof number, sqlite3_column_double(statement, i));
      cell->assign(number, ec == std::errc() ? end : number);
      return;
    }
    const void* bytes = sqlite3_column_blob(statement, i);
    const int size = sqlite3_column_bytes(statement, i);
    if (bytes == nullptr) {
      cell->clear();
    } else {
      cell->assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
    }
  }

  sqlite3* db_;
  std::string name_;
  // std::less<> lets Prepare look up a string_view without building a string each time.
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

// SQLite's words name neither the file nor why: a folder that is missing is
// the usual cause.
std::string OpenFailure(const std::string& path, const char* reason) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    return path + ": the folder " + folder.string() + " does not exist";
  return path + ": " + reason;
}

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(std::string_view path, SqlAccess access, std::string& message) {
  sqlite3* db = nullptr;
  const std::string name(path);
  // Reading changes nothing: not the file, not its journal mode, and a file
  // that is not there is not made.
  std::error_code ec;
  if (access == SqlAccess::Read && !std::filesystem::exists(name, ec)) {
    message = name + ": no such file";
    return nullptr;
  }
  const int flags =
      access == SqlAccess::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    message = db != nullptr ? OpenFailure(name, sqlite3_errmsg(db)) : "out of memory";
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyMilliseconds);
  auto connection = std::make_unique<SqliteConnection>(db, name);
  // The first statement is where a file that is no database is found out.
  int64_t changes = 0;
  if (!connection->Execute("SELECT count(*) FROM sqlite_schema", {}, {}, changes, message)) return nullptr;
  return connection;
}

}  // namespace dvx
