/*
 * Runs the record store against a real database and checks three things: what a form gets back,
 * what the table holds and what the message says. A test builds a form, types texts into it with
 * Enter, binds it to the table ORDER with Open, then saves, loads, lists or deletes through the
 * store's functions. Query reads the same table by plain SQL, so a mistake that saving and loading
 * share still shows. The RecordInfo filled by one call is handed to the next, and it decides
 * whether a save adds a record, changes one or is refused. The whole suite runs once on SQLite and
 * once on PostgreSQL.
 */
#include "records/record_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>

#include "calc/calc_test_support.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "device/temp_dir_test_support.h"
#include "records/record_session.h"
#include "records/store_backend_test_support.h"

namespace dvx {
namespace {

using test::FieldLayout;
using test::TempDir;
using test::TestForm;

using test::Backend;

// The order form of the tests: every kind of column, a notes field, a push
// button that stores nothing and an unnamed field.
TestForm OrderForm() {
  // Fields are numbered from 1 in this order, and the tests use those numbers: NAME is 1, WHEN 6,
  // PAID 8, MEMO 9, the button 10 and the unnamed field 11. A field put in between shifts the
  // numbers in every test that uses this form.
  TestForm form({
      {.kind = kind::Text, .width = 10, .dataLen = 10, .name = "NAME"},
      {.kind = kind::Integer, .width = 6, .dataLen = 2, .name = "QTY"},
      {.kind = kind::Long, .width = 10, .dataLen = 4, .name = "ORDERNO"},
      {.kind = kind::Currency, .width = 12, .dataLen = 8, .decimals = 2, .name = "PRICE"},
      {.kind = kind::Single, .width = 8, .dataLen = 4, .decimals = 2, .name = "RATE"},
      {.kind = kind::Date, .width = 10, .dataLen = 2, .name = "WHEN"},
      {.kind = kind::Calculated,
       .width = 12,
       .dataLen = 8,
       .decimals = 2,
       .bottom = kind::Double,
       .name = "TOTAL"},
      {.kind = kind::Box, .width = 1, .dataLen = 1, .minValue = -1, .name = "PAID"},
      {.kind = kind::Notes, .width = 30, .dataLen = 0, .name = "MEMO"},
      {.kind = kind::Button, .width = 1, .dataLen = 0, .name = "OK"},
      {.kind = kind::Text, .width = 4, .dataLen = 4, .name = ""},
  });
  return form;
}

// Types the texts into the fields and stores them as the editor does.
void Enter(TestForm& form, std::initializer_list<std::pair<int, std::string_view>> texts) {
  // Texts go in field by field, and fields not listed keep what they held, so a form can be filled
  // once and then changed in one field.
  for (const auto& [field, text] : texts) {
    std::string& t = form.Text(field);
    // Notes have no fixed width, so the text replaces the old one whole. Any other field keeps its
    // width: "old" in a field of 5 reads back as "old  ".
    if (form.fields[static_cast<size_t>(field)].Kind == kind::Notes) {
      t = std::string(text);
    } else {
      PutLeft(t, text);
    }
    // The typed value has to follow the text, because a field is kept in both forms; one test
    // reads the Long beside its text with StoredLong.
    StoreFieldValue(field, form.values, form.fields);
  }
}

// Adds the helpers that the tests share. The open store, its url and the message text come from
// the base class, and the tests count rows and columns exactly, so each must start with no ORDER
// table.
class StoreTest : public test::StoreBackendTest {
 protected:
  // Binds a form to a table, which also creates the table or adds columns to it. A failed ASSERT
  // in a helper ends only the helper, so the message is printed here, where the cause is known.
  void Open(RecordStore& store, RecordForm& bound, const TestForm& form, std::string_view name = "ORDER") {
    ASSERT_EQ(OpenRecordForm(store, name, form.fields, bound, message_), record_status::Done) << message_;
  }

  // Each row of a query as one text, the columns joined by "|" (NULL as "-").
  std::vector<std::string> Query(const std::string& sql, RecordStore* store = nullptr) {
    // Serves statements without rows too: a CREATE or UPDATE gives an empty list, and an SQL error
    // fails the test with the database's message. Without a store given, the fixture's own
    // connection is used.
    std::vector<std::string> rows;
    int64_t changes = 0;
    EXPECT_TRUE((store ? store : &store_)
                    ->connection->Execute(
                        sql, {},
                        [&rows](SqlRow row) {
                          std::string line;
                          for (const auto& cell : row) line += (line.empty() ? "" : "|") + cell.value_or("-");
                          rows.push_back(line);
                        },
                        changes, message_))
        << message_;
    return rows;
  }

  // PostgreSQL has a boolean type that prints as t or f, while SQLite keeps a truth value as the
  // number 1 or 0.
  std::string True() const { return GetParam() == Backend::Postgres ? "t" : "1"; }
};

TEST_P(StoreTest, SavedRecordLoadsBackWithItsTypedColumns) {
  TestForm form = OrderForm();
  // The name fills all 10 places and starts its second word with byte 0x82, which is é in the DOS
  // code page. Byte 0x14 parts the two lines of the notes.
  Enter(form, {{1, "Ann \x82toile"},
               {2, "12"},
               {3, "70001"},
               {4, "1234.5"},
               {5, "2.5"},
               {6, "01-05-2024"},
               {7, "14814.25"},
               {8, "X"},
               {9, "first\x14second"},
               {11, "zz"}});
  RecordForm bound;
  Open(store_, bound, form);
  RecordInfo info;
  ASSERT_EQ(SaveRecord(store_, bound, form.values, form.fields, info, message_), record_status::Done)
      << message_;
  EXPECT_GT(info.id, 0);
  // A record just added has not been changed since, so both times must be the same.
  EXPECT_EQ(info.created, info.changed);

  // The columns hold values for other programs, not the form's own bytes: é arrives as UTF-8, the
  // date typed as month-day-year becomes 2024-01-05, and 0x14 becomes a line feed.
  EXPECT_EQ(
      Query("SELECT \"NAME\", \"QTY\", \"ORDERNO\", \"PRICE\", \"RATE\", \"WHEN\", \"TOTAL\", \"PAID\", "
            "\"MEMO\" FROM \"ORDER\""),
      std::vector<std::string>{"Ann étoile|12|70001|1234.5|2.5|2024-01-05|14814.25|" + True() +
                               "|first\nsecond"});

  // Loading into a new form makes sure that nothing compared below is left over from typing.
  TestForm fresh = OrderForm();
  RecordInfo loaded;
  ASSERT_EQ(LoadRecord(store_, bound, info.id, fresh.values, fresh.fields, loaded, message_),
            record_status::Done)
      << message_;
  EXPECT_EQ(loaded.id, info.id);
  EXPECT_EQ(loaded.changed, info.changed);
  EXPECT_EQ(fresh.values(0, column::Text), form.values(0, column::Text));
  // The loop runs over all eleven fields, also those without a column of their own. The "zz" of
  // the unnamed field is not in the query above, yet it must come back.
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(fresh.Text(i), form.Text(i)) << "field " << i;
}

TEST_P(StoreTest, BlankValuesAreNull) {
  TestForm form = OrderForm();
  // The date is blank although it has characters in it: the dashes and the 19 belong to the empty
  // mask. The notes are not typed at all.
  Enter(form, {{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, "  -  -19  "}, {7, ""}, {8, " "}});
  RecordForm bound;
  Open(store_, bound, form);
  RecordInfo info;
  ASSERT_EQ(SaveRecord(store_, bound, form.values, form.fields, info, message_), record_status::Done)
      << message_;
  // A box has no blank state in the table: unticked is stored as false, while the other eight
  // columns are NULL.
  const std::string f = GetParam() == Backend::Postgres ? "f" : "0";
  EXPECT_EQ(
      Query("SELECT \"NAME\", \"QTY\", \"ORDERNO\", \"PRICE\", \"RATE\", \"WHEN\", \"TOTAL\", \"PAID\", "
            "\"MEMO\" FROM \"ORDER\""),
      std::vector<std::string>{"-|-|-|-|-|-|-|" + f + "|-"});
}

TEST_P(StoreTest, FieldsAddedToTheFormBecomeColumns) {
  // The first form knows only NAME, so the table starts without a column for AGE.
  TestForm small({{.kind = kind::Text, .width = 5, .dataLen = 5, .name = "NAME"}});
  Enter(small, {{1, "old"}});
  RecordForm bound;
  Open(store_, bound, small);
  RecordInfo first;
  ASSERT_EQ(SaveRecord(store_, bound, small.values, small.fields, first, message_), record_status::Done);

  TestForm grown({{.kind = kind::Text, .width = 5, .dataLen = 5, .name = "NAME"},
                  {.kind = kind::Integer, .width = 4, .dataLen = 2, .name = "AGE"}});
  Enter(grown, {{1, "new"}, {2, "42"}});
  RecordForm wider;
  // Opening with the wider form adds the AGE column. The row already there gets NULL in it, which
  // the query below shows as "-".
  Open(store_, wider, grown);
  RecordInfo second;
  ASSERT_EQ(SaveRecord(store_, wider, grown.values, grown.fields, second, message_), record_status::Done);
  EXPECT_EQ(Query("SELECT \"NAME\", \"AGE\" FROM \"ORDER\" ORDER BY \"record_id\""),
            (std::vector<std::string>{"old|-", "new|42"}));

  // The old record, shorter than the form now is, reads its blanks as blank.
  RecordInfo info;
  // The form still holds "new" and 42 from the last save. Loading must therefore write the blanks
  // of AGE over them, not just skip a value that the old record lacks.
  ASSERT_EQ(LoadRecord(store_, wider, first.id, grown.values, grown.fields, info, message_),
            record_status::Done);
  EXPECT_EQ(grown.Text(1), "old  ");
  EXPECT_EQ(grown.Text(2), "    ");
}

// A field put in before the others moves every byte after it: the old
// record is made again from its typed columns, not read at the wrong places.
TEST_P(StoreTest, RecordOfAnEarlierLayoutComesBackFromItsColumns) {
  TestForm before({{.kind = kind::Text, .width = 5, .dataLen = 5, .name = "NAME"},
                   {.kind = kind::Integer, .width = 4, .dataLen = 2, .name = "QTY"},
                   {.kind = kind::Date, .width = 10, .dataLen = 2, .name = "WHEN"},
                   {.kind = kind::Box, .width = 1, .dataLen = 1, .minValue = -1, .name = "PAID"},
                   {.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "MEMO"}});
  // The leap day and the ticked box are values that would be lost or altered if the dates or flags
  // were rebuilt wrongly from their columns.
  Enter(before, {{1, "old"}, {2, "42"}, {3, "02-29-2000"}, {4, "X"}, {5, "kept"}});
  RecordForm bound;
  Open(store_, bound, before);
  RecordInfo saved;
  ASSERT_EQ(SaveRecord(store_, bound, before.values, before.fields, saved, message_), record_status::Done);

  // CODE comes first and takes 4 bytes, and NAME grows from 5 to 8, so no later field starts where
  // it did when the record was saved.
  TestForm after({{.kind = kind::Long, .width = 6, .dataLen = 4, .name = "CODE"},
                  {.kind = kind::Text, .width = 8, .dataLen = 8, .name = "NAME"},
                  {.kind = kind::Integer, .width = 4, .dataLen = 2, .name = "QTY"},
                  {.kind = kind::Date, .width = 10, .dataLen = 2, .name = "WHEN"},
                  {.kind = kind::Box, .width = 1, .dataLen = 1, .minValue = -1, .name = "PAID"},
                  {.kind = kind::Notes, .width = 20, .dataLen = 0, .name = "MEMO"}});
  RecordForm redesigned;
  Open(store_, redesigned, after);
  RecordInfo info;
  ASSERT_EQ(LoadRecord(store_, redesigned, saved.id, after.values, after.fields, info, message_),
            record_status::Done)
      << message_;
  // CODE did not exist when the record was saved. Its text must be blank and its number the blank
  // mark for a Long, not 0, which would count as a typed value.
  EXPECT_EQ(after.Text(1), "      ");
  EXPECT_EQ(StoredLong(after.values, after.fields[1]), kBlankLong);
  // Values take the shape of the new form: the name is padded from 5 to 8 places and the number
  // stands to the right in its 4.
  EXPECT_EQ(after.Text(2), "old     ");
  EXPECT_EQ(after.Text(3), "  42");
  EXPECT_EQ(after.Text(4), "02-29-2000");
  EXPECT_EQ(after.Text(5), "X");
  EXPECT_EQ(after.Text(6), "kept");
}

TEST_P(StoreTest, ColumnOfAnotherTypeIsRefusedAndNothingWritten) {
  TestForm numbers({{.kind = kind::Integer, .width = 4, .dataLen = 2, .name = "QTY"}});
  RecordForm bound;
  Open(store_, bound, numbers);
  // Written in small letters, qty still means the column QTY, since names are compared without
  // regard to case. It wants TEXT where the table has a whole number, and that makes the clash.
  TestForm texts({{.kind = kind::Text, .width = 4, .dataLen = 4, .name = "qty"},
                  {.kind = kind::Text, .width = 4, .dataLen = 4, .name = "EXTRA"}});
  RecordForm refused;
  EXPECT_EQ(OpenRecordForm(store_, "ORDER", texts.fields, refused, message_), record_status::Mismatch);
  EXPECT_NE(message_.find("qty"), std::string::npos) << message_;
  EXPECT_NE(message_.find("TEXT"), std::string::npos) << message_;
  // The column of EXTRA was not added either.
  std::vector<SqlColumn> columns;
  ASSERT_TRUE(store_.connection->ReadColumns("ORDER", columns, message_));
  // Six fixed columns, two for the users and QTY make nine. A tenth would mean that EXTRA was
  // added before the clash was found.
  EXPECT_EQ(columns.size(), 9u);
}

TEST_P(StoreTest, TableOfSomethingElseIsRefused) {
  // One column with a familiar name is not enough: the table lacks the others that each table of
  // form records has.
  Query("CREATE TABLE \"ORDER\" (\"record_id\" INTEGER, \"what\" TEXT)");
  Query("INSERT INTO \"ORDER\" VALUES (1, 'theirs')");
  TestForm form = OrderForm();
  RecordForm bound;
  EXPECT_EQ(OpenRecordForm(store_, "ORDER", form.fields, bound, message_), record_status::Mismatch);
  EXPECT_NE(message_.find("not a table of form records"), std::string::npos) << message_;
  // The row of the other program must stand as it was, with no columns added to it.
  EXPECT_EQ(Query("SELECT * FROM \"ORDER\""), std::vector<std::string>{"1|theirs"});
}

TEST_P(StoreTest, LaterOfTwoConflictingSavesIsRefused) {
  TestForm form = OrderForm();
  Enter(form, {{1, "first"}});
  RecordForm bound;
  Open(store_, bound, form);
  RecordInfo original;
  ASSERT_EQ(SaveRecord(store_, bound, form.values, form.fields, original, message_), record_status::Done);

  // A second connection plays the other user. Both load the same record before either saves, so
  // both start from the same change time.
  RecordStore other;
  ASSERT_EQ(OpenRecordStore(url_, other, message_), record_status::Done) << message_;
  RecordForm otherBound;
  Open(other, otherBound, form);
  TestForm mine = OrderForm();
  TestForm theirs = OrderForm();
  RecordInfo myInfo;
  RecordInfo theirInfo;
  ASSERT_EQ(LoadRecord(store_, bound, original.id, mine.values, mine.fields, myInfo, message_),
            record_status::Done);
  ASSERT_EQ(LoadRecord(other, otherBound, original.id, theirs.values, theirs.fields, theirInfo, message_),
            record_status::Done);
  Enter(theirs, {{1, "theirs"}});
  // This save goes first and moves the record's change time on, which leaves myInfo out of date.
  ASSERT_EQ(SaveRecord(other, otherBound, theirs.values, theirs.fields, theirInfo, message_, "bob"),
            record_status::Done);
  Enter(mine, {{1, "mine"}});
  EXPECT_EQ(SaveRecord(store_, bound, mine.values, mine.fields, myInfo, message_, "ann"),
            record_status::Conflict);
  // The first 19 characters of the time are the date and the time to the second, as in 2026-07-04
  // 10:15:02. The fraction is not shown to the user.
  EXPECT_NE(message_.find("changed by bob at " + TimestampText(theirInfo.changed).substr(0, 19) +
                          " since it was opened"),
            std::string::npos)
      << message_;
  // The refused save must leave the other user's text in place.
  EXPECT_EQ(Query("SELECT \"NAME\" FROM \"ORDER\""), std::vector<std::string>{"theirs"});

  // Saving again after a fresh load is fine, and a saved record can be saved on.
  ASSERT_EQ(LoadRecord(store_, bound, original.id, mine.values, mine.fields, myInfo, message_),
            record_status::Done);
  Enter(mine, {{1, "mine"}});
  EXPECT_EQ(SaveRecord(store_, bound, mine.values, mine.fields, myInfo, message_), record_status::Done)
      << message_;
  // There is no load between these two saves. The second succeeds only if the first left the
  // record's new state in myInfo.
  Enter(mine, {{1, "mine again"}});
  EXPECT_EQ(SaveRecord(store_, bound, mine.values, mine.fields, myInfo, message_), record_status::Done)
      << message_;
  EXPECT_EQ(Query("SELECT \"NAME\" FROM \"ORDER\""), std::vector<std::string>{"mine again"});
}

TEST_P(StoreTest, RecordsKeepWhoCreatedAndChangedThem) {
  TestForm form = OrderForm();
  Enter(form, {{1, "first"}});
  RecordForm bound;
  Open(store_, bound, form);
  RecordInfo info;
  ASSERT_EQ(SaveRecord(store_, bound, form.values, form.fields, info, message_, "ann"), record_status::Done)
      << message_;
  EXPECT_EQ(info.createdBy, "ann");
  EXPECT_EQ(info.changedBy, "ann");
  Enter(form, {{1, "second"}});
  // The same info is passed again, so this changes the record instead of adding one: ann stays as
  // its creator and bob becomes the last to change it.
  ASSERT_EQ(SaveRecord(store_, bound, form.values, form.fields, info, message_, "bob"), record_status::Done)
      << message_;
  EXPECT_EQ(Query("SELECT \"created_by\", \"changed_by\" FROM \"ORDER\""),
            std::vector<std::string>{"ann|bob"});
  TestForm fresh = OrderForm();
  RecordInfo loaded;
  ASSERT_EQ(LoadRecord(store_, bound, info.id, fresh.values, fresh.fields, loaded, message_),
            record_status::Done);
  EXPECT_EQ(loaded.createdBy, "ann");
  EXPECT_EQ(loaded.changedBy, "bob");

  // Nobody named is NULL; an added record keeps the users it is given.
  RecordInfo anonymous;
  // An info with its default id is a new record, so this adds a second row though the form's
  // values were saved before.
  ASSERT_EQ(SaveRecord(store_, bound, form.values, form.fields, anonymous, message_), record_status::Done);
  RecordInfo imported;
  // AddRecord takes id, times and users as given, where SaveRecord sets them itself. That lets
  // records be brought in from elsewhere with their past intact.
  imported.id = 50;
  imported.created = 1;
  imported.changed = 2;
  imported.createdBy = "cy";
  imported.changedBy = "di";
  ASSERT_EQ(AddRecord(store_, bound, form.values, form.fields, imported, message_), record_status::Done)
      << message_;
  EXPECT_EQ(Query("SELECT \"record_id\", \"created_by\", \"changed_by\" FROM \"ORDER\" ORDER BY 1"),
            (std::vector<std::string>{std::to_string(info.id) + "|ann|bob",
                                      std::to_string(anonymous.id) + "|-|-", "50|cy|di"}));
}

// A conflict with a change that names nobody (written by another program)
// still says when.
TEST_P(StoreTest, ConflictWithAnUnnamedChangeSaysWhen) {
  TestForm form = OrderForm();
  RecordForm bound;
  Open(store_, bound, form);
  RecordInfo info;
  ASSERT_EQ(SaveRecord(store_, bound, form.values, form.fields, info, message_, "ann"), record_status::Done);
  // Changes the row behind the store's back, so the info from the save no longer agrees with it.
  // The half second is there to check that the message leaves it out.
  Query("UPDATE \"ORDER\" SET \"changed_by\" = NULL, \"changed_at\" = '2026-07-04 10:15:02.5'");
  EXPECT_EQ(SaveRecord(store_, bound, form.values, form.fields, info, message_, "ann"),
            record_status::Conflict);
  EXPECT_NE(message_.find("changed by someone else at 2026-07-04 10:15:02 since it was opened"),
            std::string::npos)
      << message_;
}

// A table made before records kept their users: read, it lists as it is;
// to write, the columns are added and its records save on.
TEST_P(StoreTest, TableWithoutUsersGetsTheirColumns) {
  // Type names differ between the databases, so the old table is written with the names that the
  // connection itself gives.
  auto type = [this](SqlType t) { return std::string(store_.connection->TypeName(t)); };
  Query("CREATE TABLE \"ORDER\" (\"record_id\" " + type(SqlType::Identity) + ", \"record_bytes\" " +
        type(SqlType::Blob) + ", \"other_texts\" " + type(SqlType::Blob) + ", \"record_layout\" TEXT, " +
        "\"created_at\" " + type(SqlType::Timestamp) + ", \"changed_at\" " + type(SqlType::Timestamp) +
        ", \"NAME\" TEXT)");
  // Only the id and NAME are filled. The saved bytes, the layout and both times stay NULL, so the
  // record has to be read from its column.
  Query("INSERT INTO \"ORDER\" (\"record_id\", \"NAME\") VALUES (1, 'old')");
  TestForm form({{.kind = kind::Text, .width = 5, .dataLen = 5, .name = "NAME"}});

  RecordStore reader;
  // Opened for reading only, the store must make do with the table as it stands, without the two
  // user columns.
  ASSERT_EQ(OpenRecordStore(url_, reader, message_, SqlAccess::Read), record_status::Done) << message_;
  RecordForm read;
  Open(reader, read, form);
  std::vector<std::string> listed;
  ASSERT_EQ(ListRecords(
                reader, read, form.fields, {},
                [&](const RecordInfo& info, const FormValues& values) {
                  listed.push_back(values(1, column::Text) + "|" + info.createdBy + "|" + info.changedBy);
                },
                message_),
            record_status::Done)
      << message_;
  // The name is padded to its 5 places, and the two users that the table cannot name are empty
  // texts.
  EXPECT_EQ(listed, std::vector<std::string>{"old  ||"});
  std::vector<SqlColumn> columns;
  ASSERT_TRUE(store_.connection->ReadColumns("ORDER", columns, message_));
  // Six fixed columns and NAME make seven.
  EXPECT_EQ(columns.size(), 7u) << "reading adds nothing";

  RecordForm bound;
  Open(store_, bound, form);
  ASSERT_TRUE(store_.connection->ReadColumns("ORDER", columns, message_));
  // Opening the form in a store that may write adds the two user columns, so seven become nine.
  EXPECT_EQ(columns.size(), 9u);
  RecordInfo info;
  ASSERT_EQ(LoadRecord(store_, bound, 1, form.values, form.fields, info, message_), record_status::Done)
      << message_;
  Enter(form, {{1, "new"}});
  ASSERT_EQ(SaveRecord(store_, bound, form.values, form.fields, info, message_, "ann"), record_status::Done)
      << message_;
  // Saving fills in who changed the record but not who created it, because that was never known.
  EXPECT_EQ(Query("SELECT \"NAME\", \"created_by\", \"changed_by\" FROM \"ORDER\""),
            std::vector<std::string>{"new|-|ann"});
}

TEST_P(StoreTest, ListsNewestFirstAndDeletes) {
  TestForm form = OrderForm();
  RecordForm bound;
  Open(store_, bound, form);
  std::vector<int64_t> ids;
  // The info is declared inside the loop so that each round adds a record. Declared outside, it
  // would carry the id along and the later names would change the first record.
  for (std::string_view name : {"one", "two", "three"}) {
    Enter(form, {{1, name}});
    RecordInfo info;
    ASSERT_EQ(SaveRecord(store_, bound, form.values, form.fields, info, message_), record_status::Done);
    ids.push_back(info.id);
  }
  ASSERT_EQ(DeleteRecord(store_, bound, ids[1], message_), record_status::Done) << message_;
  // A second delete finds no row and has to say so, not report success.
  EXPECT_EQ(DeleteRecord(store_, bound, ids[1], message_), record_status::NotFound);
  EXPECT_NE(message_.find("no record"), std::string::npos) << message_;

  std::vector<std::string> seen;
  ASSERT_EQ(ListRecords(
                store_, bound, form.fields, {},
                [&seen](const RecordInfo& info, const FormValues& values) {
                  seen.push_back(std::to_string(info.id) + " " + values(1, column::Text));
                },
                message_),
            record_status::Done);
  // The newest record comes first and the deleted one in the middle is gone. Each name is padded
  // to its 10 places.
  EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(ids[2]) + " three     ",
                                            std::to_string(ids[0]) + " one       "}));
  TestForm fresh = OrderForm();
  RecordInfo info;
  // A load that finds nothing must leave the form as it was, so its text is kept here to compare.
  const std::string before = fresh.values(0, column::Text);
  EXPECT_EQ(LoadRecord(store_, bound, ids[1], fresh.values, fresh.fields, info, message_),
            record_status::NotFound);
  EXPECT_EQ(fresh.values(0, column::Text), before);
}

TEST_P(StoreTest, NamesFromTheFileAreQuotedNotRun) {
  // These names try the edges: one holds a quote mark, one an SQL word after a semicolon, one is a
  // letter short of record_id, and the last differs from the first only in case.
  TestForm form({{.kind = kind::Text, .width = 4, .dataLen = 4, .name = "A\"B"},
                 {.kind = kind::Integer, .width = 4, .dataLen = 2, .name = "X;DROP"},
                 {.kind = kind::Integer, .width = 4, .dataLen = 2, .name = "record_i"},
                 {.kind = kind::Text, .width = 4, .dataLen = 4, .name = "a\"b"}});
  Enter(form, {{1, "q"}, {2, "7"}, {3, "8"}, {4, "dup"}});
  RecordForm bound;
  // Put into a statement unquoted, this name would end the table's name early and run a DROP of
  // its own.
  const std::string name = "T\"; DROP TABLE \"ORDER\"; --";
  Open(store_, bound, form, name);
  RecordInfo info;
  ASSERT_EQ(SaveRecord(store_, bound, form.values, form.fields, info, message_), record_status::Done)
      << message_;
  // Inside a quoted name a quote mark is written twice, so A"B reads "A""B" here. The table's name
  // follows the same rule.
  EXPECT_EQ(Query("SELECT \"A\"\"B\", \"X;DROP\", \"record_i\" FROM \"T\"\"; DROP TABLE \"\"ORDER\"\"; --\""),
            std::vector<std::string>{"q|7|8"});
  std::vector<SqlColumn> columns;
  ASSERT_TRUE(store_.connection->ReadColumns("T\"; DROP TABLE \"ORDER\"; --", columns, message_));
  EXPECT_EQ(columns.size(), 11u);  // the second A"B in another case has no column of its own
}

TEST_P(StoreTest, FailuresSayWhyAndChangeNothing) {
  RecordStore missing;
  const std::string nowhere =
      GetParam() == Backend::Postgres ? server_->urlOfNone() : dir_ / "no/such/dir.db";
  // The PostgreSQL address names no server or database to reach, and the SQLite path lies in a
  // directory that does not exist. Both must end in a status with a reason.
  EXPECT_EQ(OpenRecordStore(nowhere, missing, message_), record_status::Failed);
  EXPECT_FALSE(message_.empty());

  TestForm form = OrderForm();
  RecordForm bound;
  EXPECT_EQ(OpenRecordForm(store_, "", form.fields, bound, message_), record_status::BadName);
  // The longest name is 63, the usual limit of PostgreSQL, which would cut a longer one short.
  // SQLite is held to the same limit, so both accept the same names.
  EXPECT_EQ(OpenRecordForm(store_, std::string(64, 'L'), form.fields, bound, message_),
            record_status::BadName);
  EXPECT_EQ(OpenRecordForm(store_, std::string(63, 'L'), form.fields, bound, message_), record_status::Done)
      << message_;
  Open(store_, bound, form);
  TestForm fresh = OrderForm();
  RecordInfo info;
  EXPECT_EQ(LoadRecord(store_, bound, 99, fresh.values, fresh.fields, info, message_),
            record_status::NotFound);
  // With an id set, the save means a change to record 99. As there is none, it must fail, not add
  // a record under that id.
  info.id = 99;
  info.changed = 1;
  EXPECT_EQ(SaveRecord(store_, bound, fresh.values, fresh.fields, info, message_), record_status::NotFound);
  EXPECT_EQ(info.id, 99);
  EXPECT_TRUE(Query("SELECT * FROM \"ORDER\"").empty());
}

TEST_P(StoreTest, SessionSavesOnLeavingOnlyWhenTheFormChanged) {
  TestForm form = OrderForm();
  Enter(form, {{1, "session"}, {2, "3"}});
  RecordSession session;
  // Id 0 asks for a new record. The name is given as a form file, yet the record lands in the
  // table ORDER, as the queries and the second session below show.
  ASSERT_EQ(OpenRecordSession(url_, "ORDER.FRM", form.fields, 0, form.values, session, message_),
            record_status::Done)
      << message_;
  EditState state;
  // Starts at -1 so that the 0 checked next must have been written by the call.
  int64_t id = -1;
  ASSERT_EQ(LeaveRecordSession(session, state, form.values, form.fields, id, message_), record_status::Done);
  EXPECT_EQ(id, 0);
  state.FormChanged = -1;
  ASSERT_EQ(LeaveRecordSession(session, state, form.values, form.fields, id, message_), record_status::Done);
  EXPECT_GT(id, 0);
  // Without a user of its own the session saves as the system user.
  ASSERT_FALSE(SystemUserName().empty());
  EXPECT_EQ(session.record.changedBy, SystemUserName());
  session.user = "ann";
  // The state still says that the form has changed, so this saves again, to the same record: the
  // query below finds one row, created by the system user and changed by ann.
  ASSERT_EQ(LeaveRecordSession(session, state, form.values, form.fields, id, message_), record_status::Done);
  EXPECT_EQ(Query("SELECT \"created_by\", \"changed_by\" FROM \"ORDER\""),
            std::vector<std::string>{SystemUserName() + "|ann"});

  TestForm again = OrderForm();
  RecordSession reopened;
  ASSERT_EQ(OpenRecordSession(url_, "ORDER", again.fields, id, again.values, reopened, message_),
            record_status::Done)
      << message_;
  EXPECT_EQ(again.Text(1), form.Text(1));
  EXPECT_EQ(again.Text(2), form.Text(2));
  EXPECT_EQ(reopened.record.id, id);
}

// Two desks at once: different records all arrive; on the same record one
// save wins and the other is told.
TEST_P(StoreTest, TwoClientsAtOnce) {
  TestForm form = OrderForm();
  RecordForm bound;
  Open(store_, bound, form);
  constexpr int kEach = 40;
  // Each thread opens its own connection and keeps its own message, because the fixture's are not
  // to be shared between threads. A desk that cannot open just returns, and the count below comes
  // out short.
  auto desk = [this, &form](int desk, std::atomic<int>& saved) {
    RecordStore store;
    RecordForm mine;
    std::string message;
    if (OpenRecordStore(url_, store, message) != record_status::Done ||
        OpenRecordForm(store, "ORDER", form.fields, mine, message) != record_status::Done)
      return;
    TestForm local = OrderForm();
    for (int i = 0; i < kEach; ++i) {
      Enter(local, {{1, "desk" + std::to_string(desk)}, {2, std::to_string(i)}});
      RecordInfo info;
      if (SaveRecord(store, mine, local.values, local.fields, info, message) == record_status::Done) ++saved;
    }
  };
  std::atomic<int> saved = 0;
  // A thread copies its arguments, so the counter has to go in by std::ref to be the one that is
  // read afterwards.
  std::thread a(desk, 1, std::ref(saved));
  std::thread b(desk, 2, std::ref(saved));
  a.join();
  b.join();
  // Two desks with 40 records each must give 80 successful saves, and the table must hold just as
  // many rows.
  EXPECT_EQ(saved, 2 * kEach);
  EXPECT_EQ(Query("SELECT COUNT(*) FROM \"ORDER\""), std::vector<std::string>{std::to_string(2 * kEach)});

  // The same record, loaded by both, saved by both at once.
  Enter(form, {{1, "shared"}});
  RecordInfo shared;
  ASSERT_EQ(SaveRecord(store_, bound, form.values, form.fields, shared, message_), record_status::Done);
  std::atomic<int> done = 0;
  std::atomic<int> conflicts = 0;
  // Holds both threads until each has loaded the record. Without it one could save before the
  // other loads, and both saves would rightly succeed.
  std::latch bothLoaded(2);
  auto save = [&](std::string_view text) {
    RecordStore store;
    RecordForm mine;
    std::string message;
    TestForm local = OrderForm();
    RecordInfo info;
    const bool loaded =
        OpenRecordStore(url_, store, message) == record_status::Done &&
        OpenRecordForm(store, "ORDER", form.fields, mine, message) == record_status::Done &&
        LoadRecord(store, mine, shared.id, local.values, local.fields, info, message) == record_status::Done;
    // Comes before the test for a failed load on purpose: a thread that returned without arriving
    // would leave the other waiting forever.
    bothLoaded.arrive_and_wait();
    if (!loaded) return;
    Enter(local, {{1, text}});
    const int16_t status = SaveRecord(store, mine, local.values, local.fields, info, message);
    if (status == record_status::Done) ++done;
    if (status == record_status::Conflict) ++conflicts;
  };
  std::thread c(save, "left");
  std::thread d(save, "right");
  c.join();
  d.join();
  // The sum rules out any other ending, such as a failed save or a load that did not work. With
  // it, exactly one save done means exactly one conflict.
  EXPECT_EQ(done + conflicts, 2);
  EXPECT_EQ(done, 1);
}

// BackendName gives each run a readable name, so a failure tells which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         test::BackendName);

}  // namespace
}  // namespace dvx
