#pragma once
// The embedded back end: one SQLite file beside the user's work, in WAL
// mode with every commit synced, so a killed program leaves each record
// either as it was or as it was saved.
#include <memory>
#include <string>
#include <string_view>

#include "sql_connection.h"

namespace dvx {

std::unique_ptr<SqlConnection> OpenSqlite(std::string_view path, SqlAccess access, std::string& message);

}  // namespace dvx
