// The title against the real tamurun-server on loopback, through the game's own leaderboard
// client: an awarded device opens on its secret code, an outdated app gets the update request,
// and the leaderboard page lists the pushed scores in order.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "app/App.h"
#include "app/Leaderboard.h"
#include "game/Master.h"
#include "server/SqliteStore.h"
#include "server/Week.h"
#include "server/testkit/LoopbackClient.h"
#include "server/testkit/ServerProcess.h"
#include "title/Title.h"

namespace {

constexpr std::int64_t kFrame = 16666667;

// The game as the app boots it, talking to the server at `port`.
struct Game {
  // Declared before the world, so it is destroyed after it and the directory outlasts the game
  // that uses it.
  lb::testkit::TempDir dir{"tamurun-title"};
  tr::World world;
  Game() { app::Prepare(world, dir.Path()); }
  // The leaderboard is connected before the scene loads, because the title asks it about the
  // device on its first visit.
  void Start(int port) {
    app::ConnectLeaderboard(world, "http://127.0.0.1:" + std::to_string(port), dir.Path());
    world.LoadScene("Scene_title");
  }
  // Runs frames until `done` holds, for ten seconds of wall time at most.
  template <class F>
  bool FramesUntil(F done) {
    // The deadline uses the wall clock because the server is a real process. Game time moves a
    // fixed step per frame, whatever the wait. The condition is tested before each frame, so one
    // that already holds runs none, and a timeout returns false for the caller to assert on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      world.Frame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  [[nodiscard]] Master& master() const { return *Master::instance; }
  [[nodiscard]] Title& title() const { return *world.FindFirst<Title>(); }
};

// Plays last week's award through: a score is stored for this device, the award command picks the
// winner and prints the code, and the title must then open on that same code.
TEST(TitleWithServer, AnAwardedDeviceOpensOnItsSecretCode) {
  Game game;
  lb::testkit::TempDir data("tamurun-board");
  const std::string db = data / "board.db";
  // The start of this week less one week, in milliseconds. The score is stamped 1000 later, one
  // second into that week.
  const std::int64_t lastWeek = lb::WeekStartMs(lb::NowMs()) - lb::kWeekMs;
  {
    // The inner scope closes the store before the award command and the server open the same
    // database.
    lb::SqliteStore store(db);
    // Push reports through a callback, so the promise makes the test wait for the result before it
    // goes on.
    std::promise<bool> ok;
    store.Push({game.world.device.deviceId, "TAMU", 5000, tr::kAppVersion}, lastWeek + 1000, [&](bool s) { ok.set_value(s); });
    ASSERT_TRUE(ok.get_future().get());
  }
  const auto award = lb::testkit::RunCommand(TR_SERVER_EXE, {"award", "--week", lb::WeekLabel(lastWeek), "--database", db});
  ASSERT_EQ(award.exitCode, 0) << award.err;
  // The code is the first line of the output. Without a line break, find gives npos and substr
  // takes the whole text.
  const std::string code = award.out.substr(0, award.out.find('\n'));
  lb::testkit::ServerProcess server(TR_SERVER_EXE, {"--accept-unproven", "--database", db});
  game.Start(server.Port());

  ASSERT_TRUE(game.FramesUntil([&] { return game.master().title.loadingScreenDone; }));
  // The wait ends as soon as the flag is set, so one more frame runs before the page and its text
  // are checked.
  game.world.Frame(kFrame);
  EXPECT_TRUE(game.master().title.secretWinner);
  EXPECT_EQ(game.master().title.secretKey, code);
  EXPECT_EQ(game.title().MenuShown(), static_cast<int>(Title::Page::kSecret));
  EXPECT_EQ(game.title().secretText->text, code);
}

TEST(TitleWithServer, AnOutdatedAppGetsTheUpdateRequest) {
  Game game;
  lb::testkit::TempDir data("tamurun-board");
  // The oldest accepted version is set far above the app's own, so the server counts this app as
  // outdated.
  lb::testkit::ServerProcess server(TR_SERVER_EXE,
                                    {"--accept-unproven", "--database", data / "board.db", "--oldest-version", "999.0"});
  game.Start(server.Port());

  ASSERT_TRUE(game.FramesUntil([&] { return game.master().title.loadingScreenDone; }));
  EXPECT_TRUE(game.master().title.oldVersion);
  EXPECT_FALSE(game.master().title.secretWinner);
  EXPECT_TRUE(game.title().canvasLoading->ActiveSelf());
  EXPECT_TRUE(game.title().oldversionString->Obj().ActiveSelf());
}

TEST(TitleWithServer, TheListsShowThePushedScoresInOrder) {
  Game game;
  lb::testkit::TempDir data("tamurun-board");
  lb::testkit::ServerProcess server(TR_SERVER_EXE, {"--accept-unproven", "--database", data / "board.db"});
  {
    lb::testkit::LoopbackClient c(server.Port());
    int n = 0;
    // The scores are pushed out of order, 300, 100, 200, so the expected ranking cannot come from
    // the order of arrival.
    for (auto [name, score] : {std::pair{"ANNA", 300}, {"BO", 100}, {"CY", 200}}) {
      const nlohmann::json record{
          {"id", std::string(31, 'a') + std::to_string(++n)}, {"name", name}, {"score", score}, {"version", tr::kAppVersion}};
      const auto r = c.Post("/functions/tamurun_pushscore", record.dump());
      ASSERT_EQ(r.status, 200) << r.body;
      // A reply can have status 200 and still refuse the record, so the body's own flag is checked
      // too.
      ASSERT_TRUE(nlohmann::json::parse(r.body).value("succeed", false)) << r.body;
    }
  }
  game.Start(server.Port());
  ASSERT_TRUE(game.FramesUntil([&] { return game.master().title.loadingScreenDone; }));
  game.title().ShowPage(Title::Page::kLeaderboard);
  Title& t = game.title();
  // The list is filled up to 100 rows, more than the scores pushed, so a full count means the
  // reply has been laid out.
  ASSERT_TRUE(game.FramesUntil([&] { return t.scoresAlltime->Children().size() == 100; }));
  const std::string gold = "<color=#" + tr::ColorToHex(game.master().scoreColorDefault) + ">";
  // Strips the colour tags, so the rows compare as plain text. The tags themselves are checked on
  // the raw text further down.
  auto row = [&](const tr::Ref<tr::SceneObject>& list, size_t i) {
    return tr::draw::StripRichText(list->Children()[i]->GetComponent<tr::UiText>()->text);
  };
  // The scores were pushed just now, so the weekly list must match the all-time one. Places
  // without a score show their number alone.
  for (const auto* list : {&t.scoresAlltime, &t.scoresWeekly}) {
    EXPECT_EQ(row(*list, 0), "1. ANNA 300");
    EXPECT_EQ(row(*list, 1), "2. CY 200");
    EXPECT_EQ(row(*list, 2), "3. BO 100");
    EXPECT_EQ(row(*list, 3), "4.");
  }
  EXPECT_NE(t.scoresAlltime->Children()[0]->GetComponent<tr::UiText>()->text.find(gold + "300</color>"), std::string::npos);
  EXPECT_FALSE(t.loadingIcon->ActiveSelf());
}

}  // namespace
