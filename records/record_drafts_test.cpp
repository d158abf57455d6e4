/*
 * Runs the draft functions against a real store, once for each backend, with a small form of a
 * text, a number and notes. The fixture binds that form as ORDER, and its helpers write and list
 * drafts while checking that each call reports Done. The tests follow one draft through its life,
 * check that user and form keep drafts apart, and check that a changed layout is refused with the
 * values untouched.
 */
#include "records/record_drafts.h"

#include <gtest/gtest.h>

#include <memory>

#include "calc/calc_test_support.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "device/temp_dir_test_support.h"
#include "records/store_backend_test_support.h"

namespace dvx {
namespace {

using test::TestForm;

using test::Backend;

// The notes field has dataLen 0, so its text is not part of the record string and a draft must
// bring it back through the packed texts.
TestForm SmallForm() {
  return TestForm({
      {.kind = kind::Text, .width = 10, .dataLen = 10, .name = "NAME"},
      {.kind = kind::Integer, .width = 6, .dataLen = 2, .name = "QTY"},
      {.kind = kind::Notes, .width = 30, .dataLen = 0, .name = "MEMO"},
  });
}

// Notes take the length of what is entered, so their text is replaced; the other fields have a
// fixed width and are filled from the left. StoreFieldValue then carries the text into the stored
// values, which the draft is written from.
void Enter(TestForm& form, int field, std::string_view text) {
  if (form.fields[static_cast<size_t>(field)].Kind == kind::Notes) {
    form.Text(field) = std::string(text);
  } else {
    PutLeft(form.Text(field), text);
  }
  StoreFieldValue(field, form.values, form.fields);
}

class DraftTest : public test::StoreBackendTest {
 protected:
  void SetUp() override {
    StoreBackendTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it is asked
    // for here before the store is used.
    if (IsSkipped() || HasFatalFailure()) return;
    Bind(order_, "ORDER", form_);
  }

  // Returns nothing because ASSERT_EQ needs a void function; the bound form comes back through
  // `bound`.
  void Bind(RecordForm& bound, std::string_view name, const TestForm& form) {
    ASSERT_EQ(OpenRecordForm(store_, name, form.fields, bound, message_), record_status::Done) << message_;
  }

  std::vector<RecordDraft> List(const RecordForm& bound, std::string_view user) {
    std::vector<RecordDraft> drafts;
    EXPECT_EQ(ListDrafts(store_, bound, user, drafts, message_), record_status::Done) << message_;
    return drafts;
  }

  // With `id` 0 a new draft is added; otherwise that one is written over. The returned draft has
  // the id and time WriteDraft gave it.
  RecordDraft Write(const RecordForm& bound, std::string_view user, const TestForm& form, int64_t id = 0,
                    int64_t record = 0) {
    RecordDraft draft{.id = id, .record = record};
    EXPECT_EQ(WriteDraft(store_, bound, user, form.values, form.fields, draft, message_), record_status::Done)
        << message_;
    return draft;
  }

  TestForm form_ = SmallForm();
  RecordForm order_;
};

TEST_P(DraftTest, WrittenOverListedLoadedAndDeleted) {
  // Binding the form made the ORDER table but not the one for drafts, so this covers listing
  // before the first write.
  EXPECT_TRUE(List(order_, "ann").empty()) << "no table yet is no drafts";
  Enter(form_, 1, "Acme");
  RecordDraft first = Write(order_, "ann", form_, 0, 7);
  ASSERT_GT(first.id, 0);
  Enter(form_, 2, "12");
  // The control byte inside the notes must come back unchanged, as the comparison of all three
  // texts below checks.
  Enter(form_, 3, "one\x14two");
  const RecordDraft again = Write(order_, "ann", form_, first.id, 7);
  EXPECT_EQ(again.id, first.id) << "a session's draft is written over, not added to";

  const std::vector<RecordDraft> drafts = List(order_, "ann");
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0].id, first.id);
  EXPECT_EQ(drafts[0].record, 7);
  // The time given to the writer equals the one read back from the row, so storing it as a
  // timestamp loses no microseconds.
  EXPECT_EQ(drafts[0].written, again.written);

  TestForm fresh = SmallForm();
  RecordDraft loaded;
  ASSERT_EQ(LoadDraft(store_, order_, "ann", first.id, fresh.values, fresh.fields, loaded, message_),
            record_status::Done)
      << message_;
  EXPECT_EQ(loaded.record, 7);
  EXPECT_EQ(fresh.values(0, column::Text), form_.values(0, column::Text));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(fresh.Text(i), form_.Text(i)) << "field " << i;

  ASSERT_EQ(DeleteDraft(store_, first.id, message_), record_status::Done) << message_;
  EXPECT_TRUE(List(order_, "ann").empty());
  EXPECT_EQ(DeleteDraft(store_, first.id, message_), record_status::Done) << "gone already";
  // The update finds no row for the deleted id, so WriteDraft inserts one and the database gives
  // it another id.
  const RecordDraft gone = Write(order_, "ann", form_, first.id);
  EXPECT_NE(gone.id, first.id) << "a draft deleted meanwhile is written as a new one";
}

TEST_P(DraftTest, EachUserSeesOnlyTheirOwnOnTheForm) {
  RecordForm invoice;
  Bind(invoice, "INVOICE", form_);
  Enter(form_, 1, "Acme");
  const RecordDraft ann = Write(order_, "ann", form_);
  const RecordDraft bob = Write(order_, "bob", form_);
  const RecordDraft annInvoice = Write(invoice, "ann", form_);
  // Written after the first ORDER draft, so it must be listed before it; were both times equal,
  // the higher id would decide.
  const RecordDraft annLater = Write(order_, "ann", form_);

  std::vector<RecordDraft> drafts = List(order_, "ann");
  ASSERT_EQ(drafts.size(), 2u);
  EXPECT_EQ(drafts[0].id, annLater.id) << "newest first";
  EXPECT_EQ(drafts[1].id, ann.id);
  ASSERT_EQ(List(order_, "bob").size(), 1u);
  EXPECT_TRUE(List(order_, "").empty());
  ASSERT_EQ(List(invoice, "ann").size(), 1u);

  // Another's draft, or one of another form, is not there for this user.
  struct Case {
    // The first case has the wrong user, the next two the right user but the wrong form, and the
    // last an id that none of these drafts is expected to have.
    const RecordForm* form;
    std::string_view user;
    int64_t id;
  } cases[] = {{&order_, "ann", bob.id},
               {&order_, "ann", annInvoice.id},
               {&invoice, "bob", bob.id},
               {&order_, "ann", 999}};
  for (const Case& c : cases) {
    TestForm fresh = SmallForm();
    const std::string before = fresh.values(0, column::Text);
    RecordDraft loaded;
    EXPECT_EQ(LoadDraft(store_, *c.form, c.user, c.id, fresh.values, fresh.fields, loaded, message_),
              record_status::NotFound)
        << c.user << " " << c.id;
    // For the last case the message reads "there is no draft 999 of ORDER by ann", which contains
    // the text looked for.
    EXPECT_NE(message_.find("no draft " + std::to_string(c.id)), std::string::npos) << message_;
    EXPECT_EQ(fresh.values(0, column::Text), before);
  }
}

TEST_P(DraftTest, DraftOfAnEarlierLayoutIsRefused) {
  Enter(form_, 1, "Acme");
  const RecordDraft draft = Write(order_, "ann", form_);
  // The same three fields with CODE added at the end: a change that a saved record can survive,
  // but a draft does not.
  TestForm wider({
      {.kind = kind::Text, .width = 10, .dataLen = 10, .name = "NAME"},
      {.kind = kind::Integer, .width = 6, .dataLen = 2, .name = "QTY"},
      {.kind = kind::Notes, .width = 30, .dataLen = 0, .name = "MEMO"},
      {.kind = kind::Text, .width = 4, .dataLen = 4, .name = "CODE"},
  });
  RecordForm redesigned;
  Bind(redesigned, "ORDER", wider);
  RecordDraft loaded;
  const std::string before = wider.values(0, column::Text);
  EXPECT_EQ(LoadDraft(store_, redesigned, "ann", draft.id, wider.values, wider.fields, loaded, message_),
            record_status::Mismatch);
  EXPECT_NE(message_.find("before the form was changed"), std::string::npos) << message_;
  // The layout check comes before the first assignment to the values, so the refused load must
  // leave the record string alone.
  EXPECT_EQ(wider.values(0, column::Text), before);
}

// Every TEST_P above runs once with SQLite and once with PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Backends, DraftTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         test::BackendName);

}  // namespace
}  // namespace dvx
