#pragma once
// A throwaway PostgreSQL cluster in a temporary folder, reached over a private Unix socket. Run
// as an unprivileged user when the tests run as root (initdb and postgres refuse root).
#include <string>

#include "server/testkit/ServerProcess.h"

namespace lb::testkit {

class PgCluster {
 public:
  // Folder of Debian's initdb and pg_ctl (the newest /usr/lib/postgresql/*/bin); empty when absent.
  [[nodiscard]] static std::string BinDir();

  // initdb and start; throws std::runtime_error with PostgreSQL's own words.
  PgCluster();
  // A streaming standby of `primary`: pg_basebackup of it, started in recovery.
  struct StandbyOf {
    const PgCluster& primary;
  };
  explicit PgCluster(StandbyOf standby);
  ~PgCluster();
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;

  // A --database address for the cluster's "postgres" database.
  [[nodiscard]] std::string Address() const;
  // `immediate`: stops as a crash would (no checkpoint), then starts again.
  void Restart(bool immediate);
  // Freezes every process of the cluster (SIGSTOP), as a hung machine would: connections stay
  // open and nothing answers. Resume thaws them.
  void Pause();
  void Resume();
  // A database that is down: stopped (fast) and started again.
  void Stop() { PgCtl("stop", "fast"); }
  void Start() { PgCtl("start"); }

 private:
  void PgCtl(const std::string& action, const std::string& mode = "fast");
  void SignalAll(int signal);

  void OwnFolder();

  TempDir dir_{"tamurun-pg"};
  std::string bin_;
  bool running_ = false;
};

}  // namespace lb::testkit
