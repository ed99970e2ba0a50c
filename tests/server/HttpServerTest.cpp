// The server on loopback: the functions, every kind of bad request, limits and the request log.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "HttpFixture.h"

namespace lbtest {
namespace {

using lb::testkit::HttpReply;

// For replies written by the server's own code; those of the HTTP library need not have this
// shape.
void ExpectReplyShape(const HttpReply& r) {
  EXPECT_EQ(r.Header("content-type"), "application/json");
  // With exceptions off, bad JSON gives a discarded value, which the object check below turns into
  // an ordinary failure.
  nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
  ASSERT_TRUE(j.is_object()) << r.body;
  // contains comes first because operator[] on a non-const object would add a missing key as null.
  EXPECT_TRUE(j.contains("succeed") && j["succeed"].is_boolean());
  EXPECT_TRUE(j.contains("message"));
  // Only its presence is checked, as message2 may be null.
  EXPECT_TRUE(j.contains("message2"));
}

TEST_F(HttpTest, AnswersTheThreeFunctionsAndHealth) {
  Start();
  HttpReply pushed = client->Post("/functions/tamurun_pushscore", PushBody("device-0001", "TAMU", 4200));
  ASSERT_EQ(pushed.status, 200);
  ExpectReplyShape(pushed);
  EXPECT_EQ(nlohmann::json::parse(pushed.body)["succeed"], true);

  HttpReply scores = client->Post("/functions/tamurun_getscores", R"({"request": "topscores", "version":"1.0"})");
  ASSERT_EQ(scores.status, 200);
  ExpectReplyShape(scores);
  const nlohmann::json s = nlohmann::json::parse(scores.body);
  EXPECT_EQ(s["message"], nlohmann::json::parse(R"([{"name":"TAMU","score":4200}])"));
  // A single push, made just now, has to appear the same in both lists.
  EXPECT_EQ(s["message2"], s["message"]);

  HttpReply winner = client->Post("/functions/tamurun_getwinner", EnvelopeBody("device-0001"));
  ASSERT_EQ(winner.status, 200);
  // Having the top score is not enough: no week has been awarded, so this is a refusal with status
  // 200.
  EXPECT_EQ(nlohmann::json::parse(winner.body)["succeed"], false);

  HttpReply health = client->Get("/health");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(nlohmann::json::parse(health.body)["succeed"], true);
}

TEST_F(HttpTest, BadRequestsGetA4xxOrARefusalNeverA5xx) {
  Start();
  // Stops before the blank line that ends the headers, so each case can add its own framing
  // headers.
  const std::string push = "POST /functions/tamurun_pushscore HTTP/1.1\r\nHost: x\r\n";
  // Always states the true length, so these cases fail on their path or content and not on their
  // framing.
  auto withBody = [&](const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  struct Case {
    std::string name, request;
    int status;        // 200 means a refusal: succeed false
    bool ours = true;  // false: refused by the HTTP library before our code sees it
  };
  // The cases go from framing to content. The nested arrays come to 4000 bytes, small enough to
  // get past the size check that stops 4097 and reach the parser. The control character is written
  // as a JSON escape, so the body is valid JSON and it is the name that gets refused. The swapped
  // payloads are well formed too, but belong to another function.
  const Case cases[] = {
      {"no length", push + "\r\n", 411},
      {"chunked", push + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 411},
      {"chunked with a length", push + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 411},
      {"oversized", push + "Content-Length: 4097\r\n\r\n" + std::string(4097, ' '), 413},
      {"huge length", push + "Content-Length: 99999999999999999999\r\n\r\n", 413, false},
      {"empty body", push + "Content-Length: 0\r\n\r\n", 400},
      {"wrong method", "GET /functions/tamurun_pushscore HTTP/1.1\r\nHost: x\r\n\r\n", 405},
      {"put", "PUT /functions/tamurun_getscores HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}", 405},
      {"unknown function", withBody("/functions/tamurun_deleteall", "{}"), 404},
      {"no function", withBody("/functions/", "{}"), 404},
      {"unknown path", "GET /admin HTTP/1.1\r\nHost: x\r\n\r\n", 404},
      {"post to health", withBody("/health", "{}"), 405},
      {"invalid json", withBody("/functions/tamurun_pushscore", "{\"id\":"), 200},
      {"wrong types", withBody("/functions/tamurun_pushscore", R"({"id":1,"name":2,"score":"3","version":4})"), 200},
      {"deep nesting", withBody("/functions/tamurun_getscores", std::string(2000, '[') + std::string(2000, ']')), 200},
      {"huge number",
       withBody("/functions/tamurun_pushscore", PushBody("device-0001", "A", 0).replace(40, 1, std::string(300, '9'))), 200},
      {"invalid utf-8", withBody("/functions/tamurun_pushscore", PushBody("device-0001", "\xFF\xFE")), 200},
      {"control character", withBody("/functions/tamurun_pushscore", PushBody("device-0001", "A\\u0000B")), 200},
      {"unknown key", withBody("/functions/tamurun_getscores", R"({"request": "topscores", "version":"1", "admin":true})"), 200},
      {"scores payload to push", withBody("/functions/tamurun_pushscore", EnvelopeBody("topscores")), 200},
      {"push payload to scores", withBody("/functions/tamurun_getscores", PushBody("device-0001")), 200},
      {"push payload to winner", withBody("/functions/tamurun_getwinner", PushBody("device-0001")), 200},
      {"scores request to winner", withBody("/functions/tamurun_getwinner", EnvelopeBody("topscores")), 200},
      {"id as scores request", withBody("/functions/tamurun_getscores", EnvelopeBody("device-0001")), 200},
      {"array body", withBody("/functions/tamurun_getwinner", "[\"device-0001\",\"1.0\"]"), 200},
  };
  for (const Case& c : cases) {
    // A new connection for each case, since a refused request can leave unread bytes or a closed
    // socket behind that would spoil the next one.
    lb::testkit::LoopbackClient fresh(server->Port());
    HttpReply r = fresh.Raw(c.request);
    EXPECT_EQ(r.status, c.status) << c.name;
    // Status 0 means no reply came and has already failed above, so there is no body to check.
    if (r.status == 0 || !c.ours) continue;
    ExpectReplyShape(r);
    if (c.status == 200) {
      EXPECT_EQ(nlohmann::json::parse(r.body)["succeed"], false) << c.name;
    }
  }
  // A garbage request line is answered by the HTTP layer itself, still not with a 5xx.
  lb::testkit::LoopbackClient garbage(server->Port());
  // Closing without an answer, status 0, is accepted here as well as a 4xx.
  HttpReply g = garbage.Raw("\x01\x02 nonsense\r\n\r\n");
  EXPECT_TRUE(g.status == 0 || (g.status >= 400 && g.status < 500)) << g.status;
  // The fixture's client takes no part in the bad requests, so this shows that the server still
  // works for others.
  EXPECT_EQ(client->Get("/health").status, 200);
  EXPECT_TRUE(store.Top(std::nullopt, 10).empty()) << "no bad request stored anything";
}

TEST_F(HttpTest, RateLimitsAnswer429PerAddressAndPerDevice) {
  lb::HttpOptions o = Unlimited();
  // Zero leaves pushes per address unlimited, so a 429 for a push can only come from the device
  // limit.
  o.limits = {/*addressReads=*/12, /*addressPushes=*/0, /*devicePushes=*/6, /*deviceReads=*/6};  // bursts of 2, 0, 1, 1
  Start(o);
  EXPECT_EQ(client->Post("/functions/tamurun_pushscore", PushBody("device-0001")).status, 200);
  HttpReply limited = client->Post("/functions/tamurun_pushscore", PushBody("device-0001"));
  EXPECT_EQ(limited.status, 429);
  ExpectReplyShape(limited);
  EXPECT_FALSE(limited.Header("retry-after").empty());
  // The first device has spent its burst of one, but the budget of the second is untouched.
  EXPECT_EQ(client->Post("/functions/tamurun_pushscore", PushBody("device-0002")).status, 200) << "other devices still push";

  // Winner checks: per device, and every read counts against the address.
  EXPECT_EQ(client->Post("/functions/tamurun_getwinner", EnvelopeBody("device-0001")).status, 200);
  // The device's burst of one is gone, yet this refused read still counts against the address.
  // That makes two address reads, its whole burst, so the getscores below is refused although it
  // names no device.
  EXPECT_EQ(client->Post("/functions/tamurun_getwinner", EnvelopeBody("device-0001")).status, 429);
  EXPECT_EQ(client->Post("/functions/tamurun_getscores", EnvelopeBody("topscores")).status, 429) << "the address spent its burst";
  EXPECT_EQ(client->Get("/health").status, 200) << "health checks are never limited";
}

TEST_F(HttpTest, LogsOneLinePerRequestWithoutIdsOrCodes) {
  Start();
  const std::int64_t lastWeek = lb::WeekStartMs(lb::NowMs()) - lb::kWeekMs;
  std::promise<bool> stored;
  // A push over HTTP carries no time of its own, so a score for last week has to go straight into
  // the store. The award needs it there, hence the wait on the promise.
  store.Push({"secret-device-77", "WIN", 5, "1.0"}, lastWeek + 1, [&](bool ok) { stored.set_value(ok); });
  ASSERT_TRUE(stored.get_future().get());
  std::optional<lb::Award> award = board->AwardWeek(lastWeek);
  ASSERT_TRUE(award);

  EXPECT_EQ(client->Post("/functions/tamurun_pushscore", PushBody("secret-device-77")).status, 200);
  HttpReply w = client->Post("/functions/tamurun_getwinner", EnvelopeBody("secret-device-77"));
  // Shows that the code really passed through the server, without which its absence from the log
  // would prove nothing.
  EXPECT_EQ(nlohmann::json::parse(w.body)["message"], award->code);
  EXPECT_EQ(client->Get("/nothing").status, 404);
  client->Close();
  // The line is written when the request completes; wait for all three.
  for (int i = 0; i < 500 && Log().size() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const std::vector<std::string> lines = Log();
  ASSERT_EQ(lines.size(), 3u);
  // rfind with position 0 is a starts-with test: it matches only at the very beginning of the
  // line.
  EXPECT_EQ(lines[0].rfind("POST /functions/tamurun_pushscore 200 ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("ms"), std::string::npos);
  EXPECT_EQ(lines[2].rfind("GET /nothing 404 ", 0), 0u) << lines[2];
  // Searching for the common prefix also catches a device id that was cut short in the log.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("secret-device"), std::string::npos) << line;
    EXPECT_EQ(line.find(award->code), std::string::npos) << line;
  }
}

TEST_F(HttpTest, SlowClientsAreCutOffAfterTheTimeout) {
  lb::HttpOptions o = Unlimited();
  o.timeoutSeconds = 1;
  Start(o);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(server->Port()));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Promises 50 bytes of body and sends 5, so the server is left waiting for the other 45.
  const std::string partial = "POST /functions/tamurun_pushscore HTTP/1.1\r\nContent-Length: 50\r\n\r\n{\"id\"";
  ASSERT_EQ(send(fd, partial.data(), partial.size(), MSG_NOSIGNAL), static_cast<ssize_t>(partial.size()));
  const auto start = std::chrono::steady_clock::now();
  pollfd p{fd, POLLIN, 0};
  char buf[512];
  // poll also reports a socket as readable when the peer has closed it, so a value of 1 covers
  // both an answer and a close. The recv below tells them apart.
  ASSERT_EQ(poll(&p, 1, 10000), 1);
  // 0 is an orderly close and -1 a reset; a positive count would be an answer.
  EXPECT_LE(recv(fd, buf, sizeof buf, 0), 0) << "closed, not answered";
  // Far more than the one-second timeout, to leave room for a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
  close(fd);
  EXPECT_EQ(client->Get("/health").status, 200);
}

// Whether the server closed `fd` (or reset it) within `ms`, having sent nothing.
bool ClosedWithin(int fd, int ms) {
  // A close makes the socket readable, and recv then returns 0 or -1. Bytes received count as not
  // closed, and are used up by the check. With ms at 0 this only looks and does not wait.
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, ms) != 1) return false;
  char buf[64];
  return recv(fd, buf, sizeof buf, 0) <= 0;
}

TEST_F(HttpTest, AFullServerFreesIdleConnectionsForNewcomers) {
  lb::HttpOptions o = Unlimited();
  o.maxConnections = 16;
  // The idle connections share one address, so its cap is lifted and the total of 16 is what fills
  // up.
  o.perAddressConnections = 0;
  o.timeoutSeconds = 60;
  Start(o);
  // The fixture's own client could hold one of the sixteen places.
  client.reset();
  // Sixteen connections that say nothing fill the server; before, a newcomer waited for the whole
  // timeout of a minute.
  std::vector<int> idle;
  for (int i = 0; i < 16; ++i) idle.push_back(lb::testkit::Dial(server->Port()));
  const auto start = std::chrono::steady_clock::now();
  lb::testkit::LoopbackClient newcomer(server->Port(), 30000);
  // This can only succeed once the server has given up an idle connection to make room.
  EXPECT_EQ(newcomer.Get("/health").status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "well before the timeout";
  int closed = 0;
  for (int fd : idle) {
    closed += ClosedWithin(fd, 100) ? 1 : 0;
    close(fd);
  }
  // How many connections are freed is left open; at least one has to go.
  EXPECT_GT(closed, 0);
}

// One address with many slow connections (a header byte every 300 ms, never silent for long):
// those over its cap are closed at once, the rest when their request's deadline passes, and
// another address is served all along.
TEST_F(HttpTest, OneAddressCannotShutOthersOut) {
  lb::HttpOptions o = Unlimited();
  // Each number leaves one cause for each close: 200 places are ample for 40 connections, so only
  // the cap of 8 turns any away, and the 60-second timeout is longer than the loop below runs, so
  // it cannot be what ends the rest.
  o.maxConnections = 200;
  o.perAddressConnections = 8;
  o.requestSeconds = 2;
  o.timeoutSeconds = 60;
  Start(o);
  std::vector<int> slow;
  for (int i = 0; i < 40; ++i) {
    const int fd = lb::testkit::Dial(server->Port(), "127.0.0.1");
    ASSERT_GE(fd, 0);
    // No blank line follows, so the request stays unfinished. The result of send is ignored
    // because a connection over the cap may already be closed.
    const std::string line = "POST /functions/tamurun_pushscore HTTP/1.1\r\nHost: x\r\n";
    (void)send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    slow.push_back(fd);
  }
  // Beyond the cap: closed at once, before any deadline.
  int refused = 0;
  for (int fd : slow) refused += ClosedWithin(fd, 500) ? 1 : 0;
  // 40 connections less the 8 allowed and 2 of slack: at least 30 have to be closed.
  EXPECT_GE(refused, 40 - 8 - 2) << "a few may slip in while others are counted";
  lb::testkit::LoopbackClient other(server->Port(), 5000, "127.0.0.2");
  EXPECT_EQ(other.Get("/health").status, 200) << "another address is served";

  const auto start = std::chrono::steady_clock::now();
  // Starts at all 40, including those already refused: their descriptors are still open here, and
  // the first pass counts them as gone.
  int open = static_cast<int>(slow.size());
  std::vector<bool> gone(slow.size(), false);
  while (open > 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(15)) {
    for (std::size_t i = 0; i < slow.size(); ++i) {
      if (gone[i]) continue;
      // The extra byte lengthens the unfinished header, so the connection is never idle for long.
      // MSG_NOSIGNAL makes a send to a closed connection return an error instead of killing the
      // test with SIGPIPE.
      if (send(slow[i], "X", 1, MSG_NOSIGNAL) != 1 || ClosedWithin(slow[i], 0)) {
        gone[i] = true;
        --open;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  EXPECT_EQ(open, 0) << "slow requests end at their deadline, however often they send a byte";
  // The descriptors are closed only now, so that none of their numbers is reused while the loop
  // still polls them.
  for (int fd : slow) close(fd);
  EXPECT_EQ(other.Get("/health").status, 200);
}

// Behind a trusted balancer the player is the address in X-Forwarded-For, and IPv6 players are
// limited by their /64; from anyone else the header counts for nothing.
TEST_F(HttpTest, PerAddressLimitsSeePlayersBehindATrustedProxyAndIpv6By64) {
  lb::HttpOptions o = Unlimited();
  // With a burst of one, the second request counted under the same key gets a 429, so each status
  // tells whether two requests share a key.
  o.limits.addressReads = 6;  // a burst of one
  o.trustedProxies = {*lb::Subnet::Parse("127.0.0.1/32")};
  Start(o);
  // from is the address the connection really comes from, forwarded is what its header claims.
  auto scores = [&](const std::string& from, const std::string& forwarded) {
    lb::testkit::LoopbackClient c(server->Port(), 5000, from);
    const std::string body = EnvelopeBody("topscores");
    return c
        .Raw("POST /functions/tamurun_getscores HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + forwarded +
             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body)
        .status;
  };
  EXPECT_EQ(scores("127.0.0.1", "2001:db8:1:2::1"), 200);
  // Both addresses start with the groups 2001:db8:1:2, which are the 64 bits that count.
  EXPECT_EQ(scores("127.0.0.1", "2001:db8:1:2:ffff::9"), 429) << "the same /64";
  EXPECT_EQ(scores("127.0.0.1", "2001:db8:1:3::1"), 200) << "another /64";
  EXPECT_EQ(scores("127.0.0.1", "198.51.100.7, 127.0.0.1"), 200) << "the hop before the balancer";
  // IPv4 players are told apart by the full address, so .8 does not share the budget of .7.
  EXPECT_EQ(scores("127.0.0.1", "198.51.100.8"), 200);
  // Not a trusted proxy: its header is ignored, so both requests are its own.
  EXPECT_EQ(scores("127.0.0.3", "198.51.100.9"), 200);
  // The headers name two different players, but both requests count under 127.0.0.3.
  EXPECT_EQ(scores("127.0.0.3", "198.51.100.10"), 429);
}

TEST(ClientAddress, KeysAndSubnets) {
  auto key = [](const char* a) { return lb::IpAddress::Parse(a)->LimitKey(); };
  EXPECT_EQ(key("2001:db8:1:2::1"), key("2001:db8:1:2:abcd:ef01:2345:6789"));
  EXPECT_NE(key("2001:db8:1:2::1"), key("2001:db8:1:3::1"));
  // An IPv4 address in IPv6 form gets its plain IPv4 key. By /64 all such addresses would share
  // one key, since their first 64 bits are zero.
  EXPECT_EQ(key("::ffff:203.0.113.7"), "203.0.113.7");
  EXPECT_NE(key("203.0.113.7"), key("203.0.113.8"));
  const lb::Subnet net = *lb::Subnet::Parse("10.1.0.0/16");
  // Only the first 16 bits, 10.1, have to agree.
  EXPECT_TRUE(net.Contains(*lb::IpAddress::Parse("10.1.200.3")));
  EXPECT_FALSE(net.Contains(*lb::IpAddress::Parse("10.2.0.1")));
  EXPECT_FALSE(net.Contains(*lb::IpAddress::Parse("::ffff:10.2.0.1")));
  // Among these are prefixes one bit longer than their address: 33 for IPv4's 32 and 129 for
  // IPv6's 128.
  for (const char* bad : {"10.0.0.0/33", "10.0.0.0/", "nowhere", "::1/129", ""}) EXPECT_FALSE(lb::Subnet::Parse(bad)) << bad;
}

// Requests that two readers could frame differently are refused and their connection closed, so
// nothing hidden behind them is ever answered.
TEST_F(HttpTest, AmbiguousFramingIsA400AndACloseNeverASmuggledRequest) {
  Start();
  const std::string body = EnvelopeBody("topscores");
  // A complete request placed behind the ambiguous one. If the server read on past the first, this
  // would bring a second answer.
  const std::string hidden = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string head = "POST /functions/tamurun_getscores HTTP/1.1\r\nHost: x\r\n";
  const std::string n = std::to_string(body.size());
  struct Case {
    std::string name, request;
  };
  // In the first case one length ends at body and the other takes in hidden as well, so the two
  // disagree on where the next request begins. In the next two, a reader that accepts the space or
  // tab sees a chunked body, and one that does not goes by the length.
  const Case cases[] = {
      {"two lengths", head + "Content-Length: " + n + "\r\nContent-Length: " + std::to_string(body.size() + hidden.size()) +
                          "\r\n\r\n" + body + hidden},
      {"space before the colon", head + "Content-Length: " + n + "\r\nTransfer-Encoding : chunked\r\n\r\n" + body + hidden},
      {"tab before the colon", head + "Content-Length: " + n + "\r\nTransfer-Encoding\t: chunked\r\n\r\n" + body + hidden},
      {"NUL in a path", "GET /index.html%00.png HTTP/1.1\r\nHost: x\r\n\r\n" + hidden},
  };
  for (const Case& c : cases) {
    const int fd = lb::testkit::Dial(server->Port());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(send(fd, c.request.data(), c.request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.request.size()));
    std::string got;
    char buf[4096];
    // Reads until the close, or five seconds of silence, instead of stopping at the first answer,
    // so a second one would be collected too.
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 5000) != 1) break;
      const ssize_t r = recv(fd, buf, sizeof buf, 0);
      if (r <= 0) break;
      got.append(buf, static_cast<std::size_t>(r));
    }
    close(fd);
    EXPECT_EQ(got.rfind("HTTP/1.1 400", 0), 0u) << c.name << ": " << got.substr(0, 80);
    // The search starts at 5 to step over the status line at 0, so any hit would be another
    // answer.
    EXPECT_EQ(got.find("HTTP/1.1", 5), std::string::npos) << c.name << ": one answer, then the close";
  }
  // The same length twice frames the request one way only.
  EXPECT_EQ(client->Raw(head + "Content-Length: " + n + "\r\nContent-Length: " + n + "\r\n\r\n" + body).status, 200);
}

}  // namespace
}  // namespace lbtest
