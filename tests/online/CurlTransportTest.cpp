// The native transport against small real servers on loopback, well and badly behaved: every
// call ends by its deadline, and nothing waits for the network.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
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

using Clock = std::chrono::steady_clock;
using trtest::TestHttpServer;

// Shorter than the whole call's deadline, so the two limits can be told apart. The error texts
// checked below spell out 300 and 600 ms, so they change together with these constants.
constexpr int kConnectMs = 300;
constexpr int kDeadlineMs = 600;
// Slack for a loaded two-core machine; still well short of what a blocked call would cost.
constexpr auto kSlack = std::chrono::milliseconds(700);
// Bounds each wait loop far beyond any deadline used here, so a call that never ends shows up as a
// failed check and not as a hung test.
constexpr auto kGiveUp = std::chrono::seconds(10);

// Between polls: a wait for the condition, not a fixed sleep.
void Breathe() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// Builds a request with the short test limits. The size cap is 64 x 1024 = 65536 bytes, the number
// the oversized reply's error must name.
tr::HttpRequest Request(const std::string& url, const std::string& body = "{}") {
  tr::HttpRequest r;
  r.url = url;
  r.body = body;
  r.connectTimeoutMs = kConnectMs;
  r.totalTimeoutMs = kDeadlineMs;
  r.maxReplyBytes = 64 * 1024;
  return r;
}

// What one call led to. Calls are counted rather than flagged, so a callback that ran twice is
// caught as well as one that never ran.
struct Outcome {
  int calls = 0;
  tr::HttpResult result;
  Clock::duration took{};
};

TEST(CurlTransportTest, AGoodAnswerBringsItsBodyAndTheServerGetsTheExactBytes) {
  TestHttpServer server({TestHttpServer::Kind::Reply, 200, R"({"succeed":true})"});
  tr::CurlHttpClient client;
  Outcome o;
  // The accented letter is two UTF-8 bytes and the spacing is uneven on purpose, so any
  // re-encoding or reformatting on the way would break the comparison at the end.
  const std::string body = "{\"request\": \"caf\xC3\xA9\", \"version\":\"1\"}";
  client.Post(Request(server.Url() + "/functions/tamurun_getwinner", body), [&](const tr::HttpResult& r) {
    ++o.calls;
    o.result = r;
  });
  EXPECT_EQ(o.calls, 0) << "never inside Post";
  EXPECT_EQ(client.InFlight(), 1u);
  // The callback is delivered from Poll, so the loop has to keep polling; sleeping alone would
  // never finish the call.
  for (auto end = Clock::now() + kGiveUp; o.calls == 0 && Clock::now() < end; Breathe()) client.Poll();
  ASSERT_EQ(o.calls, 1);
  EXPECT_EQ(o.result.status, 200);
  EXPECT_EQ(o.result.body, std::optional<std::string>(R"({"succeed":true})"));
  EXPECT_EQ(client.InFlight(), 0u);
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/functions/tamurun_getwinner");
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_EQ(seen[0].body, body);
}

TEST(CurlTransportTest, EveryMisbehavingServerCostsOnlyItsCallByTheDeadline) {
  struct Case {
    const char* what;
    std::optional<TestHttpServer::Answer> answer;  // none: nobody listens
  };
  using K = TestHttpServer::Kind;
  // The order matters: the checks after the loop pick out entries 1 (never answers), 5 (10 MB) and
  // 6 (500) by index.
  std::vector<Case> cases = {
      {"refused", std::nullopt},
      {"never answers", TestHttpServer::Answer{K::Silent}},
      {"drips a byte at a time", TestHttpServer::Answer{K::Drip}},
      {"sends garbage", TestHttpServer::Answer{K::Garbage}},
      {"truncates the body", TestHttpServer::Answer{K::Truncated}},
      {"sends 10 MB", TestHttpServer::Answer{K::Huge}},
      {"answers 500", TestHttpServer::Answer{K::Reply, 500, R"({"succeed":true})"}},
      {"answers 404", TestHttpServer::Answer{K::Reply, 404, "not here"}},
  };
  // Held by pointer so that a running server stays at its address while the vector grows, and kept
  // until the test ends so that none disappears under a call in flight.
  std::vector<std::unique_ptr<TestHttpServer>> servers;
  tr::CurlHttpClient client;
  // Sized in full before the first Post, because the callbacks write into it by index.
  std::vector<Outcome> outcomes(cases.size());
  const Clock::time_point start = Clock::now();
  // All at once: several calls in flight, each ending on its own.
  for (size_t i = 0; i < cases.size(); ++i) {
    // The default is a port where connections are refused; a case with an answer replaces it with
    // its own server's address.
    std::string url = "http://127.0.0.1:" + std::to_string(TestHttpServer::RefusedPort());
    if (cases[i].answer) {
      servers.push_back(std::make_unique<TestHttpServer>(*cases[i].answer));
      url = servers.back()->Url();
    }
    // The index is captured by value, since the loop variable has moved on by the time the
    // callback runs. Time is counted from the common start, so it also includes setting up the
    // other cases and can only overstate a call's own duration.
    client.Post(Request(url + "/functions/tamurun_getscores"), [&outcomes, i, start](const tr::HttpResult& r) {
      ++outcomes[i].calls;
      outcomes[i].result = r;
      outcomes[i].took = Clock::now() - start;
    });
  }
  Clock::duration longestPoll{};
  while (client.InFlight() > 0 && Clock::now() - start < kGiveUp) {
    const auto before = Clock::now();
    client.Poll();
    longestPoll = std::max(longestPoll, Clock::now() - before);
    Breathe();
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(outcomes[i].calls, 1);
    // Holds for the 500 case too, although that server sends a well-formed body: an error status
    // never passes its body on.
    EXPECT_FALSE(outcomes[i].result.body);
    EXPECT_FALSE(outcomes[i].result.error.empty());
    // The limit is 600 + 700 = 1300 ms, counted from before the first Post.
    EXPECT_LT(outcomes[i].took, std::chrono::milliseconds(kDeadlineMs) + kSlack);
  }
  // The status is still reported even though the body is withheld.
  EXPECT_EQ(outcomes[6].result.status, 500);
  // This server accepts the connection and then stays silent, so the limit that runs out is the
  // whole call's, not the connect one.
  EXPECT_NE(outcomes[1].result.error.find("within 600 ms"), std::string::npos) << outcomes[1].result.error;
  EXPECT_NE(outcomes[5].result.error.find("over 65536 bytes"), std::string::npos) << outcomes[5].result.error;
  // A poll that waited on the network would take about a deadline.
  EXPECT_LT(longestPoll, std::chrono::milliseconds(kDeadlineMs / 2));
}

// A listener whose queue is full takes no more connections: the connect deadline runs out, and
// the error says that, not the whole call's deadline.
TEST(CurlTransportTest, ANoConnectionIsToldApartFromNoAnswer) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left at zero, so bind lets the system choose one. The getsockname call below
  // writes the chosen port back into the address, which the fillers and the request then use.
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
  std::vector<int> fillers;  // never accepted: they fill the queue
  for (int i = 0; i < 4; ++i) {
    // Non-blocking, because once the queue is full a plain connect would hang the test itself. The
    // result is ignored: a pending connection serves as well as a finished one.
    const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    (void)::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(c);
  }
  tr::CurlHttpClient client;
  tr::HttpRequest r = Request("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/functions/tamurun_getscores");
  // Raised from 600 to 3000 ms so that the 300 ms connect limit runs out long before it and must
  // be the one named in the error.
  r.totalTimeoutMs = 3000;
  std::optional<tr::HttpResult> result;
  client.Post(r, [&](const tr::HttpResult& res) { result = res; });
  for (const auto start = Clock::now(); !result && Clock::now() - start < kGiveUp;) {
    client.Poll();
    Breathe();
  }
  // The sockets stay open until the wait is over; closing the listener sooner would turn the
  // timeout into a refused connection.
  for (int c : fillers) ::close(c);
  ::close(listener);
  // The result is dereferenced below, so a call that never ended has to stop the test here.
  ASSERT_TRUE(result);
  EXPECT_NE(result->error.find("no connection within 300 ms"), std::string::npos) << result->error;
}

TEST(CurlTransportTest, AddressesThatAreNotHttpFailWithoutReachingAnything) {
  tr::CurlHttpClient client;
  int calls = 0;
  std::string error;
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/functions/x", "not a url"})
    client.Post(Request(url), [&](const tr::HttpResult& r) {
      ++calls;
      EXPECT_FALSE(r.body);
      error = r.error;
    });
  // Even an address that can be rejected at once reports through a later Poll, so callers never
  // have their callback run inside Post.
  EXPECT_EQ(calls, 0);
  for (auto end = Clock::now() + kGiveUp; calls < 3 && Clock::now() < end; Breathe()) client.Poll();
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(error.empty());
}

// The game's frames go on while the leaderboard stalls; the reply (none) comes in a later frame.
TEST(CurlTransportTest, FramesKeepRunningWhileACallStalls) {
  TestHttpServer server(TestHttpServer::Answer(TestHttpServer::Kind::Silent));
  trtest::TestWorld tw;
  tw.world.http = std::make_shared<tr::CurlHttpClient>();
  tw.world.serverUrl = server.Url();
  auto& aws = tw.world.CreateObject("MasterAWS").AddComponent<MasterAWS>();
  // Set before the call below, so that it runs under the short test limits.
  aws.connectTimeoutMs = kConnectMs;
  aws.deadlineMs = kDeadlineMs;
  int calls = 0;
  // Starts as true so that the final check passes only if the callback came and carried no reply.
  bool replied = true;
  LeaderboardView::current->GetTopTen([&](const std::optional<LambdaResponse>& r) {
    ++calls;
    replied = r.has_value();
  });
  int frames = 0;
  Clock::duration longestFrame{};
  // Steps the world until the callback arrives, counting frames and keeping the slowest one. The
  // transport is not polled here directly; the frames themselves have to bring the result.
  for (auto end = Clock::now() + kGiveUp; calls == 0 && Clock::now() < end; ++frames) {
    const auto before = Clock::now();
    tw.Step();
    longestFrame = std::max(longestFrame, Clock::now() - before);
    Breathe();
  }
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(replied);
  // The call stalls for about 600 ms and each turn sleeps about 1 ms, so far more than ten frames
  // fit. A frame that waited for the network would leave only a few and would also exceed the 300
  // ms limit below.
  EXPECT_GT(frames, 10);
  EXPECT_LT(longestFrame, std::chrono::milliseconds(kDeadlineMs / 2));
  // A call that timed out must be taken off the count just like one that was answered.
  EXPECT_EQ(aws.inFlight, 0);
}

}  // namespace
