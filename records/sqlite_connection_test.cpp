/*
 * Runs the SQLite back end against real files in a scratch folder: its journal settings, its
 * refusal of files that are no database or are damaged, reading that leaves the bytes alone, and a
 * save that finds no room. Tests that compare or alter a file's bytes close the connection first,
 * so that the file on disk is complete.
 */
#include "records/sqlite_connection.h"

#include <gtest/gtest.h>

#include <filesystem>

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

// Returns the first column of each row, NULL as "-". It also runs statements that give no rows.
// EXPECT is used because ASSERT cannot stand in a function that returns a value.
std::vector<std::string> Column(SqlConnection& c, std::string_view sql) {
  std::vector<std::string> out;
  int64_t changes = 0;
  std::string message;
  EXPECT_TRUE(c.Execute(
      sql, {}, [&out](SqlRow row) { out.push_back(row[0].value_or("-")); }, changes, message))
      << message;
  return out;
}

TEST(Sqlite, WritesInWalModeWithSyncedCommits) {
  TempDir dir;
  std::string message;
  auto c = OpenSqlite(dir / "a.db", SqlAccess::Write, message);
  ASSERT_TRUE(c) << message;
  ASSERT_TRUE(c->PrepareToWrite(message)) << message;
  // The journal mode is stored in the file, but synchronous belongs to the connection, so both are
  // asked of the one that was prepared.
  EXPECT_EQ(Column(*c, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_EQ(Column(*c, "PRAGMA synchronous"), std::vector<std::string>{"2"});  // FULL
}

TEST(Sqlite, FileThatIsNoDatabaseIsRefusedByName) {
  TempDir dir;
  WriteBytes(dir / "notes.txt", std::string(4096, 'x'));
  std::string message;
  for (SqlAccess access : {SqlAccess::Read, SqlAccess::Write}) {
    EXPECT_FALSE(OpenSqlite(dir / "notes.txt", access, message));
    EXPECT_EQ(message, dir / "notes.txt" + ": file is not a database");
  }
  // The attempt to open for writing must not have turned the text into a database either.
  EXPECT_EQ(ReadBytes(dir / "notes.txt"), std::vector<uint8_t>(4096, 'x'));
}

// Reading makes no file and changes none: a missing one is refused, a
// database in another journal mode keeps it and every byte.
TEST(Sqlite, ReadingChangesNothing) {
  TempDir dir;
  std::string message;
  EXPECT_FALSE(OpenSqlite(dir / "none.db", SqlAccess::Read, message));
  EXPECT_EQ(message, dir / "none.db" + ": no such file");
  EXPECT_FALSE(std::filesystem::exists(dir / "none.db"));
  {
    // PrepareToWrite is not called, so the file stays in SQLite's default "delete" mode. The block
    // closes it before its bytes are taken.
    auto plain = OpenSqlite(dir / "plain.db", SqlAccess::Write, message);
    ASSERT_TRUE(plain) << message;
    Column(*plain, "CREATE TABLE t (a)");
  }
  const std::vector<uint8_t> before = ReadBytes(dir / "plain.db");
  auto c = OpenSqlite(dir / "plain.db", SqlAccess::Read, message);
  ASSERT_TRUE(c) << message;
  EXPECT_EQ(Column(*c, "PRAGMA journal_mode"), std::vector<std::string>{"delete"});
  int64_t changes = 0;
  // The table exists, so it is the read-only open that refuses the row.
  EXPECT_FALSE(c->Execute("INSERT INTO t VALUES (1)", {}, {}, changes, message));
  c.reset();
  EXPECT_EQ(ReadBytes(dir / "plain.db"), before);
}

// A file whose pages were damaged takes no more records.
TEST(Sqlite, DamagedFileIsRefusedForWriting) {
  TempDir dir;
  std::string message;
  {
    auto c = OpenSqlite(dir / "d.db", SqlAccess::Write, message);
    ASSERT_TRUE(c) << message;
    Column(*c, "CREATE TABLE t (a TEXT)");
    Column(*c, "CREATE INDEX ta ON t (a)");
    // 2000 rows of 100 digits are about 200 KB before the index, far more than the eight pages
    // asked for below.
    Column(*c,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
           "INSERT INTO t SELECT printf('%0100d', i) FROM n");
  }
  std::vector<uint8_t> bytes = ReadBytes(dir / "d.db");
  ASSERT_GT(bytes.size(), 4096u * 8);
  // With pages of 4096 bytes this overwrites the first half of the fourth page. The first page,
  // with the file header, stays whole.
  for (size_t at = 4096 * 3; at < 4096 * 3 + 2048; ++at) bytes[at] = static_cast<uint8_t>(at * 7919 >> 3);
  WriteBytes(dir / "d.db", std::string(bytes.begin(), bytes.end()));
  auto c = OpenSqlite(dir / "d.db", SqlAccess::Write, message);
  // Opening still succeeds, since it reads only the schema; the quick_check in PrepareToWrite is
  // what walks the other pages.
  ASSERT_TRUE(c) << message;
  EXPECT_FALSE(c->PrepareToWrite(message));
  EXPECT_TRUE(message.starts_with(dir / "d.db" + " is damaged (")) << message;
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
  // The limit holds for this connection only, so it is set on the store's own.
  Column(*store.connection, "PRAGMA max_page_count = 12");
  int saved = 0;
  int16_t status = record_status::Done;
  // Twelve pages of 4096 bytes are 49152 bytes, while 100 memos of 1500 are 150000, so a save is
  // refused before the loop runs out.
  for (int i = 0; i < 100 && status == record_status::Done; ++i) {
    PutLeft(form.Text(1), std::to_string(i));
    StoreFieldValue(1, form.values, form.fields);
    form.Text(2) = std::string(1500, static_cast<char>('a' + i % 26));
    RecordInfo info;
    status = SaveRecord(store, bound, form.values, form.fields, info, message);
    if (status == record_status::Done) ++saved;
  }
  EXPECT_EQ(status, record_status::Failed);
  EXPECT_EQ(message, dir / "full.db" + ": database or disk is full");
  EXPECT_GT(saved, 0);
  EXPECT_EQ(Column(*store.connection, "SELECT COUNT(*) FROM \"FULL\""),
            std::vector<std::string>{std::to_string(saved)});
  // NAME is text, where "9" sorts after "10"; adding 0 compares numbers. Names run from 0, so this
  // and the count together show that no earlier record was lost.
  EXPECT_EQ(Column(*store.connection, "SELECT MAX(\"NAME\" + 0) FROM \"FULL\""),
            std::vector<std::string>{std::to_string(saved - 1)});
}

}  // namespace
}  // namespace dvx
