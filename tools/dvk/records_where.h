#pragma once
// --where NAME=VALUE of the commands that select records (records, print):
// a condition on the field's value, not on its text.
#include <string>
#include <vector>

#include "darvex/context.h"
#include "host/form_screen.h"
#include "records/record_store.h"

namespace dvk {

// Each NAME=VALUE as a condition of `selection`: VALUE is stored into a
// blank record of the form as a preset would be, and the column's value it
// gives is what the records' must equal (300 matches 300.0, a date as a
// date). "" or the message: not NAME=VALUE, no such field, a value the
// field refuses.
std::string WhereConditions(dvx::Context& ctx, const dvx::RecordForm& form, const LoadedForm& blank,
                            const std::vector<std::string>& wheres, dvx::RecordSelection& selection);

}  // namespace dvk
