#pragma once
// One clerk's form on the server: a Context running EditForm over the
// remote backend, its record kept in the store. It knows nothing of the
// network: the server pushes the page's input in, pumps, and sends out the
// changes it takes. Everything runs on the server's event loop thread but
// the store's work (connecting, saving, drafts: database round trips that
// would hold up every other session on the loop), which the server's store
// runner does beside it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "darvex/context.h"
#include "device/remote/remote_backend.h"
#include "host/form_screen.h"
#include "records/record_drafts.h"
#include "records/record_session.h"

namespace dvx {

// What every session of a server shares: the library, the form's members
// (the first names the picture, the others follow as pages), the choice
// lists, the date @TODAY stands for and the store; and, each its own,
// the user.
struct SessionSettings {
  std::string library;
  std::vector<std::string> members;
  Adapter adapter = Adapter::VgaColour;
  ChoiceLists choices;
  bool haveChoices = false;
  std::string today;  // MM-DD-YYYY
  std::string db;     // "" keeps no records
  std::string user;   // who types: the login's name, or the system user's
};

// How a session's store work is run: `job` away from the session's loop,
// after every job the session gave before it, then `then` back on the
// loop. A job touches the session's store only, and what it needs of the
// form it is given as a copy; the Context stays on the loop.
using StoreRunner = std::function<void(std::function<void()> job, std::function<void()> then)>;

class FormSession {
 public:
  // `error` empty: the form is open and takes input.
  using OpenDone = std::function<void(const std::string& error)>;
  // See Finish.
  using FinishDone = std::function<void(bool done, const std::string& message, int64_t saved)>;

  // Without a runner the store's work is done at once, on the caller's
  // thread, and each of the calls below reports before it returns.
  explicit FormSession(StoreRunner runner = {}) : runner_(std::move(runner)) {}

  // Loads the form and shows its picture, then opens record `record` (0: a
  // new one); `done` says whether it could and, if not, why.
  void Open(const SessionSettings& settings, int64_t record, OpenDone done) {
    Start(settings, record, 0, std::move(done));
  }
  // Opens as Open does, on draft `draft` of the user (the record it edits,
  // with what was typed into it): saving it then saves what the draft
  // holds, whether or not it is changed again.
  void Resume(const SessionSettings& settings, int64_t draft, OpenDone done) {
    Start(settings, 0, draft, std::move(done));
  }
  // Open has reported success: the form takes input.
  bool Ready() const { return ready_; }

  // Queues input from the page; false when the queue is full.
  bool Push(const RemoteInput& input) { return remote_->Push(input); }
  // Runs EditForm until it has acted on every input that waits and found
  // nothing left to do; each field left with the form changed writes the
  // session's draft, so a server that stops loses at most the field being
  // typed. True once the form has ended (Escape, the form's close button,
  // the page closing, or Stop).
  bool Pump();
  // Ends the form as leaving it would: the field with the focus is stored,
  // and a changed record saved; then `done` reports. Its `message` is for
  // the page: "Saved as record N", "Nothing was changed", or why it was not
  // saved; `saved` the record's id, or 0. A save that fails keeps the form
  // going with every value, so the clerk can try again: `done` false then.
  // A saved record's draft is deleted. While a save is under way Pump does
  // nothing and a second Finish is not begun.
  void Finish(FinishDone done) { Finish(false, std::move(done)); }
  // True after a save refused because someone else changed or removed the
  // record since it was opened: trying again is refused again, but the
  // values can be kept as a new record.
  bool TakenAway() const { return takenAway_; }
  // After such a refusal, finishes as Finish does, saving the values as a
  // new record and leaving the one opened as the other clerk left it;
  // otherwise does nothing (a page cannot make copies or blank records).
  void SaveAsNew(FinishDone done) {
    if (takenAway_) Finish(true, std::move(done));
  }
  bool Ended() const { return ended_; }
  bool Finishing() const { return finishing_; }
  bool Finished() const { return finished_; }

  const dvk::LoadedForm& Form() const { return form_; }
  RemoteBackend& Remote() { return *remote_; }
  Context& Machine() { return *ctx_; }

 private:
  void Start(const SessionSettings& settings, int64_t record, int64_t draft, OpenDone done);
  // The store's part of Start, run by the runner: `values` are the form's,
  // copied, into which the record or draft is loaded.
  bool OpenStore(const std::string& form, const FieldDefs& fields, int64_t record, int64_t draft,
                 FormValues& values, std::string& error);
  bool ResumeDraft(int64_t id, const FieldDefs& fields, FormValues& values, std::string& error);
  void KeepDraft();
  // The form ended, its record saved (or not needing it).
  void Close(const FinishDone& done, const std::string& message, int64_t saved);
  void Finish(bool asNew, FinishDone done);
  void Run(std::function<void()> job, std::function<void()> then);

  StoreRunner runner_;
  std::unique_ptr<Context> ctx_ = std::make_unique<Context>();
  std::shared_ptr<RemoteBackend> remote_;
  dvk::LoadedForm form_;
  EditState state_{};
  int16_t action_ = 1;
  std::string db_;
  // Touched by the runner's jobs only.
  RecordSession record_;
  RecordDraft draft_;  // id 0 until the first is written
  // The rest by the loop.
  // Saved even if not changed again: a draft's values, or a record's
  // that someone else took away.
  bool saveUnchanged_ = false;
  bool takenAway_ = false;
  bool ready_ = false;
  bool ended_ = false;
  bool finishing_ = false;
  bool finished_ = false;
};

}  // namespace dvx
