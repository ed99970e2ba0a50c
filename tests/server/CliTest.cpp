// The operator's commands on a database the server uses: award, scores, remove, and usage errors.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <future>

#include "server/Codes.h"
#include "server/SqliteStore.h"
#include "server/Week.h"
#include "server/testkit/LoopbackClient.h"
#include "server/testkit/ServerProcess.h"

namespace {

using lb::testkit::RunCommand;

// The steps build on one database file and depend on their order: award, list, ask as the winner,
// remove, then award again.
TEST(Cli, AwardsAFinishedWeekOnceAndTheWinnerSeesTheCode) {
  lb::testkit::TempDir dir("tamurun-cli");
  const std::string db = dir / "board.db";
  // The start of the running week less one week, so the pushes below fall in a week that is
  // already over and can be awarded.
  const std::int64_t lastWeek = lb::WeekStartMs(lb::NowMs()) - lb::kWeekMs;
  const std::string label = lb::WeekLabel(lastWeek);
  {
    // The block closes this store before the commands open the same file from their own processes.
    lb::SqliteStore store(db);
    // The best score is neither first nor last, so the winner cannot come from insertion order.
    // The score also serves as the offset in milliseconds into the week.
    for (auto [id, score] : {std::pair{"device-0001", 10}, {"device-0002", 30}, {"device-0003", 20}}) {
      // Push reports through a callback, and the promise turns that into a wait. The wait also
      // keeps ok alive until the callback has used it.
      std::promise<bool> ok;
      store.Push({id, "P", score, "1.0"}, lastWeek + score, [&](bool s) { ok.set_value(s); });
      ASSERT_TRUE(ok.get_future().get());
    }
  }
  lb::testkit::CommandResult first = RunCommand(TR_SERVER_EXE, {"award", "--week", label, "--database", db});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // Standard output holds the code and one newline, nothing more, so a script can take it as it
  // is. The winning device is named on standard error instead.
  ASSERT_EQ(first.out.size(), lb::kCodeLength + 1);
  const std::string code = first.out.substr(0, lb::kCodeLength);
  for (char c : code) EXPECT_NE(lb::kCodeAlphabet.find(c), std::string_view::npos) << code;
  EXPECT_NE(first.err.find("device-0002"), std::string::npos);
  lb::testkit::CommandResult again = RunCommand(TR_SERVER_EXE, {"award", "--week", label, "--database", db});
  EXPECT_EQ(again.out, first.out) << "awarding twice prints the same code";

  lb::testkit::CommandResult list = RunCommand(TR_SERVER_EXE, {"scores", "--week", label, "--database", db});
  ASSERT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out, "rank\tscore\tname\tdevice\n1\t30\tP\tdevice-0002\n2\t20\tP\tdevice-0003\n3\t10\tP\tdevice-0001\n");

  {
    // The server runs on the file the award command wrote, so the code it gives the winner has to
    // come from the database.
    lb::testkit::ServerProcess server(TR_SERVER_EXE, {"--accept-unproven", "--database", db});
    lb::testkit::LoopbackClient c(server.Port());
    const auto winner = c.Post("/functions/tamurun_getwinner", R"({"request": "device-0002", "version":"1.0"})");
    EXPECT_EQ(nlohmann::json::parse(winner.body), (nlohmann::json{{"succeed", true}, {"message", code}, {"message2", nullptr}}));
    // Stop gives the raw wait status. WIFEXITED has to be checked first, because WEXITSTATUS means
    // nothing for a process ended by a signal.
    const int status = server.Stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "SIGTERM is a clean stop";
  }

  lb::testkit::CommandResult removed = RunCommand(TR_SERVER_EXE, {"remove", "--id", "device-0002", "--database", db});
  // Each device pushed once, so one row goes.
  EXPECT_EQ(removed.out, "removed 1 scores\n");
  EXPECT_EQ(RunCommand(TR_SERVER_EXE, {"scores", "--database", db}).out.find("device-0002"), std::string::npos);

  // A removed device loses its prize too: its winner check says none, and the week goes to the
  // best device left, with a new code.
  {
    lb::testkit::ServerProcess server(TR_SERVER_EXE, {"--database", db});
    lb::testkit::LoopbackClient c(server.Port());
    const auto winner = c.Post("/functions/tamurun_getwinner", R"({"request": "device-0002", "version":"1.0"})");
    EXPECT_EQ(nlohmann::json::parse(winner.body)["succeed"], false) << winner.body;
  }
  lb::testkit::CommandResult reaward = RunCommand(TR_SERVER_EXE, {"award", "--week", label, "--database", db});
  ASSERT_EQ(reaward.exitCode, 0) << reaward.err;
  // With device-0002 gone, 20 is the best score left. The old code must not pass on to
  // device-0003.
  EXPECT_NE(reaward.out, first.out);
  EXPECT_NE(reaward.err.find("awarded: device device-0003"), std::string::npos) << reaward.err;
}

TEST(Cli, RefusesWhatItCannotDo) {
  lb::testkit::TempDir dir("tamurun-cli");
  const std::string db = dir / "board.db";
  { lb::SqliteStore store(db); }
  // Nothing creates this path, so the check after the loop can tell whether a command did.
  const std::string typo = dir / "bord.db";
  // The exit code separates two kinds of failure: 2 for an argument that is unknown or has the
  // wrong form, 1 for a well-formed command that cannot be carried out. "nowhere" lacks a port and
  // gives 2, while "example.org:80" has the right form but no IP address and gives 1.
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string says;
  };
  // The first case names the week that is still running. 2020-W10 is a valid, finished week, but
  // the database has no pushes in it. A prefix of 33 is one more than an IPv4 address has bits.
  const Case cases[] = {
      {{"award", "--week", lb::WeekLabel(lb::WeekStartMs(lb::NowMs())), "--database", db}, 1, "not over yet"},
      {{"award", "--week", "2020-W10", "--database", db}, 1, "nobody to award"},
      {{"award", "--week", "2026-51", "--database", db}, 2, "ISO week"},
      {{"remove", "--id", "x", "--database", db}, 2, "device id"},
      {{"serve", "--listen", "nowhere"}, 2, "HOST:PORT"},
      {{"serve", "--listen", "example.org:80"}, 1, "not an IP address"},
      {{"serve", "--oldest-version", "v2"}, 2, "dotted numbers"},
      {{"--frobnicate"}, 2, "unknown option"},
      {{"explode"}, 2, "unknown command"},
      {{"serve", "--database", dir / "missing/board.db"}, 1, "cannot open the database"},
      // A mistyped database is an error for the operator's commands, never a new empty file.
      {{"scores", "--database", typo}, 1, "no database at"},
      {{"award", "--week", "2020-W10", "--database", typo}, 1, "no database at"},
      {{"remove", "--id", "device-0001", "--database", typo}, 1, "no database at"},
      {{"serve", "--trusted-proxy", "10.0.0.0/33"}, 2, "--trusted-proxy"},
  };
  for (const Case& c : cases) {
    // The serve cases have to end by themselves too, since RunCommand returns an exit code: each
    // must fail before the server starts to listen.
    lb::testkit::CommandResult r = RunCommand(TR_SERVER_EXE, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << " " << r.err;
    // Only a fragment of the message is compared, so the rest of its wording can change freely.
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(typo));
}

}  // namespace
