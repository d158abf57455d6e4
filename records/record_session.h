#pragma once
// What a host does with the record store around one run of a form: on
// opening, the form's table is bound and a record, when one is asked for,
// loaded; on leaving, the record is saved when the user changed it.
#include <cstdint>
#include <string>
#include <string_view>

#include "../forms/fielddef.h"
#include "record_store.h"

namespace dvx {

struct RecordSession {
  RecordStore store;
  RecordForm form;
  RecordInfo record;
  std::string user;  // who saves; "" for the system user running the program
};

// The name of the system user running the program ("" when it has none).
std::string SystemUserName();

// Opens the store at `url` and binds `formName`; with `id` nonzero loads
// that record into `values` (their displayed texts rebuilt), otherwise
// leaves `values` as they are for a new record. Call it after LoadForm and
// before the first EditForm.
int16_t OpenRecordSession(std::string_view url, std::string_view formName, const FieldDefs& fields,
                          int64_t id, FormValues& values, RecordSession& session, std::string& message);

// On leaving the form: when `state`.FormChanged is -1 the record is saved
// (a new one is added) as changed by the session's user. `id` is then the record's id, or 0 for a new
// record that was neither changed nor saved.
int16_t LeaveRecordSession(RecordSession& session, const EditState& state, const FormValues& values,
                           const FieldDefs& fields, int64_t& id, std::string& message);

}  // namespace dvx
