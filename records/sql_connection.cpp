/*
 * Quotes names for SQL and picks the back end for a database name by what stands before "://".
 */
#include "records/sql_connection.h"

#include <cctype>

#include "records/postgres_connection.h"
#include "records/sqlite_connection.h"

namespace dvx {

// The name a"b becomes "a""b", so a quote inside the name cannot end the identifier.
std::string QuoteIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::unique_ptr<SqlConnection> OpenSqlConnection(std::string_view url, SqlAccess access,
                                                 std::string& message) {
  if (url.empty()) {
    message = "a records database needs a name: a SQLite file or a postgresql:// URL";
    return nullptr;
  }
  if (url == ":memory:") {
    message = "\":memory:\" keeps no records once the program ends; name a file";
    return nullptr;
  }
  const size_t colon = url.find("://");
  // Without "://" the scheme is empty and the name goes to SQLite as a path.
  std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only the scheme is lowered; the rest of the URL keeps its case.
  if (scheme == "postgresql" || scheme == "postgres")
    return OpenPostgres(scheme + std::string(url.substr(colon)), message);
  return OpenSqlite(url, access, message);
}

}  // namespace dvx
