#pragma once
// The back end for an office where many desks enter records into one
// database at once: a PostgreSQL server reached through libpq.
#include <memory>
#include <string>
#include <string_view>

#include "sql_connection.h"

namespace dvx {

std::unique_ptr<SqlConnection> OpenPostgres(std::string_view url, std::string& message);

}  // namespace dvx
