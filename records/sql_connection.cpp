/*
 * Quotes names for SQL text and chooses the back end by the URL's prefix, which is matched in
 * lower case only.
 */
#include "records/sql_connection.h"

#include "records/postgres_connection.h"
#include "records/sqlite_connection.h"

namespace dvx {

std::string QuoteIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    // The name a"b becomes "a""b", so a quote inside a name cannot end the identifier.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::unique_ptr<SqlConnection> OpenSqlConnection(std::string_view url, std::string& message) {
  if (url.starts_with("postgresql://") || url.starts_with("postgres://")) return OpenPostgres(url, message);
  return OpenSqlite(url, message);
}

}  // namespace dvx
