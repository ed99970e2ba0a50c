// Proven runs on a real server on loopback, with a verifier that answers what each recording tells
// it: tickets, every kind of refused proof, the lists of proven scores only, and stored runs.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "HttpFixture.h"
#include "server/Gzip.h"

namespace lbtest {
namespace {

using lb::testkit::HttpReply;
using nlohmann::json;

constexpr const char* kDevice = "device-proof-1";
// Where the hand-moved clock starts, in Unix milliseconds. Tests add to `now` rather than sleep,
// so a minute, a day or a week passes at once.
constexpr std::int64_t kStartMs = 1'790'000'000'000;

std::string Recording(const json& standin, std::uint64_t frames = 600, bool closed = true) {
  std::string r = "{\"recording\":1}\n{\"seed\":1}\n{\"standin\":" + standin.dump() + "}\n";
  if (closed) r += "{\"end\":{\"checksum\":\"0\",\"frames\":" + std::to_string(frames) + "}}\n";
  return r;
}

// Starts a server with proofs switched on and speaks to it as the game would. The usual path is
// StartProving, then Ticket, a step of `now`, Proof around a Recording, and Call to push it.
class RunProofTest : public HttpTest {
 protected:
  // The defaults suit most tests: unproven scores stay off the lists, and request limits are out
  // of the way so that only the proof rules can refuse a call.
  void StartProving(bool acceptUnproven = false, unsigned cpuSeconds = 20, unsigned workers = 2,
                    lb::HttpOptions http = Unlimited()) {
    lb::LeaderboardOptions o;
    // The server takes its time from `now`, so ticket age and week bounds follow the test's steps.
    o.clock = [this] { return now.load(); };
    o.acceptUnproven = acceptUnproven;
    // With no cache, a list read straight after a push must already show it, and no test has to
    // wait.
    o.cacheMs = 0;
    o.verify.command = {TR_STANDIN_VERIFIER};
    o.verify.cpuSeconds = cpuSeconds;
    o.verify.workers = workers;
    // Far above the 600 frames a Recording claims by default, and below the 500'000 of the
    // "endless" case.
    o.verify.maxFrames = 100'000;
    // The callback may run on server threads, hence the lock around the shared vector.
    o.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex);
      proofLog.push_back(line);
    };
    Start(http, o);
  }
  // Returns the reply's JSON with the HTTP status added under `status`, so one value carries both
  // the transport's answer and the function's own `succeed` and `message`.
  json Call(const std::string& fn, const json& body) {
    HttpReply r = client->Post("/functions/" + fn, body.dump());
    json j = json::parse(r.body, nullptr, false);
    j["status"] = r.status;
    return j;
  }
  // Returns the reply's message, which holds the ticket and the seed to play with. The check is an
  // EXPECT because gtest's fatal ASSERT needs a function returning void.
  json Ticket(const std::string& device = kDevice) {
    json t = Call("tamurun_startrun", {{"id", device}, {"version", TR_GAME_VERSION}});
    EXPECT_EQ(t["succeed"], true) << t;
    return t["message"];
  }
  // `score` is the claimed one, apart from the score inside the recording, so a test can make the
  // two disagree. The ticket's seed is not sent here: it reaches the server only through the
  // recording.
  json Proof(const json& ticket, std::int32_t score, const std::string& recording, const std::string& device = kDevice) {
    return {{"ticket", ticket["ticket"]}, {"id", device},          {"name", "TAMU"}, {"score", score},
            {"version", TR_GAME_VERSION}, {"recording", recording}};
  }
  json Listed() { return Call("tamurun_getscores", {{"request", "topscores"}, {"version", "1.0"}}); }

  // Atomic because server threads read it while the test thread moves it.
  std::atomic<std::int64_t> now{kStartMs};
  std::vector<std::string> proofLog;
};

TEST_F(RunProofTest, AProvenScoreIsListedAndItsRunCanBeFetched) {
  StartProving();
  const json t = Ticket();
  ASSERT_TRUE(t["ticket"].is_string() && t["seed"].is_number_unsigned()) << t;
  EXPECT_NE(Ticket()["ticket"], t["ticket"]);  // every call makes a fresh one
  // The 50 seconds of play claimed below must fit in the time since the ticket; a minute leaves
  // room.
  now += 60'000;
  const std::string rec = Recording({{"score", 4200}, {"seed", t["seed"]}, {"playedNs", 50'000'000'000}});
  json proof = Proof(t, 4200, rec);
  proof["name"] = " TAMU ";  // listed as sent, like a plain push's
  const json proven = Call("tamurun_pushrun", proof);
  EXPECT_EQ(proven["succeed"], true) << proven;
  EXPECT_EQ(proven["message"], "proven");
  EXPECT_EQ(Listed()["message"], json::parse(R"([{"name":" TAMU ","score":4200}])"));

  const json run = Call("tamurun_getrun", {{"list", "weekly"}, {"rank", 1}, {"version", "1.0"}});
  ASSERT_EQ(run["succeed"], true) << run;
  EXPECT_EQ(run["message"]["recording"], rec);
  EXPECT_EQ(run["message"]["score"], 4200);
  EXPECT_EQ(run["message"]["version"], TR_GAME_VERSION);
  // Only one run is listed, so rank 2 has nothing to return.
  EXPECT_EQ(Call("tamurun_getrun", {{"list", "alltime"}, {"rank", 2}, {"version", "1.0"}})["succeed"], false);

  // A stored run goes compressed to a client that takes gzip.
  const std::string ask = R"({"list":"alltime","rank":1,"version":"1.0"})";
  // Written out by hand to set the Accept-Encoding header; Content-Length has to match the body's
  // bytes exactly.
  HttpReply gz = client->Raw("POST /functions/tamurun_getrun HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\nContent-Length: " +
                             std::to_string(ask.size()) + "\r\n\r\n" + ask);
  ASSERT_EQ(gz.status, 200);
  EXPECT_EQ(gz.Header("content-encoding"), "gzip");
  // If unpacking fails, "{}" stands in: its `recording` reads as null, and the comparison fails
  // without an exception from the empty optional.
  EXPECT_EQ(json::parse(lb::Gunzip(gz.body, 1 << 20).value_or("{}"))["message"]["recording"], rec);
}

TEST_F(RunProofTest, RefusesEveryProofThatDoesNotHold) {
  StartProving();
  // `proof` is a function and not a ready value, because each case needs the token and seed of a
  // ticket made just before it runs.
  struct Case {
    const char* what;
    std::function<json(const json& ticket)> proof;
    const char* reason;
  };
  // An honest report: the ticket's own seed and 30 seconds of play. Most cases start from it and
  // spoil one thing, so the reason given can be pinned to that change.
  const auto standin = [](const json& t, std::int32_t score) {
    return json{{"score", score}, {"seed", t["seed"]}, {"playedNs", 30'000'000'000}};
  };
  const Case cases[] = {
      {"claimed one more than the replay", [&](const json& t) { return Proof(t, 101, Recording(standin(t, 100))); },
       "the score is not the replay's"},
      {"another seed",
       [&](const json& t) {
         json s = standin(t, 100);
         // Flipping the lowest bit gives a different seed whatever the ticket's was.
         s["seed"] = t["seed"].get<std::uint64_t>() ^ 1;
         return Proof(t, 100, Recording(s));
       },
       "not played with the ticket's seed"},
      {"cut short", [&](const json& t) { return Proof(t, 100, Recording(standin(t, 100), 600, false)); }, "cut or damaged"},
      {"not a recording", [&](const json& t) { return Proof(t, 100, "{\"frame\":1,\"key\":\"space\"}"); }, "cut or damaged"},
      {"game not over",
       [&](const json& t) {
         json s = standin(t, 100);
         s["ended"] = false;
         return Proof(t, 100, Recording(s));
       },
       "does not end"},
      {"assisted",
       [&](const json& t) {
         json s = standin(t, 100);
         s["assisted"] = true;
         return Proof(t, 100, Recording(s));
       },
       "assist"},
      {"played on another version",
       [&](const json& t) {
         json s = standin(t, 100);
         // Changes the version the replay reports; the next case changes the one in the request
         // instead, and the two are refused for different reasons.
         s["version"] = "0.9";
         return Proof(t, 100, Recording(s));
       },
       "another version"},
      {"sent as another version",
       [&](const json& t) {
         json p = Proof(t, 100, Recording(standin(t, 100)));
         p["version"] = "9.9";
         return p;
       },
       "is not this server's"},
      {"stretched clock",
       [&](const json& t) {
         json s = standin(t, 100);
         s["playedNs"] = 3'600'000'000'000;  // an hour played in the minute since the ticket
         return Proof(t, 100, Recording(s));
       },
       "played time exceeds"},
      {"another device's ticket", [&](const json& t) { return Proof(t, 100, Recording(standin(t, 100)), "device-proof-2"); },
       "another device"},
      {"unknown ticket",
       [&](const json& t) {
         json p = Proof(t, 100, Recording(standin(t, 100)));
         p["ticket"] = std::string(32, 'a');
         return p;
       },
       "unknown ticket"},
      {"endless", [&](const json& t) { return Proof(t, 100, Recording(standin(t, 100), 500'000)); }, "over 100000 frames"},
      {"verifier crashes",
       [&](const json& t) {
         json s = standin(t, 100);
         s["crash"] = true;
         return Proof(t, 100, Recording(s));
       },
       "the replay crashed"},
      {"verifier talks nonsense",
       [&](const json& t) {
         json s = standin(t, 100);
         s["garbage"] = true;
         return Proof(t, 100, Recording(s));
       },
       "not JSON"},
  };
  // Every case gets its own ticket, since a refused proof uses its ticket up. The minute added
  // covers the honest 30 seconds, so only the "stretched clock" case exceeds it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const json t = Ticket();
    now += 60'000;
    const json r = Call("tamurun_pushrun", c.proof(t));
    // A refusal is an ordinary answer: status 200 with `succeed` false and the reason in
    // `message`.
    EXPECT_EQ(r["status"], 200);
    EXPECT_EQ(r["succeed"], false);
    EXPECT_NE(r["message"].get<std::string>().find(c.reason), std::string::npos) << r;
  }
  // A name the game cannot type is refused as a plain push's is, before any replay.
  json badName = Proof(Ticket(), 100, Recording(standin(Ticket(), 100)));
  // U+202E turns the direction of the text after it. The recording also carries the seed of a
  // second ticket, so an answer about the name shows that the name is looked at first.
  badName["name"] = "tamu\u202e";
  const json refused = Call("tamurun_pushrun", badName);
  EXPECT_EQ(refused["succeed"], false);
  EXPECT_NE(refused["message"].get<std::string>().find("bad name"), std::string::npos) << refused;
  EXPECT_EQ(Listed()["message"], json::array());
  // Refusals are logged by kind: neither ticket nor device id ever appears.
  std::lock_guard lock(logMutex);
  // At least one line per refused case; the bad name may add more.
  EXPECT_GE(proofLog.size(), std::size(cases));
  for (const std::string& line : proofLog) {
    EXPECT_EQ(line.find(kDevice), std::string::npos) << line;
    EXPECT_EQ(line.find("device-proof-2"), std::string::npos) << line;
  }
}

TEST_F(RunProofTest, ATicketProvesOneGameOfItsDeviceForADay) {
  StartProving();
  // Claims one second of play and the same score in the proof and the recording, so only the
  // ticket's state can decide the answer.
  auto proofFor = [&](const json& t, std::int32_t score) {
    return Proof(t, score, Recording({{"score", score}, {"seed", t["seed"]}, {"playedNs", 1'000'000'000}}));
  };
  const json t = Ticket();
  now += 5'000;
  EXPECT_EQ(Call("tamurun_pushrun", proofFor(t, 10))["message"], "proven");
  // A different score makes no difference: the ticket is spent, not the score.
  const json again = Call("tamurun_pushrun", proofFor(t, 20));
  EXPECT_EQ(again["message"], "the ticket was used already");

  // A refused proof uses its ticket up too: no second guess at the score.
  const json guessed = Ticket();
  // Claims 99 where the replay gives 98. The next push claims the right 98 on the same ticket and
  // is still turned away.
  EXPECT_EQ(Call("tamurun_pushrun", Proof(guessed, 99, Recording({{"score", 98}, {"seed", guessed["seed"]}})))["succeed"], false);
  EXPECT_EQ(Call("tamurun_pushrun", proofFor(guessed, 98))["message"], "the ticket was used already");

  // Another device's attempt leaves the owner's ticket usable.
  const json mine = Ticket();
  EXPECT_EQ(
      Call("tamurun_pushrun", Proof(mine, 7, Recording({{"score", 7}, {"seed", mine["seed"]}}), "device-proof-2"))["message"],
      "the ticket belongs to another device");
  // The clock has not moved since this ticket was made, yet one second of play is proven, so the
  // played-time check leaves some slack.
  EXPECT_EQ(Call("tamurun_pushrun", proofFor(mine, 7))["message"], "proven");

  const json old = Ticket();
  // Exactly kDayMs after it was made the ticket is already expired; the last usable moment comes
  // before that.
  now += lb::kDayMs;
  EXPECT_EQ(Call("tamurun_pushrun", proofFor(old, 30))["message"], "the ticket expired");

  EXPECT_EQ(Call("tamurun_startrun", {{"id", kDevice}, {"version", "0.1"}})["succeed"], false);
}

TEST_F(RunProofTest, PlainPushesAreKeptButNeitherListedNorAwarded) {
  StartProving();
  // The largest 32-bit score would lead any list or week it counted in, so a leak cannot go
  // unnoticed.
  const json plain = Call("tamurun_pushscore", json::parse(PushBody("device-plain-1", "SHELL", 2147483647)));
  EXPECT_EQ(plain["succeed"], true);  // the old client's bytes and answer are unchanged
  EXPECT_EQ(Listed()["message"], json::array());
  sqlite3* db = nullptr;
  // The lists hide the score, so the test looks in the database file itself, read-only beside the
  // running server.
  ASSERT_EQ(sqlite3_open_v2((dir / "board.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM scores WHERE score = 2147483647", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 1);
  // The statement goes first: sqlite3_close refuses to close a connection that still has one open.
  sqlite3_finalize(st);
  sqlite3_close(db);
  now += lb::kWeekMs;
  // After a week's step, the start of the current week less one week is the start of the week the
  // push fell in.
  EXPECT_FALSE(board->AwardWeek(lb::WeekStartMs(now) - lb::kWeekMs).has_value()) << "an unproven score won the week";
}

TEST_F(RunProofTest, AcceptUnprovenListsPlainPushesWithoutARunToWatch) {
  StartProving(/*acceptUnproven=*/true);
  EXPECT_EQ(Call("tamurun_pushscore", json::parse(PushBody("device-plain-1", "OLD", 500)))["succeed"], true);
  EXPECT_EQ(Listed()["message"], json::parse(R"([{"name":"OLD","score":500}])"));
  const json run = Call("tamurun_getrun", {{"list", "alltime"}, {"rank", 1}, {"version", "1.0"}});
  EXPECT_EQ(run["succeed"], false);
  // Rank 1 exists here but has no recording, so the reason differs from that of an empty rank.
  EXPECT_NE(run["message"].get<std::string>().find("without a proof"), std::string::npos);
}

TEST_F(RunProofTest, ProofsMayArriveCompressedAndABombIsRefused) {
  StartProving();
  const json t = Ticket();
  now += 60'000;
  const std::string body = Proof(t, 55, Recording({{"score", 55}, {"seed", t["seed"]}})).dump();
  const std::string gz = lb::Gzip(body);
  // Content-Length counts the compressed bytes, as these are what travels.
  HttpReply ok = client->Raw("POST /functions/tamurun_pushrun HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\nContent-Length: " +
                             std::to_string(gz.size()) + "\r\n\r\n" + gz);
  EXPECT_EQ(json::parse(ok.body)["message"], "proven") << ok.body;

  // 64 MiB of spaces pack down to about a thousandth of that, so the size on the wire gives no
  // hint of the size unpacked.
  const std::string bomb = lb::Gzip(std::string(64u << 20, ' '));
  HttpReply refused =
      client->Raw("POST /functions/tamurun_pushrun HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\nContent-Length: " +
                  std::to_string(bomb.size()) + "\r\n\r\n" + bomb);
  EXPECT_EQ(refused.status, 400);
  // Here a body marked as gzip gets 415: getscores does not take the encoding that pushrun does.
  HttpReply plainFn = client->Raw(
      "POST /functions/tamurun_getscores HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\nContent-Length: 2\r\n\r\n{}");
  EXPECT_EQ(plainFn.status, 415);
}

TEST_F(RunProofTest, ProofsOfOneDeviceAreRateLimited) {
  lb::HttpOptions http = Unlimited();
  http.limits.deviceProofs = 6;  // a burst of one
  StartProving(false, 20, 2, http);
  const json t = Ticket();
  const std::string rec = Recording({{"score", 1}, {"seed", t["seed"]}});
  EXPECT_EQ(Call("tamurun_pushrun", Proof(t, 1, rec))["message"], "proven");
  // A new ticket does not help, because the allowance belongs to the device.
  const json again = Call("tamurun_pushrun", Proof(Ticket(), 1, rec));
  EXPECT_EQ(again["status"], 429);
  // The recording still has the first ticket's seed, so only the status is checked: 200 means the
  // second device got past the limit, whatever became of its proof.
  EXPECT_EQ(Call("tamurun_pushrun", Proof(Ticket("device-proof-2"), 1, rec, "device-proof-2"))["status"], 200);
}

TEST_F(RunProofTest, AnEndlessReplayIsKilledAtItsCpuDeadlineWhileOtherRequestsFlow) {
  // A single worker, so the endless replay occupies all the proving there is while the lists are
  // timed.
  StartProving(false, /*cpuSeconds=*/1, /*workers=*/1);
  const json t = Ticket();
  std::atomic<bool> answered{false};
  json endless;
  std::thread prover([&] {
    // The prover needs its own connection, as the main thread is using `client` for the lists, and
    // a long timeout to outlast the deadline.
    lb::testkit::LoopbackClient own(server->Port(), 60000);
    HttpReply r = own.Post("/functions/tamurun_pushrun", Proof(t, 1, Recording({{"spin", true}, {"seed", t["seed"]}})).dump());
    endless = json::parse(r.body, nullptr, false);
    answered = true;
  });
  // While the replay burns its CPU, the lists answer at their usual pace.
  double worstMs = 0;
  // The pauses come to 400 ms, less than the one second of CPU the replay may burn. The loop stops
  // once the proof is answered, as later timings would show nothing.
  for (int i = 0; i < 20 && !answered; ++i) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Listed()["status"], 200);
    worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // `endless` is written by the other thread and may be read only after this join.
  prover.join();
  EXPECT_NE(endless["message"].get<std::string>().find("CPU deadline"), std::string::npos) << endless;
  EXPECT_LT(worstMs, 1000.0);
}

}  // namespace
}  // namespace lbtest
