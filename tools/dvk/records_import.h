#pragma once
// dvk records --import: records read from a CSV file with a header row of
// field names, or from a JSON array in the shape --json lists, each value
// stored through the one path a preset takes, all in one transaction.
// Also the reading of a value given as text for a field, which --where
// shares.
#include <nlohmann/json.hpp>
#include <string>

#include "records/record_store.h"
#include "host/form_screen.h"

namespace dvk {

// A value as --json or CSV gives it, as the preset path takes it: an ISO
// date (2026-07-04) in the field's own order, a check box's true or false
// from CSV as a truth value, an empty CSV cell as blank.
nlohmann::json PresetForm(const dvx::FieldDef& field, const nlohmann::json& value, bool fromCsv);

// Imports `file` into the form's table: every record or none, each with
// the id and times the file gives it (a listing imports back to the same
// records), else a new id and the time of the import. "" with
// `count` set, or the message for "dvk: " ("FILE:LINE: FIELD: reason" for a
// refused value).
std::string ImportRecords(dvx::Context& ctx, dvx::RecordStore& store, const dvx::RecordForm& form,
                          const LoadedForm& blank, const std::string& file, int64_t& count);

}  // namespace dvk
