/*
 * Drives one form from opening to its final save, alternating work on the calling thread with
 * store jobs handed to Run. Start loads the form and connects the remote backend before it asks
 * the store for values. Pump then feeds waiting input to EditForm, and Finish stores the focused
 * field and saves. Jobs work on copies of the form's values and fields, and their completions
 * bring the outcome back into the session. Both capture `this`, so the session must outlive the
 * work it has queued.
 */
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

// Without a runner the completion has already run when this returns, so a caller must set
// beforehand whatever the completion resets. Finish raises finishing_ first for that reason.
void FormSession::Run(std::function<void()> job, std::function<void()> then) {
  if (!runner_) {
    job();
    then();
    return;
  }
  runner_(std::move(job), std::move(then));
}

void FormSession::Start(const SessionSettings& settings, int64_t record, int64_t draft, OpenDone done) {
  std::string today = settings.today, error;
  if (!SetToday(*ctx_, today, error)) return done(error);
  SetUpAdapter(*ctx_, settings.adapter);
  StartUpSettings(ctx_->settings);
  error = dvk::LoadForms(*ctx_, settings.library, settings.members, form_);
  if (error.empty())
    error = dvk::ShowLoadedPicture(*ctx_, settings.library, settings.members.front(), form_.fields,
                                   settings.adapter);
  // A failure up to here leaves remote_ null, so Push and Remote must not be called on a session
  // whose form did not load.
  if (!error.empty()) return done(error);
  if (settings.haveChoices) ctx_->choiceLists = settings.choices;
  db_ = settings.db;
  record_.user = settings.user;
  remote_ = ConnectRemote(*ctx_);
  int16_t present = 0;
  MouseReset(*ctx_, present);
  ctx_->settings[setting::MousePresent] = present;
  InstallKeyHook(*ctx_);
  MouseShow(*ctx_);
  // With no store a record number is ignored and the form opens with the values it was loaded
  // with; a draft goes on to OpenStore, which refuses it.
  if (db_.empty() && draft == 0) {
    ready_ = true;
    return done("");
  }
  struct Opening {
    FieldDefs fields;
    FormValues values;
    std::string error;
  };
  // The job fills these copies, and they replace the form's values only on success. A failed load
  // leaves form_ as it was and ready_ false.
  auto opening = std::make_shared<Opening>(Opening{form_.fields, form_.values, ""});
  Run([this, opening, form = dvk::FormMemberName(settings.members.front()), record,
       draft] { OpenStore(form, opening->fields, record, draft, opening->values, opening->error); },
      [this, opening, draft, done = std::move(done)] {
        if (!opening->error.empty()) return done(opening->error);
        form_.values = std::move(opening->values);
        saveUnchanged_ = draft != 0;
        ready_ = true;
        done("");
      });
}

bool FormSession::OpenStore(const std::string& form, const FieldDefs& fields, int64_t record, int64_t draft,
                            FormValues& values, std::string& error) {
  if (db_.empty()) {
    error = "This server keeps no records, nor drafts of them.";
    return false;
  }
  // ResumeDraft uses record_.store and record_.form, so the record session has to be opened first,
  // even when only a draft is wanted.
  return OpenRecordSession(db_, form, fields, record, values, record_, error) == record_status::Done &&
         (draft == 0 || ResumeDraft(draft, fields, values, error));
}

bool FormSession::ResumeDraft(int64_t id, const FieldDefs& fields, FormValues& values, std::string& error) {
  if (LoadDraft(record_.store, record_.form, record_.user, id, values, fields, draft_, error) !=
      record_status::Done)
    return false;
  // The record the draft edits is loaded only for what a save checks
  // against (when it was last changed); its values are the draft's.
  FormValues stored = values;
  // A draft of a new record has record 0 and nothing to load.
  return draft_.record == 0 || LoadRecord(record_.store, record_.form, draft_.record, stored, fields,
                                          record_.record, error) == record_status::Done;
}

// A draft that cannot be written leaves the form going: the record is
// still saved when the form ends.
void FormSession::KeepDraft() {
  Run(
      [this, values = form_.values, fields = form_.fields] {
        std::string ignored;
        // Read inside the job, so it sees the record id as the jobs queued earlier left it.
        draft_.record = record_.record.id;
        WriteDraft(record_.store, record_.form, record_.user, values, fields, draft_, ignored);
      },
      [] {});
}

bool FormSession::Pump() {
  // The save works on values copied when it began; a key acted on meanwhile would be missing from
  // the saved record.
  while (!ended_ && !finishing_) {
    EditForm(*ctx_, form_.values, form_.fields, state_, action_);
    // FormChanged is -1 once something was changed, so moving through untouched fields writes
    // nothing.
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

void FormSession::Finish(bool asNew, FinishDone done) {
  // Returns without calling `done`: a caller whose request is dropped here hears nothing.
  if (finishing_) return;
  if (finished_) return done(true, "", 0);
  std::string message;
  // A refused field does not stop the save; its warning is put in front of whatever the outcome
  // turns out to be.
  if (!FinishEditing(*ctx_, form_.values, form_.fields, state_)) {
    const std::string name(form_.fields[static_cast<size_t>(state_.CurField)].TrimmedName());
    message = "The value typed into " + (name.empty() ? "field " + std::to_string(state_.CurField) : name) +
              " was refused; it keeps its earlier value. ";
  }
  if (asNew) saveUnchanged_ = true;
  if (saveUnchanged_) state_.FormChanged = -1;
  if (db_.empty()) return Close(done, message + "This server keeps no records.", 0);
  struct Saving {
    std::string message;
    int64_t saved = 0;
    bool done = false;
    bool takenAway = false;
  };
  auto saving = std::make_shared<Saving>(Saving{message, 0, false, false});
  finishing_ = true;
  Run(
      [this, saving, asNew, state = state_, values = form_.values, fields = form_.fields] {
        // A new record has nothing to be checked against.
        if (asNew) record_.record = RecordInfo{};
        std::string error;
        if (const int16_t status = LeaveRecordSession(record_, state, values, fields, saving->saved, error);
            status != record_status::Done) {
          saving->takenAway = status == record_status::Conflict || status == record_status::NotFound;
          saving->message += "Not saved: " + error + (error.ends_with('.') ? "" : ".");
          return;
        }
        saving->done = true;
        saving->message +=
            saving->saved == 0 ? "Nothing was changed." : "Saved as record " + std::to_string(saving->saved);
        // The draft goes only after the record is stored. If deleting it fails, the save still
        // counts and the message says so.
        if (draft_.id != 0 && DeleteDraft(record_.store, draft_.id, error) != record_status::Done)
          saving->message += " (its draft is left: " + error + ")";
      },
      [this, saving, done = std::move(done)] {
        finishing_ = false;
        takenAway_ = saving->takenAway;
        if (saving->done) return Close(done, saving->message, saving->saved);
        // The form may have ended by Escape or a stop request. Those marks are cleared so that the
        // next Pump takes input again.
        ended_ = false;
        ctx_->stopRequested = false;
        state_.KeyCode = 0;
        done(false, saving->message, 0);
      });
}

void FormSession::Close(const FinishDone& done, const std::string& message, int64_t saved) {
  // Set before `done` is called, so the callback already sees the session as finished.
  finished_ = true;
  ended_ = true;
  RemoveKeyHook(*ctx_);
  done(true, message, saved);
}

}  // namespace dvx
