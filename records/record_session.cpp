/*
 * Opens the store, binds the form and loads a record in one call, and on leaving saves it through
 * the same session, whose `record` carries the id from one call to the other.
 */
#include "records/record_session.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace dvx {

int16_t OpenRecordSession(std::string_view url, std::string_view formName, const FieldDefs& fields,
                          int64_t id, FormValues& values, RecordSession& session, std::string& message) {
  // A reused session must not keep the last record's id, or leaving a new form would update that
  // record instead of adding one.
  session.record = {};
  int16_t status = OpenRecordStore(url, session.store, message);
  if (status == record_status::Done)
    status = OpenRecordForm(session.store, formName, fields, session.form, message);
  if (status == record_status::Done && id != 0)
    status = LoadRecord(session.store, session.form, id, values, fields, session.record, message);
  return status;
}

// getpwuid_r: servers save from several threads at once.
std::string SystemUserName() {
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  // The call can succeed without an entry, so `found` is tested as well; otherwise USER is tried.
  if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
      found->pw_name != nullptr)
    return found->pw_name;
  const char* user = std::getenv("USER");
  return user != nullptr ? user : "";
}

int16_t LeaveRecordSession(RecordSession& session, const EditState& state, const FormValues& values,
                           const FieldDefs& fields, int64_t& id, std::string& message) {
  int16_t status = record_status::Done;
  if (state.FormChanged == -1)
    status = SaveRecord(session.store, session.form, values, fields, session.record, message,
                        session.user.empty() ? SystemUserName() : session.user);
  // After a failed save of a new record this is still 0, as SaveRecord fills in the id only on
  // success.
  id = session.record.id;
  return status;
}

}  // namespace dvx
