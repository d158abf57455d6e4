#pragma once
// How records are listed (dvk records, dvk serve): an aligned table, CSV (as shown, or raw
// values for spreadsheets) or JSON, one record at a time as the store
// reads them.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_store.h"

namespace dvk {

enum class ListingFormat { Table, Csv, RawCsv, Json };

// Writes the selected records of `form` through `write`, a piece at a
// time (standard output for dvk records, a page for dvk serve); "" or the
// message for "dvk: ". `refusedCount` is the number of values shown as
// stored because their fields cannot take them (each marked "!" in the
// table and CSV, under "refused" in JSON).
using ListingWriter = std::function<void(std::string_view)>;
std::string WriteRecords(dvx::RecordStore& store, const dvx::RecordForm& form, const dvx::FieldDefs& fields,
                         const dvx::RecordSelection& selection, ListingFormat format,
                         const ListingWriter& write, int64_t& refusedCount);

// A typed column's value as JSON: numbers, booleans, ISO dates and texts,
// null for a blank.
nlohmann::ordered_json TypedValue(const dvx::SqlValue& v);

}  // namespace dvk
