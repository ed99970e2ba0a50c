#pragma once
// Both stores behind one fixture: tests that take a StoreKind run on SQLite and on a throwaway
// PostgreSQL cluster, so the two give the same answers.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

#include "server/SqliteStore.h"
#include "server/pg/PgStore.h"
#include "server/testkit/PgCluster.h"
#include "server/testkit/ServerProcess.h"

namespace lbtest {

enum class StoreKind { kSqlite, kPostgres };

inline std::string KindName(const testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::kSqlite ? "Sqlite" : "Postgres";
}

// Skips the test when PostgreSQL is not installed; tools/install-deps.sh installs it.
#define LB_REQUIRE_POSTGRES()                                                                                                  \
  do {                                                                                                                         \
    if (lb::testkit::PgCluster::BinDir().empty())                                                                              \
      GTEST_SKIP() << "PostgreSQL's initdb is not under /usr/lib/postgresql: run tools/install-deps.sh to install postgresql"; \
  } while (0)

class StoreTest : public testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::kSqlite) {
      store = std::make_unique<lb::SqliteStore>(dir / "board.db");
    } else {
      LB_REQUIRE_POSTGRES();
      cluster = std::make_unique<lb::testkit::PgCluster>();
      store = std::make_unique<lb::PgStore>(cluster->Address());
    }
  }

  bool Push(const std::string& id, const std::string& name, std::int32_t score, std::int64_t atMs) {
    std::promise<bool> stored;
    store->Push({id, name, score, "1.0"}, atMs, [&](bool ok) { stored.set_value(ok); });
    return stored.get_future().get();
  }

  lb::testkit::TempDir dir{"tamurun-store"};
  std::unique_ptr<lb::testkit::PgCluster> cluster;
  std::unique_ptr<lb::Store> store;
};

}  // namespace lbtest
