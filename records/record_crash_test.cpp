// A writer killed at random points: every record it was saving is found
// afterwards either as it was or as it was being saved, never mixed, in the
// record string and the typed columns alike.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "calc/calc_test_support.h"
#include "calc/stored_forms.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "device/temp_dir_test_support.h"
#include "records/record_store.h"

namespace dvx {
namespace {

using test::TempDir;
using test::TestForm;

constexpr int kRecords = 4;
constexpr int kRounds = 12;

// The four fields cover the ways a record is kept: the first three in the record string, the notes
// in the packed texts, and each in a typed column too.
TestForm CounterForm() {
  return TestForm({{.kind = kind::Text, .width = 12, .dataLen = 12, .name = "LABEL"},
                   {.kind = kind::Long, .width = 10, .dataLen = 4, .name = "COUNT"},
                   {.kind = kind::Double, .width = 14, .dataLen = 8, .decimals = 1, .name = "HALF"},
                   {.kind = kind::Notes, .width = 40, .dataLen = 0, .name = "MEMO"}});
}

// Every field of the record says n.
void Fill(TestForm& form, int n) {
  PutLeft(form.Text(1), "n" + std::to_string(n));
  PutLeft(form.Text(2), std::to_string(n));
  PutLeft(form.Text(3), std::to_string(n) + ".5");
  // The length runs from 200 to 499 and the letter changes with n, so that a text from another
  // save shows: 7 gives 207 times "h", 301 gives 201 times "p".
  form.Text(4) = std::string(static_cast<size_t>(200 + n % 300), static_cast<char>('a' + n % 26));
  // The record string is built from the displayed texts here; field 4 is left out because notes
  // are not in it.
  for (int i = 1; i <= 3; ++i) StoreFieldValue(i, form.values, form.fields);
}

// Saves record ids[n % kRecords] as n, for n = 1, 2, ..., and writes a byte
// to `saved` once each save is committed.
[[noreturn]] void WriteForever(const std::string& url, const std::vector<int64_t>& ids, int saved) {
  RecordStore store;
  RecordForm bound;
  std::string message;
  TestForm form = CounterForm();
  if (OpenRecordStore(url, store, message) != record_status::Done ||
      OpenRecordForm(store, "COUNTER", form.fields, bound, message) != record_status::Done)
    _exit(2);
  for (int n = 1;; ++n) {
    RecordInfo info;
    const int64_t id = ids[static_cast<size_t>(n % kRecords)];
    if (LoadRecord(store, bound, id, form.values, form.fields, info, message) != record_status::Done)
      _exit(3);
    Fill(form, n);
    if (SaveRecord(store, bound, form.values, form.fields, info, message) != record_status::Done) _exit(4);
    if (::write(saved, "s", 1) != 1) _exit(5);
  }
}

TEST(RecordCrash, KilledWriterLeavesEachRecordOldOrNew) {
  TempDir dir;
  const std::string url = dir / "crash.db";
  std::vector<int64_t> ids;
  {
    RecordStore store;
    RecordForm bound;
    std::string message;
    TestForm form = CounterForm();
    ASSERT_EQ(OpenRecordStore(url, store, message), record_status::Done) << message;
    ASSERT_EQ(OpenRecordForm(store, "COUNTER", form.fields, bound, message), record_status::Done) << message;
    Fill(form, 0);
    for (int i = 0; i < kRecords; ++i) {
      RecordInfo info;
      ASSERT_EQ(SaveRecord(store, bound, form.values, form.fields, info, message), record_status::Done);
      ids.push_back(info.id);
    }
  }
  std::mt19937 random(12345);
  int64_t highest = 0;
  for (int round = 0; round < kRounds; ++round) {
    int saved[2];
    ASSERT_EQ(::pipe(saved), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(saved[0]);
      WriteForever(url, ids, saved[1]);
    }
    ::close(saved[1]);
    // However slow the machine, the kill comes after a chosen number of
    // saves, wherever the writer then is in the next one.
    const int saves = std::uniform_int_distribution<int>(1, 3 * kRecords)(random);
    for (int i = 0; i < saves; ++i) {
      char byte = 0;
      ASSERT_EQ(::read(saved[0], &byte, 1), 1) << "the writer stopped after " << i << " saves";
    }
    ::kill(writer, SIGKILL);
    ::close(saved[0]);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    RecordStore store;
    RecordForm bound;
    std::string message;
    TestForm form = CounterForm();
    ASSERT_EQ(OpenRecordStore(url, store, message), record_status::Done) << message;
    ASSERT_EQ(OpenRecordForm(store, "COUNTER", form.fields, bound, message), record_status::Done) << message;
    for (size_t r = 0; r < ids.size(); ++r) {
      const int64_t id = ids[r];
      RecordInfo info;
      ASSERT_EQ(LoadRecord(store, bound, id, form.values, form.fields, info, message), record_status::Done);
      const int32_t n = StoredLong(form.values, form.fields[2]);
      highest = std::max<int64_t>(highest, n);
      // The last save it reported committed is kept, or a later one of the round.
      if (r == static_cast<size_t>(saves % kRecords)) {
        EXPECT_GE(n, saves) << "record " << id << " lost a commit";
      }
      TestForm expected = CounterForm();
      Fill(expected, n);
      EXPECT_EQ(form.values(0, column::Text), expected.values(0, column::Text)) << "record " << id;
      EXPECT_EQ(form.Text(4), expected.Text(4)) << "record " << id;
      std::string columns;
      const SqlValue key = SqlValue::Int(id);
      int64_t changes = 0;
      ASSERT_TRUE(store.connection->Execute(
          "SELECT \"LABEL\", \"COUNT\", \"HALF\", length(\"MEMO\") FROM \"COUNTER\" WHERE \"record_id\" = ?1",
          {&key, 1},
          [&columns](SqlRow row) {
            for (const auto& cell : row) columns += cell.value_or("-") + "|";
          },
          changes, message));
      EXPECT_EQ(columns, "n" + std::to_string(n) + "|" + std::to_string(n) + "|" + std::to_string(n) + ".5|" +
                             std::to_string(expected.Text(4).size()) + "|")
          << "record " << id;
    }
  }
  // The writer got somewhere, so the kills fell in the middle of its work.
  EXPECT_GT(highest, kRecords);
}

}  // namespace
}  // namespace dvx
