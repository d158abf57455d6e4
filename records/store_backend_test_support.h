#pragma once
// The fixture of the store's tests that run on both back ends: a SQLite
// file in a scratch folder, or a PostgreSQL server of the test's own (the
// test is skipped where there is none), opened as `store_`.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../device/temp_dir_test_support.h"
#include "postgres_server_test_support.h"
#include "record_store.h"

namespace dvx::test {

enum class Backend { Sqlite, Postgres };

class StoreBackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Postgres) {
      server_ = std::make_unique<PostgresServer>();
      if (!server_->failure().empty())
        GTEST_SKIP() << "no PostgreSQL server for this test: " << server_->failure();
      url_ = server_->url();
    } else {
      url_ = dir_ / "records.db";
    }
    ASSERT_EQ(OpenRecordStore(url_, store_, message_), record_status::Done) << message_;
  }

  TempDir dir_;
  std::unique_ptr<PostgresServer> server_;
  std::string url_;
  RecordStore store_;
  std::string message_;
};

// Test names by back end: Backends/Suite.Case/Sqlite.
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace dvx::test
