#pragma once
// Making a form's table fit the form: created on first use, widened by the
// columns of fields added since, refused when a column disagrees in type.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_columns.h"
#include "records/sql_connection.h"

namespace dvx {

// Inside a write transaction. record_status::Mismatch, with a message
// naming the column and the field, for a table the form cannot use; then
// nothing has been changed.
int16_t PrepareTable(SqlConnection& connection, std::string_view table,
                     const std::vector<RecordColumn>& columns, std::string& message);

}  // namespace dvx
