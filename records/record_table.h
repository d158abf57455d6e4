#pragma once
// Making a form's table fit the form: created on first use, widened by the
// columns of fields added since, refused when a column disagrees in type.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "record_columns.h"
#include "sql_connection.h"

namespace dvx {

// What a table lacks for the form.
struct TableState {
  bool exists = false;
  std::vector<const RecordColumn*> missing;  // columns of fields added since
  std::vector<std::string_view> missingOwn;  // the store's own columns added since
};

// Reads the table's columns and compares them with the form's, changing
// nothing: record_status::Mismatch, with a message naming the column and
// the field, for a table the form cannot use.
int16_t CheckTable(SqlConnection& connection, std::string_view table,
                   const std::vector<RecordColumn>& columns, TableState& state, std::string& message);

// Creates the table or adds the missing columns, after checking it again
// under the table's lock, inside a write transaction. A table the form
// cannot use is refused as CheckTable refuses it, and nothing is changed.
int16_t PrepareTable(SqlConnection& connection, std::string_view table,
                     const std::vector<RecordColumn>& columns, std::string& message);

}  // namespace dvx
