// The record store's speed.
// - save_vs_fsync: saving one record to SQLite (a transaction, synced)
//   against writing the record's bytes to a file and fsync; ratio is the
//   median save over the median write, both timed in turns in this run,
//   once the store's log has wrapped (a store in use).
// - list/N: listing N records shaped like the order example, each loaded
//   and formatted as dvk records does; per_record_us shows the growth.
// - postgres_8_clients: records saved per second by 8 clients at once on a
//   local server of the benchmark's own that syncs its commits, against
//   pgbench -c 8 -j 8 running one INSERT of the same row per transaction
//   on the same server, in turns.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <latch>
#include <thread>

#include "calc/calc_test_support.h"
#include "calc/text_helpers.h"
#include "calc/values.h"
#include "device/temp_dir_test_support.h"
#include "records/postgres_server_test_support.h"
#include "records/record_store.h"

namespace dvx {
namespace {

using test::TempDir;
using test::TestForm;

// The order example's fields: customer, number, date, paid, three lines of
// item, quantity, price and amount, subtotal, discount and total.
TestForm OrderForm() {
  auto text = [](const char* name) { return test::FieldLayout{.width = 30, .dataLen = 30, .name = name}; };
  auto quantity = [](const char* name) {
    return test::FieldLayout{.kind = kind::Integer, .width = 5, .dataLen = 2, .name = name};
  };
  auto price = [](const char* name) {
    return test::FieldLayout{.kind = kind::Currency, .width = 12, .dataLen = 8, .decimals = 2, .name = name};
  };
  auto amount = [](const char* name) {
    return test::FieldLayout{.kind = kind::Calculated,
                             .width = 12,
                             .dataLen = 8,
                             .decimals = 2,
                             .bottom = kind::Currency,
                             .name = name};
  };
  return TestForm({text("CUSTOMER"),
                   {.kind = kind::Long, .width = 8, .dataLen = 4, .name = "ORDERNO"},
                   {.kind = kind::Date, .width = 10, .dataLen = 2, .name = "ORDERED"},
                   {.kind = kind::TwoState, .width = 1, .dataLen = 1, .name = "PAID"},
                   text("ITEM1"),
                   quantity("QTY1"),
                   price("PRICE1"),
                   amount("AMOUNT1"),
                   text("ITEM2"),
                   quantity("QTY2"),
                   price("PRICE2"),
                   amount("AMOUNT2"),
                   text("ITEM3"),
                   quantity("QTY3"),
                   price("PRICE3"),
                   amount("AMOUNT3"),
                   amount("SUBTOTAL"),
                   amount("DISCOUNT"),
                   amount("TOTAL")});
}

void FillOrder(TestForm& form, int n) {
  auto set = [&form](int field, const std::string& text) {
    PutLeft(form.Text(field), text);
    StoreFieldValue(field, form.values, form.fields);
  };
  set(1, "Customer " + std::to_string(n));
  set(2, std::to_string(n));
  set(3, "03-14-2026");
  set(4, "Y");
  for (int line = 0; line < 3; ++line) {
    set(5 + line * 4, "Item " + std::to_string(line));
    set(6 + line * 4, std::to_string(1 + line));
    set(7 + line * 4, "12.50");
    set(8 + line * 4, std::to_string(12.5 * (1 + line)));
  }
  set(17, "75");
  set(18, "0");
  set(19, "75");
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SaveAgainstFsync(benchmark::State& state) {
  TempDir dir;
  TestForm form = OrderForm();
  FillOrder(form, 1);
  RecordStore store;
  RecordForm bound;
  std::string message;
  if (OpenRecordStore(dir / "orders.db", store, message) != record_status::Done ||
      OpenRecordForm(store, "ORDER", form.fields, bound, message) != record_status::Done)
    return state.SkipWithError(message.c_str());
  // Steady state: SQLite's log has filled and wrapped once, as in a store
  // used for a while; until then every commit also grows the file.
  for (int i = 0; i < 1500; ++i) {
    RecordInfo info;
    if (SaveRecord(store, bound, form.values, form.fields, info, message) != record_status::Done)
      return state.SkipWithError(message.c_str());
  }
  const int file = ::open((dir / "record.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string& bytes = form.values(0, column::Text);
  std::vector<double> saves, writes;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    RecordInfo info;
    if (SaveRecord(store, bound, form.values, form.fields, info, message) != record_status::Done)
      return state.SkipWithError(message.c_str());
    saves.push_back(Seconds(start));
    start = std::chrono::steady_clock::now();
    if (::pwrite(file, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(file) != 0)
      return state.SkipWithError("cannot write the file");
    writes.push_back(Seconds(start));
  }
  ::close(file);
  state.counters["save_us"] = Median(saves) * 1e6;
  state.counters["fsync_us"] = Median(writes) * 1e6;
  state.counters["ratio"] = Median(saves) / Median(writes);
}
BENCHMARK(SaveAgainstFsync)->Name("save_vs_fsync")->Iterations(300)->UseRealTime();

void ListOrders(benchmark::State& state) {
  TempDir dir;
  TestForm form = OrderForm();
  RecordStore store;
  RecordForm bound;
  std::string message;
  if (OpenRecordStore(dir / "orders.db", store, message) != record_status::Done ||
      OpenRecordForm(store, "ORDER", form.fields, bound, message) != record_status::Done)
    return state.SkipWithError(message.c_str());
  // Filling the table is not what is measured: unsynced, it takes seconds.
  int64_t changes = 0;
  store.connection->Execute("PRAGMA synchronous=OFF", {}, {}, changes, message);
  for (int n = 0; n < state.range(0); ++n) {
    FillOrder(form, n);
    RecordInfo info;
    if (SaveRecord(store, bound, form.values, form.fields, info, message) != record_status::Done)
      return state.SkipWithError(message.c_str());
  }
  int64_t seen = 0;
  std::vector<double> times;
  for (auto _ : state) {
    seen = 0;
    const auto start = std::chrono::steady_clock::now();
    ListRecords(
        store, bound, form.fields, {}, [&seen](const RecordInfo&, const FormValues&) { ++seen; }, message);
    times.push_back(Seconds(start));
  }
  if (seen != state.range(0)) state.SkipWithError("not every record was listed");
  state.counters["per_record_us"] = Median(times) / static_cast<double>(state.range(0)) * 1e6;
}
BENCHMARK(ListOrders)->Name("list")->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a shell command prints.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// The row the store saved, as one INSERT of literal values for pgbench:
// pg_dump writes it; the id is left to the table.
std::string InsertOfSavedRow(const std::string& bin, const std::string& url) {
  const std::string out =
      Output(bin + "/pg_dump --data-only --column-inserts --table='\"ORDER\"' '" + url + "'");
  const size_t insert = out.find("INSERT INTO ");
  if (insert == std::string::npos) return "";
  std::string line = out.substr(insert, out.find('\n', insert) - insert);
  const size_t id = line.find("(record_id, ");
  const size_t values = line.find(" VALUES (");
  if (id == std::string::npos || values == std::string::npos) return "";
  line.erase(values + 9, line.find(", ", values + 9) + 2 - (values + 9));  // the id's value
  line.erase(id + 1, 11);                                                  // "record_id, "
  return line;
}

// pgbench's transactions per second for `script` run by 8 clients on 8
// threads, `each` transactions a client; 0 when it could not run.
double PgbenchRate(const std::string& bin, const std::string& url, const std::string& script, int each) {
  const std::string out = Output(bin + "/pgbench -n -c 8 -j 8 -t " + std::to_string(each) + " -f " + script +
                                 " '" + url + "' 2>/dev/null");
  const size_t tps = out.find("tps = ");
  return tps == std::string::npos ? 0 : std::strtod(out.c_str() + tps + 6, nullptr);
}

// 8 clients save at once, each over its own connection made beforehand;
// then pgbench runs as many INSERTs of the same row on the same server.
// ratio is the store's records per second over pgbench's transactions per
// second, the two measured in turns in this run.
void PostgresEightClients(benchmark::State& state) {
  test::PostgresServer server(true);
  if (!server.failure().empty()) return state.SkipWithError(server.failure().c_str());
  TestForm form = OrderForm();
  {
    RecordStore store;
    RecordForm bound;
    std::string message;
    FillOrder(form, 1);
    RecordInfo info;
    if (OpenRecordStore(server.url(), store, message) != record_status::Done ||
        OpenRecordForm(store, "ORDER", form.fields, bound, message) != record_status::Done ||
        SaveRecord(store, bound, form.values, form.fields, info, message) != record_status::Done)
      return state.SkipWithError(message.c_str());
  }
  const std::string bin = server.binDir();
  const std::string insert = InsertOfSavedRow(bin, server.url());
  if (insert.empty()) return state.SkipWithError("pg_dump gave no INSERT of the saved row");
  TempDir dir;
  const std::string script = dir / "insert.sql";
  test::WriteBytes(script, insert + "\n");
  constexpr int kClients = 8;
  constexpr int kEach = 250;
  std::vector<double> ours, theirs;
  for (auto _ : state) {
    std::vector<std::thread> clients;
    std::vector<int> counts(kClients);
    std::latch connected(kClients + 1), go(1);
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&, c] {
        RecordStore store;
        RecordForm bound;
        std::string message;
        TestForm mine = OrderForm();
        FillOrder(mine, c);
        const bool open = OpenRecordStore(server.url(), store, message) == record_status::Done &&
                          OpenRecordForm(store, "ORDER", mine.fields, bound, message) == record_status::Done;
        connected.count_down();
        go.wait();
        if (!open) return;
        for (int i = 0; i < kEach; ++i) {
          RecordInfo info;
          if (SaveRecord(store, bound, mine.values, mine.fields, info, message) == record_status::Done)
            ++counts[static_cast<size_t>(c)];
        }
      });
    }
    connected.arrive_and_wait();
    const auto start = std::chrono::steady_clock::now();
    go.count_down();
    for (std::thread& t : clients) t.join();
    int saved = 0;
    for (int n : counts) saved += n;
    if (saved != kClients * kEach) return state.SkipWithError("not every save went through");
    ours.push_back(saved / Seconds(start));
    theirs.push_back(PgbenchRate(bin, server.url(), script, kEach));
    if (theirs.back() <= 0) return state.SkipWithError("pgbench did not run");
  }
  state.counters["records_per_s"] = Median(ours);
  state.counters["pgbench_tps"] = Median(theirs);
  state.counters["ratio"] = Median(ours) / Median(theirs);
}
BENCHMARK(PostgresEightClients)
    ->Name("postgres_8_clients")
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dvx
