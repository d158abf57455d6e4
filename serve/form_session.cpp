#include "serve/form_session.h"

#include "device/key_codes.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "editor/editform.h"
#include "host/display_options.h"
#include "host/edit_wait.h"
#include "host/library_text.h"
#include "host/start_up.h"

namespace dvx {

bool FormSession::Start(const SessionSettings& settings, int64_t record, int64_t draft, std::string& error) {
  std::string today = settings.today;
  if (!SetToday(*ctx_, today, error)) return false;
  SetUpAdapter(*ctx_, settings.adapter);
  StartUpSettings(ctx_->settings);
  error = dvk::LoadForms(*ctx_, settings.library, settings.members, form_);
  if (error.empty())
    error = dvk::ShowLoadedPicture(*ctx_, settings.library, settings.members.front(), form_.fields,
                                   settings.adapter);
  if (!error.empty()) return false;
  if (settings.haveChoices) ctx_->choiceLists = settings.choices;
  db_ = settings.db;
  record_.user = settings.user;
  if (!db_.empty() && OpenRecordSession(db_, dvk::FormMemberName(settings.members.front()), form_.fields,
                                        record, form_.values, record_, error) != record_status::Done)
    return false;
  if (draft != 0 && !ResumeDraft(draft, error)) return false;
  remote_ = ConnectRemote(*ctx_);
  int16_t present = 0;
  MouseReset(*ctx_, present);
  ctx_->settings[setting::MousePresent] = present;
  InstallKeyHook(*ctx_);
  MouseShow(*ctx_);
  return true;
}

bool FormSession::ResumeDraft(int64_t id, std::string& error) {
  if (db_.empty()) {
    error = "This server keeps no records, nor drafts of them.";
    return false;
  }
  if (LoadDraft(record_.store, record_.form, record_.user, id, form_.values, form_.fields, draft_, error) !=
      record_status::Done)
    return false;
  // The record the draft edits is loaded only for what a save checks
  // against (when it was last changed); its values are the draft's.
  FormValues stored = form_.values;
  if (draft_.record != 0 && LoadRecord(record_.store, record_.form, draft_.record, stored, form_.fields,
                                       record_.record, error) != record_status::Done)
    return false;
  saveUnchanged_ = true;
  return true;
}

// A draft that cannot be written leaves the form going: the record is
// still saved when the form ends.
void FormSession::KeepDraft() {
  std::string ignored;
  draft_.record = record_.record.id;
  WriteDraft(record_.store, record_.form, record_.user, form_.values, form_.fields, draft_, ignored);
}

bool FormSession::Pump() {
  while (!ended_) {
    EditForm(*ctx_, form_.values, form_.fields, state_, action_);
    if (!db_.empty() && state_.PrevField != state_.CurField && state_.FormChanged == -1) KeepDraft();
    if (state_.KeyCode == key_code::Escape) ended_ = true;
    if (ended_ || !FoundNoInput(*ctx_, state_, action_)) continue;
    if (ctx_->stopRequested) ended_ = true;
    // Nothing waits: the engine has caught up with the page.
    else if (!remote_->Deliver(*ctx_))
      break;
  }
  return ended_;
}

bool FormSession::Finish(std::string& message, int64_t& saved) {
  saved = 0;
  message.clear();
  if (finished_) return true;
  if (!FinishEditing(*ctx_, form_.values, form_.fields, state_)) {
    const std::string name(form_.fields[static_cast<size_t>(state_.CurField)].TrimmedName());
    message = "The value typed into " + (name.empty() ? "field " + std::to_string(state_.CurField) : name) +
              " was refused; it keeps its earlier value. ";
  }
  std::string error;
  if (saveUnchanged_) state_.FormChanged = -1;
  if (db_.empty()) {
    message += "This server keeps no records.";
  } else if (const int16_t status =
                 LeaveRecordSession(record_, state_, form_.values, form_.fields, saved, error);
             status != record_status::Done) {
    takenAway_ = status == record_status::Conflict || status == record_status::NotFound;
    message += "Not saved: " + error + (error.ends_with('.') ? "" : ".");
    ended_ = false;
    ctx_->stopRequested = false;
    state_.KeyCode = 0;
    return false;
  } else {
    message += saved == 0 ? "Nothing was changed." : "Saved as record " + std::to_string(saved);
    if (draft_.id != 0 && DeleteDraft(record_.store, draft_.id, error) != record_status::Done)
      message += " (its draft is left: " + error + ")";
  }
  finished_ = true;
  ended_ = true;
  RemoveKeyHook(*ctx_);
  return true;
}

bool FormSession::SaveAsNew(std::string& message, int64_t& saved) {
  if (!finished_ && !db_.empty()) {
    // A new record: nothing to check against, and saved even when no value
    // differs from the record it was opened on.
    record_.record = RecordInfo{};
    draft_.record = 0;
    saveUnchanged_ = true;
  }
  return Finish(message, saved);
}

}  // namespace dvx
