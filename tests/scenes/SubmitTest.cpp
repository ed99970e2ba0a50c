// The high-score entry of the run HUD, as the run scene builds it, against a real leaderboard
// server on loopback: what is sent, how often, and what the icon shows.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/Transition.h"
#include "hud/Statdrawer.h"
#include "online/MasterAWS.h"
#include "platform/net/CurlHttpClient.h"
#include "scenes/RunParts.h"
#include "scenes/Scenes.h"
#include "support/TestHttpServer.h"
#include "support/TestWorld.h"

namespace {

using trtest::TestHttpServer;
using Clock = std::chrono::steady_clock;

// The fixture hands this to TestWorld as the builder of Scene_run. BuildHud has to make the
// Statdrawer, because the fixture looks it up right afterwards and keeps the pointer.
void BuildScene(tr::World& w) {
  scenes::run::BuildHud(w);
  w.CreateObject("Transition").AddComponent<Transition>();
}

// The server's answer is a constructor argument, so a derived fixture changes only what the server
// replies and keeps the same world, keys and run values.
struct SubmitTest : ::testing::Test {
  explicit SubmitTest(TestHttpServer::Answer answer = {TestHttpServer::Kind::Reply, 200, R"({"succeed":true})"})
      : server(answer), tw("Scene_run", BuildScene) {
    tw.world.http = std::make_shared<tr::CurlHttpClient>();
    tw.world.serverUrl = server.Url();
    tw.world.device.deviceId = "3f2a9c0d1e8b4a7f9c6d5e4b3a2f1e0d";
    aws = &tw.world.CreateObject("MasterAWS").AddComponent<MasterAWS>();
    // Well under the ten seconds WaitForVerdict allows, so the deadline can pass before the wait
    // gives up.
    aws->deadlineMs = 1500;
    scenes::BindGameKeys(tw.world);
    hud = tw.world.FindFirst<Statdrawer>();
    // Different values for each part of the score, so a missing bonus shows: 1000 + 3 * 10 + 2 *
    // 100 = 1230.
    tw.master->run.score = 1000;
    tw.master->run.items = 3;
    tw.master->run.stage = 2;
    tw.Step();
  }
  // The step after the queued event lets a frame take it in, so a test can check the effect on its
  // next line.
  void Push(tr::InputEvent e) {
    tw.world.PushInput(std::move(e));
    tw.Step();
  }
  void Click(const char* button) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Button;
    e.name = button;
    e.action = "click";
    Push(e);
  }
  // The whole text goes in as one event, unfiltered, so dropping characters and cutting to length
  // is left to the field.
  void Type(const std::string& text) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Typed;
    e.text = text;
    Push(e);
  }
  // Press and release go in separate frames, so a second call with the same key is a new press.
  // Push takes its event by value, which leaves e intact for the release.
  void Key(const char* key) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Key;
    e.name = key;
    e.down = true;
    Push(e);
    e.down = false;
    Push(e);
  }
  // The final statistics have played out and OK opened the entry.
  void OpenEntry() {
    hud->GameOver(true);
    tw.Step(210);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(hud->CanSubmit());
    Click("ButtonOk");
    ASSERT_NE(tw.world.Find("SubmitscreenInput"), nullptr);
  }
  // "hidden" is this fixture's own word for a world without a SubmitIcon object, so one string
  // covers both presence and animation state.
  [[nodiscard]] std::string Icon() const { return tw.world.Find("SubmitIcon") ? hud->submitIcon->CurrentState() : "hidden"; }
  // Frames until the icon leaves its waiting state (or a generous wall-clock limit).
  void WaitForVerdict() {
    // The reply crosses a real socket, so frames need wall-clock time between them. The loop ends
    // at once if the icon is not waiting, and reports nothing when time runs out: callers have to
    // check the result themselves.
    for (auto end = Clock::now() + std::chrono::seconds(10); Icon() == Statdrawer::kAnimWait && Clock::now() < end;) {
      tw.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // at() throws when no such request has arrived, so the test fails there instead of reading past
  // the end.
  [[nodiscard]] nlohmann::json Sent(size_t i = 0) const { return nlohmann::json::parse(server.Requests().at(i).body); }

  // Declared before tw, so the server is up before the world takes its Url() and is destroyed
  // after the world.
  TestHttpServer server;
  trtest::TestWorld tw;
  MasterAWS* aws = nullptr;
  Statdrawer* hud = nullptr;
};

TEST_F(SubmitTest, ANameInLowerCaseGoesUpperCaseWithItsSpacesAndTheFinalScore) {
  OpenEntry();
  EXPECT_EQ(Icon(), "hidden");
  Type("tamu");
  // A second event adds to the text, and its trailing space has to survive into both the shown and
  // the sent name.
  Type(" fan ");
  EXPECT_EQ(hud->submitscreenInput->Shown(), "TAMU FAN ");
  Click("ButtonFinalSubmit");
  EXPECT_EQ(Icon(), Statdrawer::kAnimWait);
  EXPECT_FALSE(hud->submitscreenInput->interactable);
  WaitForVerdict();
  EXPECT_EQ(Icon(), Statdrawer::kAnimOk);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/functions/tamurun_pushscore");
  const nlohmann::json h = Sent();
  EXPECT_EQ(h["name"], "TAMU FAN ");
  EXPECT_EQ(h["id"], "3f2a9c0d1e8b4a7f9c6d5e4b3a2f1e0d");
  EXPECT_EQ(h["version"], tw.world.device.appVersion);
  // The bonuses are in, and the number is the one on the final score line.
  EXPECT_EQ(h["score"], 1000 + 3 * 10 + 2 * 100);
  const std::string line = hud->gameoverFinalScore->text;
  // The score sits in rich text. Including the closing of the opening tag and the start of the end
  // tag matches the whole number: for 1230, a line with 11230 would not pass.
  EXPECT_NE(line.find(">" + std::to_string(h["score"].get<int>()) + "</color>"), std::string::npos) << line;
}

TEST_F(SubmitTest, TheEnterKeySubmitsAndASecondSubmitSendsNothing) {
  OpenEntry();
  Type("ace");
  Key("return");
  EXPECT_EQ(Icon(), Statdrawer::kAnimWait);
  WaitForVerdict();
  // The field is locked, and neither the button, the key nor the operation sends again.
  Type("x");
  // text keeps the letters as typed, while Shown() gives them in upper case.
  EXPECT_EQ(hud->submitscreenInput->text, "ace");
  Click("ButtonFinalSubmit");
  Key("return");
  hud->ButtonFinalSubmit();
  // Thirty more frames give an unwanted second request the chance to go out before the count is
  // checked.
  tw.Step(30);
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(Icon(), Statdrawer::kAnimOk);
}

TEST_F(SubmitTest, AnEmptyNameSendsNothingAndTheFieldStaysEditable) {
  OpenEntry();
  Click("ButtonFinalSubmit");
  tw.Step(30);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Icon(), "hidden");
  EXPECT_TRUE(hud->submitscreenInput->interactable);
  // The same entry then takes a name and sends it, so the blocked submit has not used up the one
  // submit allowed.
  Type("b");
  Click("ButtonFinalSubmit");
  WaitForVerdict();
  EXPECT_EQ(Sent()["name"], "B");
}

TEST_F(SubmitTest, TheFieldTakesTwelveOfTheNameCharacters) {
  OpenEntry();
  // '#', both bytes of the accented letter and the tab are dropped. What is left up to "h" is
  // exactly twelve characters, so the space and digits after it fall to the length limit. The
  // literal is split because "\xA9c" would read the c as another hex digit.
  Type(
      "a#b\xC3\xA9"
      "c\td-e.f!g?h 1234567");
  EXPECT_EQ(hud->submitscreenInput->text, "abcd-e.f!g?h");
  EXPECT_EQ(hud->submitscreenInput->Shown(), "ABCD-E.F!G?H");
}

struct RefusingSubmitTest : SubmitTest {
  RefusingSubmitTest() : SubmitTest({TestHttpServer::Kind::Reply, 200, R"({"succeed":false,"message":"too many scores"})"}) {}
};

TEST_F(RefusingSubmitTest, ARefusalShowsTheFailureIconAndLogsItsMessage) {
  std::vector<std::string> lines;
  // The sink holds a reference to lines, so it has to be taken out again before this test returns.
  // It keeps only non-error lines, and the exact comparison below allows just one of them.
  tr::Log::SetSink([&](bool error, std::string_view l) {
    if (!error) lines.emplace_back(l);
  });
  OpenEntry();
  Type("ace");
  Click("ButtonFinalSubmit");
  WaitForVerdict();
  tr::Log::SetSink({});
  EXPECT_EQ(Icon(), Statdrawer::kAnimBad);
  EXPECT_EQ(lines, std::vector<std::string>{"too many scores"});
}

// Here a reply does arrive, but with status 500 and no succeed field. It has to end in the same
// icon as an outright refusal.
struct BrokenServerSubmitTest : SubmitTest {
  BrokenServerSubmitTest() : SubmitTest({TestHttpServer::Kind::Reply, 500, "{}"}) {}
};

TEST_F(BrokenServerSubmitTest, NoReplyAtAllShowsTheFailureIcon) {
  OpenEntry();
  Type("ace");
  Click("ButtonFinalSubmit");
  WaitForVerdict();
  EXPECT_EQ(Icon(), Statdrawer::kAnimBad);
}

struct SilentServerSubmitTest : SubmitTest {
  SilentServerSubmitTest() : SubmitTest(TestHttpServer::Answer(TestHttpServer::Kind::Silent)) {}
};

// The player leaves while the score is on its way: the late answer finds no HUD and is dropped.
TEST_F(SilentServerSubmitTest, AReplyAfterTheRunSceneIsGoneTouchesNothing) {
  // Shortened so that the unanswered request is over soon after the scene change.
  aws->deadlineMs = 300;
  OpenEntry();
  Type("ace");
  Click("ButtonFinalSubmit");
  Click("ButtonNah");
  // From here on hud points into a scene that is being left, so neither Icon() nor
  // WaitForVerdict() may be used.
  for (auto end = Clock::now() + std::chrono::seconds(10); tw.world.SceneName() != "Scene_title" && Clock::now() < end;)
    tw.Step();
  ASSERT_EQ(tw.world.SceneName(), "Scene_title");
  // aws is read after the scene change, so the MasterAWS object has to outlive Scene_run. Frames
  // go on until its count of open requests is back to zero, which is when a late result would have
  // been handled.
  for (auto end = Clock::now() + std::chrono::seconds(10); aws->inFlight > 0 && Clock::now() < end;) {
    tw.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(aws->inFlight, 0);
  EXPECT_EQ(tw.world.FindFirst<Statdrawer>(), nullptr);
}

}  // namespace
