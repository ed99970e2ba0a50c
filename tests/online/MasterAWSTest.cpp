// The leaderboard client as the game calls it: MasterAWS and its AWS against real servers on
// loopback, the replies as callers get them, the log lines around them, and the one-instance rule.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "online/MasterAWS.h"
#include "platform/net/CurlHttpClient.h"
#include "support/TestHttpServer.h"
#include "support/TestWorld.h"

namespace {

using trtest::TestHttpServer;
using Clock = std::chrono::steady_clock;

// The log while a test runs.
struct LogLines {
  // The sink is shared by the whole process and captures this object's address, so only one
  // LogLines can listen at a time and it must stay where it was built.
  LogLines() {
    // The line arrives as a view, so a string is built from it to keep the text after the call.
    tr::Log::SetSink([this](bool error, std::string_view line) { (error ? errors : lines).emplace_back(line); });
  }
  // An empty sink replaces the one that points here, so later log lines cannot reach a destroyed
  // object.
  ~LogLines() { tr::Log::SetSink({}); }
  std::vector<std::string> lines, errors;
};

enum class Call { Push, Scores, Winner };

struct Result {
  int calls = 0;
  std::optional<LambdaResponse> reply;
};

// A world with one MasterAWS on the real network client. The world owns the component; aws is only
// a shortcut to it and is valid as long as tw.
struct Client {
  explicit Client(const std::string& url) {
    tw.world.http = std::make_shared<tr::CurlHttpClient>();
    tw.world.serverUrl = url;
    // This version shows up in the bodies of the scores and winner calls. A pushed record carries
    // the version in its Highscore instead, which Run sets to the same text.
    tw.world.device.appVersion = "1.2.3";
    aws = &tw.world.CreateObject("MasterAWS").AddComponent<MasterAWS>();
    // Well below the ten seconds of StepUntil, so a stalled call ends with the client's own
    // failure before the test stops waiting.
    aws->deadlineMs = 2000;
  }
  void StepUntil(const std::function<bool()>& done) {
    // The condition is checked before each step, so no frame runs once it holds. Running out of
    // time is not reported here; the callers see it in their counts.
    for (auto end = Clock::now() + std::chrono::seconds(10); !done() && Clock::now() < end;) {
      tw.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Makes the call and waits for its callback.
  Result Run(Call call) {
    Result out;
    // Captures out by reference, so the extra frames below must run before Run returns.
    auto cb = [&out](const std::optional<LambdaResponse>& r) {
      ++out.calls;
      out.reply = r;
    };
    if (call == Call::Push) aws->PushHighscore(Highscore{"3f2a", "TAMU FAN", 1464, "1.2.3"}, cb);
    if (call == Call::Scores) aws->GetTopTen(cb);
    if (call == Call::Winner) aws->GetWinnerInfo("3f2a9c0d", cb);
    EXPECT_EQ(out.calls, 0) << "never inside the call";
    StepUntil([&] { return out.calls > 0; });
    tw.Step(3);  // a second callback would show here
    return out;
  }
  trtest::TestWorld tw;
  MasterAWS* aws = nullptr;
};

TEST(MasterAWSTest, EachCallSendsItsFunctionAndBytes) {
  TestHttpServer server({TestHttpServer::Kind::Reply, 200, R"({"succeed":true})"});
  // The address is given with a trailing slash on purpose: the paths below expect a single slash
  // before "functions", so the join must not double it.
  Client c(server.Url() + "/");
  struct Case {
    Call call;
    const char* path;
    const char* body;
  } cases[] = {
      {Call::Push, "/functions/tamurun_pushscore", R"({"id":"3f2a","name":"TAMU FAN","score":1464,"version":"1.2.3"})"},
      {Call::Scores, "/functions/tamurun_getscores", R"({"request": "topscores", "version":"1.2.3"})"},
      {Call::Winner, "/functions/tamurun_getwinner", R"({"request": "3f2a9c0d", "version":"1.2.3"})"},
  };
  // Run waits for each answer before the next call starts, so the server's list has the same order
  // as the table.
  for (const Case& k : cases) EXPECT_EQ(c.Run(k.call).calls, 1);
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].path, cases[i].path);
    EXPECT_EQ(seen[i].body, cases[i].body);
  }
}

TEST(MasterAWSTest, RepliesReachTheCallerAsEachCallKindReadsThem) {
  struct Case {
    const char* what;
    Call call;
    const char* body;
    bool succeed;
    const char* message;  // MessageText()
    bool startEnd;        // "start" and "end" logged around the reading
  } cases[] = {
      {"non-ASCII in a push reply", Call::Push, "{\"succeed\":false,\"message\":\"na\xC3\xAFve\"}", false, "na??ve", false},
      {"non-ASCII in a winner reply", Call::Winner, "{\"succeed\":true,\"message\":\"na\xC3\xAFve\"}", true, "na\xC3\xAFve",
       true},
      {"non-ASCII in the top lists", Call::Scores, "{\"message\":[{\"name\":\"J\xC3\x96RG\",\"score\":9}],\"message2\":[]}",
       false, "", true},
      {"a winner with no code", Call::Winner, R"({"succeed":true})", true, "", true},
      {"an outdated version", Call::Winner, R"({"message":"oldversion"})", false, "oldversion", true},
      {"a stored score", Call::Push, R"({"succeed":true})", true, "", false},
      {"a verdict of the wrong type", Call::Push, R"({"succeed":"yes","message":"x"})", false, "x", false},
  };
  // Only the body changes from case to case; each one gets a fresh server and client, so nothing
  // carries over.
  TestHttpServer::Answer a{TestHttpServer::Kind::Reply};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    a.body = k.body;
    TestHttpServer server(a);
    Client c(server.Url());
    // Created after the client, so it hears only the call itself and stops listening before the
    // client is torn down.
    LogLines log;
    const Result r = c.Run(k.call);
    ASSERT_EQ(r.calls, 1);
    ASSERT_TRUE(r.reply);
    EXPECT_EQ(r.reply->succeed, k.succeed);
    EXPECT_EQ(r.reply->MessageText(), k.message);
    const std::vector<std::string> around = k.startEnd ? std::vector<std::string>{"start", "end"} : std::vector<std::string>{};
    // Compares the whole list, so an extra line or a swapped order fails as well.
    EXPECT_EQ(log.lines, around);
    EXPECT_TRUE(log.errors.empty());
    if (k.call == Call::Scores) {
      EXPECT_EQ(r.reply->message[0]["name"], "J\xC3\x96RG");
    }
  }
}

// The cases fail at different stages: no connection, an error status, valid JSON that is no
// object, and text that is no JSON. The 503 carries a body that would read as success, so the
// status has to be judged first.
TEST(MasterAWSTest, AFailedCallIsOneErrorLineAndOneCallbackWithNoReply) {
  struct Case {
    const char* what;
    std::optional<TestHttpServer::Answer> answer;
    Call call;
  };
  using K = TestHttpServer::Kind;
  const Case cases[] = {
      {"refused", std::nullopt, Call::Winner},
      {"a server error", TestHttpServer::Answer{K::Reply, 503, R"({"succeed":true})"}, Call::Push},
      {"not an object", TestHttpServer::Answer{K::Reply, 200, "[true]"}, Call::Push},
      {"not JSON", TestHttpServer::Answer{K::Reply, 200, "<html>ok</html>"}, Call::Scores},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Stays null for the refused case. Being declared before the client, it is destroyed after it.
    std::unique_ptr<TestHttpServer> server;
    std::string url = "http://127.0.0.1:" + std::to_string(TestHttpServer::RefusedPort());
    if (k.answer) {
      server = std::make_unique<TestHttpServer>(*k.answer);
      url = server->Url();
    }
    Client c(url);
    LogLines log;
    const Result r = c.Run(k.call);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.reply);
    // Exactly one line is required, and the test has to stop otherwise, because errors[0] is read
    // next.
    ASSERT_EQ(log.errors.size(), 1u);
    // With a start position of 0, rfind can match only at the very beginning, so this checks that
    // the line starts with the name of the function called.
    EXPECT_EQ(log.errors[0].rfind(k.call == Call::Push     ? "tamurun_pushscore: "
                                  : k.call == Call::Winner ? "tamurun_getwinner: "
                                                           : "tamurun_getscores: ",
                                  0),
              0u)
        << log.errors[0];
  }
}

// The world gets no http client here. The caller must still get its one callback with no reply,
// and not from inside the call.
TEST(MasterAWSTest, WithoutATransportCallsFailOnALaterFrame) {
  trtest::TestWorld tw;
  tw.world.CreateObject("MasterAWS").AddComponent<MasterAWS>();
  LogLines log;
  int calls = 0;
  LeaderboardView::current->GetTopTen([&](const std::optional<LambdaResponse>& r) {
    ++calls;
    EXPECT_FALSE(r);
  });
  EXPECT_EQ(calls, 0);
  tw.Step(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST(MasterAWSTest, TheFirstCopyIsTheInstanceAndKeepsItsClientAcrossScenes) {
  trtest::TestWorld tw;
  auto& first = tw.world.CreateObject("MasterAWS").AddComponent<MasterAWS>();
  // A second copy, made while the first is alive, must not take over either of the two instance
  // references checked below.
  tw.world.CreateObject("MasterAWS").AddComponent<MasterAWS>();
  tw.Step();
  EXPECT_TRUE(MasterAWS::instance.Is(&first));
  EXPECT_TRUE(LeaderboardView::current.Is(&first));
  ASSERT_TRUE(first.aws);
  // Kept only to compare addresses after the scene change.
  const AWS* made = first.aws.get();
  EXPECT_EQ(std::string(AWS::COGNITO_IDENTITYPOOL_ID).size(), 49u);
  // Rebuilds the id from the region, a colon and whatever follows the colon; the + 1 skips that
  // colon. The two sides are equal only if the id starts with the client's region and a colon.
  EXPECT_EQ(
      first.aws->regionEndpoint + ":" + std::string(AWS::COGNITO_IDENTITYPOOL_ID).substr(first.aws->regionEndpoint.size() + 1),
      AWS::COGNITO_IDENTITYPOOL_ID);
  tw.world.LoadScene("Scene_test");
  tw.Step();
  EXPECT_EQ(tw.world.FindFirst<MasterAWS>(), &first);
  // The same address shows that the component kept its client and did not build a new one for the
  // new scene.
  EXPECT_EQ(first.aws.get(), made);
}

}  // namespace
