#pragma once
// How dvk records prints records: an aligned table, CSV (as shown, or raw
// values for spreadsheets) or JSON, one record at a time as the store
// reads them.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "records/record_store.h"

namespace dvk {

enum class ListingFormat { Table, Csv, RawCsv, Json };

// Lists the selected records of `form` on standard output; "" or the
// message for "dvk: ". `refusedCount` is the number of values shown as
// stored because their fields cannot take them (each marked "!" in the
// table and CSV, under "refused" in JSON).
std::string PrintRecords(dvx::RecordStore& store, const dvx::RecordForm& form, const dvx::FieldDefs& fields,
                         const dvx::RecordSelection& selection, ListingFormat format, int64_t& refusedCount);

// A typed column's value as JSON: numbers, booleans, ISO dates and texts,
// null for a blank.
nlohmann::ordered_json TypedValue(const dvx::SqlValue& v);

}  // namespace dvk
