/*
 * Runs the SQLite back end against real files in a temporary directory: the settings made on
 * opening, the refusal of a foreign file, and a save that runs out of space. The last one goes
 * through the record store, so it also covers how a database error reaches the caller of
 * SaveRecord.
 */
#include "records/sqlite_connection.h"

#include <gtest/gtest.h>

#include "calc/calc_test_support.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "device/temp_dir_test_support.h"
#include "records/record_store.h"

namespace dvx {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Returns the first column of each row, with "-" for NULL. A refused statement is reported as a
// test failure, but the test goes on.
std::vector<std::string> Column(SqlConnection& c, std::string_view sql) {
  std::vector<std::string> out;
  int64_t changes = 0;
  std::string message;
  EXPECT_TRUE(c.Execute(
      sql, {}, [&out](SqlRow row) { out.push_back(row[0].value_or("-")); }, changes, message))
      << message;
  return out;
}

TEST(Sqlite, OpensInWalModeWithSyncedCommits) {
  TempDir dir;
  std::string message;
  auto c = OpenSqlite(dir / "a.db", message);
  ASSERT_TRUE(c) << message;
  EXPECT_EQ(Column(*c, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_EQ(Column(*c, "PRAGMA synchronous"), std::vector<std::string>{"2"});  // FULL
}

TEST(Sqlite, FileThatIsNoDatabaseIsRefused) {
  TempDir dir;
  WriteBytes(dir / "notes.txt", std::string(4096, 'x'));
  std::string message;
  EXPECT_FALSE(OpenSqlite(dir / "notes.txt", message));
  EXPECT_EQ(message, "file is not a database");
  // Refusing the file must also leave its bytes as they were.
  EXPECT_EQ(ReadBytes(dir / "notes.txt"), std::vector<uint8_t>(4096, 'x'));
}

// A full disk (here: a file that may not grow) refuses the save that does
// not fit and keeps every record saved before it.
TEST(Sqlite, FullDiskRefusesTheSaveAndKeepsTheRest) {
  TempDir dir;
  test::TestForm form({{.kind = kind::Text, .width = 8, .dataLen = 8, .name = "NAME"},
                       {.kind = kind::Notes, .width = 40, .dataLen = 0, .name = "MEMO"}});
  RecordStore store;
  RecordForm bound;
  std::string message;
  ASSERT_EQ(OpenRecordStore(dir / "full.db", store, message), record_status::Done) << message;
  ASSERT_EQ(OpenRecordForm(store, "FULL", form.fields, bound, message), record_status::Done) << message;
  // The cap is set after the form's table exists, so only the saves can run into it. At 4096 bytes
  // a page, 12 pages hold 49152 bytes, while 100 memos of 1500 bytes would need 150000, so the
  // loop fails before its end.
  Column(*store.connection, "PRAGMA max_page_count = 12");
  int saved = 0;
  int16_t status = record_status::Done;
  for (int i = 0; i < 100 && status == record_status::Done; ++i) {
    PutLeft(form.Text(1), std::to_string(i));
    StoreFieldValue(1, form.values, form.fields);
    form.Text(2) = std::string(1500, static_cast<char>('a' + i % 26));
    RecordInfo info;
    status = SaveRecord(store, bound, form.values, form.fields, info, message);
    if (status == record_status::Done) ++saved;
  }
  EXPECT_EQ(status, record_status::Failed);
  EXPECT_EQ(message, "database or disk is full");
  EXPECT_GT(saved, 0);
  EXPECT_EQ(Column(*store.connection, "SELECT COUNT(*) FROM \"FULL\""),
            std::vector<std::string>{std::to_string(saved)});
  // Adding 0 makes SQLite compare numbers; as text "9" would sort after "10". The names count from
  // 0, so the highest must be one less than the number saved, which shows that the refused record
  // left no row.
  EXPECT_EQ(Column(*store.connection, "SELECT MAX(\"NAME\" + 0) FROM \"FULL\""),
            std::vector<std::string>{std::to_string(saved - 1)});
}

}  // namespace
}  // namespace dvx
