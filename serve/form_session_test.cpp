/*
 * Runs whole form sessions, mostly against a database in a temporary directory, and checks what
 * ends up stored, drafted, shown or refused. Sessions built without a runner finish their store
 * work before each call returns; the test of deferred work queues the jobs instead and runs them
 * by hand, to look at the form in between. Stored results are read back through a fresh session or
 * a separate store, not from the session that wrote them.
 */
#include "serve/form_session.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <regex>

#include "calc/text_helpers.h"
#include "device/temp_dir_test_support.h"
#include "serve/serve_test_support.h"

namespace dvx {
namespace {

using test::Keys;
using test::Type;

// Fields count from 1. Leading blanks survive the trimming, which is why a right-aligned number is
// compared with its blanks. An unknown name fails the test but still returns "", so the caller
// runs on.
std::string Text(const FormSession& session, std::string_view name) {
  const FieldDefs& fields = session.Form().fields;
  for (int i = 1; i <= LastFieldIndex(fields); ++i)
    if (fields[static_cast<size_t>(i)].TrimmedName() == name)
      return TrimBlanks(session.Form().values(i, column::Text));
  ADD_FAILURE() << "no field " << name;
  return "";
}

TEST(FormSession, WhatIsTypedIsSavedWhenTheFormEndsAndOpensAgain) {
  test::TempDir dir;
  const SessionSettings settings = test::ExampleSettings("ORDER", dir / "orders.db");
  FormSession session;
  std::string error;
  ASSERT_TRUE(test::Open(session, settings, 0, error)) << error;
  // With no input queued, Pump lets EditForm settle and returns false, because nothing has ended
  // the form.
  EXPECT_FALSE(session.Pump());
  Type(session, "Acme");
  EXPECT_FALSE(session.Ended());
  Keys(session, {"Escape"});
  ASSERT_TRUE(session.Ended());
  std::string message;
  int64_t saved = 0;
  ASSERT_TRUE(test::Finish(session, message, saved));
  EXPECT_EQ(message, "Saved as record 1");
  EXPECT_EQ(saved, 1);

  // A new session has only the database to take its values from, so finding "Acme" proves that it
  // was stored.
  FormSession again;
  ASSERT_TRUE(test::Open(again, settings, 1, error)) << error;
  EXPECT_EQ(Text(again, "CUSTOMER"), "Acme");
  again.Pump();
  Keys(again, {"Escape"});
  ASSERT_TRUE(test::Finish(again, message, saved));
  // Nothing was typed this time, so the id may be 0 for an unchanged record; 2 would mean that a
  // copy was made.
  EXPECT_NE(saved, 2) << "the record opened is never saved as a new one";
}

// The drafts of `user` on the ORDER form of `session`, read through a
// store of their own, as a server started again would read them.
std::vector<RecordDraft> DraftsOf(const FormSession& session, const std::string& db, std::string_view user) {
  // The checks here are EXPECT because ASSERT needs a function returning void; after a failure the
  // list comes back as far as it was filled.
  RecordStore store;
  RecordForm form;
  std::string message;
  std::vector<RecordDraft> drafts;
  EXPECT_EQ(OpenRecordStore(db, store, message), record_status::Done) << message;
  EXPECT_EQ(OpenRecordForm(store, "ORDER", session.Form().fields, form, message), record_status::Done)
      << message;
  EXPECT_EQ(ListDrafts(store, form, user, drafts, message), record_status::Done) << message;
  return drafts;
}

// Record 1: "Acme" typed into a new record and saved.
void SaveAcme(const SessionSettings& settings) {
  // An ASSERT that fails here leaves only this helper, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE. The database must be new, since the tests count on id 1.
  FormSession first;
  std::string error, message;
  int64_t saved = 0;
  ASSERT_TRUE(test::Open(first, settings, 0, error)) << error;
  first.Pump();
  Type(first, "Acme");
  Keys(first, {"Escape"});
  ASSERT_TRUE(test::Finish(first, message, saved)) << message;
  ASSERT_EQ(saved, 1);
}

TEST(FormSession, ASaveRefusedKeepsTheFormAndItsValuesWhichCanBeANewRecord) {
  test::TempDir dir;
  const SessionSettings settings = test::ExampleSettings("ORDER", dir / "orders.db");
  std::string error, message;
  int64_t saved = 0;
  ASSERT_NO_FATAL_FAILURE(SaveAcme(settings));
  // Two clerks on record 1: the later save would overwrite the earlier.
  SessionSettings ann = settings, bob = settings;
  ann.user = "ann";
  bob.user = "bob";
  FormSession a, b;
  ASSERT_TRUE(test::Open(a, ann, 1, error)) << error;
  ASSERT_TRUE(test::Open(b, bob, 1, error)) << error;
  a.Pump();
  b.Pump();
  // Typing replaces the letter under the cursor: "Acme" becomes "Xcme" for ann and "Ycme" for bob.
  Type(a, "X");
  Type(b, "Y");
  Keys(a, {"Escape"});
  ASSERT_TRUE(test::Finish(a, message, saved)) << message;
  // No save has been refused yet, so takenAway_ is false and SaveAsNew returns without calling
  // back.
  EXPECT_FALSE(test::Finish(b, message, saved, true)) << "nothing to save as new before a refusal";
  EXPECT_FALSE(b.Finished());
  Keys(b, {"Escape"});
  EXPECT_FALSE(test::Finish(b, message, saved));
  EXPECT_TRUE(message.starts_with("Not saved: ")) << message;
  // The page says who saved in between, and when.
  EXPECT_TRUE(std::regex_search(
      message, std::regex("changed by ann at \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d since it was opened")))
      << message;
  EXPECT_FALSE(b.Ended()) << "the form goes on";
  EXPECT_EQ(Text(b, "CUSTOMER"), "Ycme") << "with what was typed";
  // The cursor still stands after the "Y", so the "Z" replaces the "c". The refused save has moved
  // nothing in the form.
  Type(b, "Z");
  EXPECT_EQ(Text(b, "CUSTOMER"), "YZme");
  ASSERT_TRUE(b.TakenAway());
  // FormChanged is still -1 after the refusal, so leaving the field is enough for Pump to write a
  // draft.
  Keys(b, {"Tab"});  // a draft of bob's, which saving removes
  ASSERT_EQ(DraftsOf(b, settings.db, "bob").size(), 1u);
  Keys(b, {"Escape"});
  // A refusal must not refresh what the session knows of the record, or this second try would
  // overwrite ann's change.
  EXPECT_FALSE(test::Finish(b, message, saved)) << "trying again is refused again";

  ASSERT_TRUE(test::Finish(b, message, saved, true)) << message;
  EXPECT_EQ(message, "Saved as record 2");
  EXPECT_EQ(saved, 2);
  EXPECT_TRUE(b.Finished());
  EXPECT_TRUE(DraftsOf(b, settings.db, "bob").empty());
  // Both records are read again: ann's must be untouched by bob's copy, and the copy must hold all
  // that bob typed.
  for (const auto& [record, customer] : {std::pair{1, "Xcme"}, std::pair{2, "YZme"}}) {
    FormSession reread;
    ASSERT_TRUE(test::Open(reread, settings, record, error)) << error;
    EXPECT_EQ(Text(reread, "CUSTOMER"), customer) << "record " << record;
  }
}

TEST(FormSession, EachFieldLeftIsKeptAsADraftThatResumesUntilSaved) {
  test::TempDir dir;
  const std::string db = dir / "orders.db";
  SessionSettings settings = test::ExampleSettings("ORDER", db);
  settings.user = "ann";
  std::string error, message;
  int64_t saved = 0;
  // Record 1 is there, so that the draft edits it.
  ASSERT_NO_FATAL_FAILURE(SaveAcme(settings));
  // Record 0 starts a new record, which is saved as 2 because SaveAcme took 1. The second round
  // edits record 1 in place and must keep its id.
  for (const int64_t record : {int64_t{0}, int64_t{1}}) {
    SCOPED_TRACE("record " + std::to_string(record));
    int64_t draftId = 0;
    {
      // The session stops without ending, as a server killed would.
      FormSession typing;
      ASSERT_TRUE(test::Open(typing, settings, record, error)) << error;
      typing.Pump();
      // Goes to the next field and back, so the field changes twice while the form stays
      // unchanged, and typing then starts in the first field again.
      Keys(typing, {"Tab", "Shift+Tab"});
      EXPECT_TRUE(DraftsOf(typing, db, "ann").empty()) << "leaving a field unchanged writes no draft";
      // As long as "Acme", so in the round on record 1 no old letter is left behind it.
      Type(typing, "Bolt");
      EXPECT_TRUE(DraftsOf(typing, db, "ann").empty()) << "the field being typed is not left yet";
      Keys(typing, {"Tab"});
      const std::vector<RecordDraft> drafts = DraftsOf(typing, db, "ann");
      ASSERT_EQ(drafts.size(), 1u);
      EXPECT_EQ(drafts[0].record, record);
      // The focus is now on ORDERNO. Leaving it writes a second time, which must reuse the draft's
      // id.
      Type(typing, "7");
      Keys(typing, {"Tab"});
      ASSERT_EQ(DraftsOf(typing, db, "ann").size(), 1u) << "one draft a session, written over";
      EXPECT_TRUE(DraftsOf(typing, db, "bob").empty());
      // The list was read before the second write, but the id still holds because that write went
      // over the same draft.
      draftId = drafts[0].id;
    }
    SessionSettings bob = settings;
    bob.user = "bob";
    FormSession other;
    // Drafts are looked up by user as well as id, so ann's draft is reported to bob as one that
    // does not exist.
    EXPECT_FALSE(test::Resume(other, bob, draftId, error));
    EXPECT_NE(error.find("no draft " + std::to_string(draftId)), std::string::npos) << error;

    FormSession resumed;
    ASSERT_TRUE(test::Resume(resumed, settings, draftId, error)) << error;
    EXPECT_EQ(Text(resumed, "CUSTOMER"), "Bolt") << "what was typed before the stop";
    EXPECT_EQ(Text(resumed, "ORDERNO"), "       7");  // numbers are right-aligned
    resumed.Pump();
    Keys(resumed, {"Escape"});
    ASSERT_TRUE(test::Finish(resumed, message, saved)) << message;
    // Nothing was typed after resuming; saveUnchanged_ makes Finish mark the form as changed, so
    // the draft's values are written anyway.
    EXPECT_EQ(saved, record == 0 ? 2 : 1) << "saved unchanged since resuming, over the record it edits";
    EXPECT_TRUE(DraftsOf(resumed, db, "ann").empty()) << "saving removes the draft";
  }
}

// The server runs a session's store work beside its loop: the session
// goes on before the work is done, and the work is done in order.
TEST(FormSession, StoreWorkDoneLaterIsDoneInOrderAndTheFormWaitsForItsSave) {
  test::TempDir dir;
  const std::string db = dir / "orders.db";
  SessionSettings settings = test::ExampleSettings("ORDER", db);
  settings.user = "ann";
  std::deque<std::function<void()>> waiting;  // each job, then its completion
  auto runAll = [&waiting] {
    while (!waiting.empty()) {
      // Taken off the queue before it is called, so that a completion giving further work could
      // add to the queue meanwhile.
      std::function<void()> next = std::move(waiting.front());
      waiting.pop_front();
      next();
    }
  };
  FormSession session([&waiting](std::function<void()> job, std::function<void()> then) {
    waiting.push_back(std::move(job));
    waiting.push_back(std::move(then));
  });
  std::string error = "not reported";
  // The form itself is loaded during this call; only the store's part waits in the queue, and
  // `error` keeps its first text until the completion runs.
  session.Open(settings, 0, [&error](const std::string& e) { error = e; });
  EXPECT_FALSE(session.Ready()) << "opening waits for its store";
  EXPECT_EQ(error, "not reported");
  runAll();
  ASSERT_EQ(error, "") << error;
  ASSERT_TRUE(session.Ready());
  session.Pump();
  Type(session, "Bolt");
  Keys(session, {"Tab"});
  Type(session, "7");
  // Ended from outside, as a server stopping ends it, the form would
  // still take keys but for the save under way.
  Keys(session, {"Tab"});
  // Tab left CUSTOMER and then ORDERNO, both with the form changed: two calls of Run with two
  // entries each.
  EXPECT_EQ(waiting.size(), 4u) << "two drafts, each a job and its completion, not yet written";
  bool finished = false;
  std::string message;
  // The callback writes to locals by reference, so they have to live until runAll has run it.
  session.Finish([&](bool done, const std::string& text, int64_t) {
    finished = done;
    message = text;
  });
  EXPECT_TRUE(session.Finishing());
  EXPECT_FALSE(finished);
  // Every field is compared, so that a stray digit shows up wherever it lands.
  auto texts = [&session] {
    std::vector<std::string> all;
    for (int i = 1; i <= LastFieldIndex(session.Form().fields); ++i)
      all.push_back(session.Form().values(i, column::Text));
    return all;
  };
  const std::vector<std::string> before = texts();
  Type(session, "1");  // a digit the date field with the focus would take
  EXPECT_EQ(texts(), before) << "nothing typed is taken while it is saved";
  // The four draft entries plus the save and its completion: the digit just typed has queued no
  // further draft.
  EXPECT_EQ(waiting.size(), 6u);
  // A second ending while the first is under way begins no second save.
  session.Finish([](bool, const std::string&, int64_t) { ADD_FAILURE() << "a second save"; });
  // The order matters: the draft jobs set the draft's id, the save stores record 1, and only then
  // can the draft be deleted by that id.
  runAll();
  EXPECT_TRUE(finished);
  EXPECT_EQ(message, "Saved as record 1");
  EXPECT_TRUE(DraftsOf(session, db, "ann").empty()) << "the drafts written before the save, then deleted";
  FormSession again;
  ASSERT_TRUE(test::Open(again, settings, 1, error)) << error;
  EXPECT_EQ(Text(again, "CUSTOMER"), "Bolt");
  EXPECT_EQ(Text(again, "ORDERNO"), "       7");
}

TEST(FormSession, TheFirstLookIsTheWholeScreenThenOnlyWhatTypingChanged) {
  test::TempDir dir;
  FormSession session;
  std::string error;
  ASSERT_TRUE(test::Open(session, test::ExampleSettings("ORDER", ""), 0, error)) << error;
  session.Pump();
  IndexedFrame scratch;
  ScreenChanges changes;
  session.Remote().TakeChanges(session.Machine(), scratch, changes);
  ASSERT_EQ(changes.rowRuns.size(), 1u);
  // A single run from row 0 over 350 rows: nothing has been sent yet, so the whole picture counts
  // as changed.
  EXPECT_EQ(changes.rowRuns[0], std::make_pair(0, 350));
  Type(session, "A");
  session.Remote().TakeChanges(session.Machine(), scratch, changes);
  ASSERT_FALSE(changes.rowRuns.empty());
  // The changed rows may come as several runs, so their lengths are added up before they are
  // compared with the height of a text row.
  int rows = 0;
  for (auto [first, count] : changes.rowRuns) rows += count;
  EXPECT_GT(rows, 0);
  EXPECT_LE(rows, 32) << "one text row of the field";
  std::string message;
  int64_t saved = 0;
  Keys(session, {"Escape"});
  ASSERT_TRUE(test::Finish(session, message, saved));
  // Without a store, Finish closes the form at once and reports success with nothing saved.
  EXPECT_EQ(message, "This server keeps no records.");
}

TEST(FormSession, InputBeyondTheQueueIsRefused) {
  FormSession session;
  std::string error;
  ASSERT_TRUE(test::Open(session, test::ExampleSettings("ORDER", ""), 0, error)) << error;
  // Nothing is pumped in this loop, so the queue only fills. The limit of 10000 ends the test
  // should Push never refuse.
  size_t taken = 0;
  while (session.Push({.kind = RemoteInput::Kind::Move, .x = 1, .y = 1}) && taken < 10000) ++taken;
  EXPECT_EQ(taken, 256u);
  session.Pump();
  EXPECT_TRUE(session.Push({.kind = RemoteInput::Kind::Move, .x = 2, .y = 2}))
      << "room once the form caught up";
}

TEST(FormSession, AFormThatCannotOpenSaysWhy) {
  FormSession session;
  std::string error;
  SessionSettings settings = test::ExampleSettings("NOSUCH", "");
  // Loading the form's members fails first, so neither the picture nor the store is reached.
  EXPECT_FALSE(test::Open(session, settings, 0, error));
  EXPECT_NE(error.find("no form NOSUCH"), std::string::npos) << error;
}

}  // namespace
}  // namespace dvx
