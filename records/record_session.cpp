/*
 * Strings the store's calls together for one run of a form, each step on opening taken only when
 * the one before reported Done.
 */
#include "records/record_session.h"

namespace dvx {

int16_t OpenRecordSession(std::string_view url, std::string_view formName, const FieldDefs& fields,
                          int64_t id, FormValues& values, RecordSession& session, std::string& message) {
  // A session used again must not keep the old id, or leaving would update that record instead of
  // adding one.
  session.record = {};
  int16_t status = OpenRecordStore(url, session.store, message);
  if (status == record_status::Done)
    status = OpenRecordForm(session.store, formName, fields, session.form, message);
  if (status == record_status::Done && id != 0)
    status = LoadRecord(session.store, session.form, id, values, fields, session.record, message);
  return status;
}

int16_t LeaveRecordSession(RecordSession& session, const EditState& state, const FormValues& values,
                           const FieldDefs& fields, int64_t& id, std::string& message) {
  int16_t status = record_status::Done;
  if (state.FormChanged == -1)
    status = SaveRecord(session.store, session.form, values, fields, session.record, message);
  // A failed save leaves the session's record as it was, so a new one still gives id 0 here.
  id = session.record.id;
  return status;
}

}  // namespace dvx
