// Request parsing and field rules: every wrong payload is a refusal, never an exception.
#include <gtest/gtest.h>

#include "server/Protocol.h"
#include "server/Week.h"

namespace {

using lb::Function;

// Checks the rules a request must meet before the leaderboard acts on it, and the week arithmetic
// behind the weekly list. ParseRequest takes a function and a body and returns either the filled
// fields or a refusal, so tests check refusal before reading anything else. The name, version and
// function-name rules are also tested directly, without a JSON body around them. Nothing here
// needs a store, a clock or a server, and the tests share no state.
constexpr const char* kGoodPush = R"({"id":"device-0001","name":"TAMU","score":1200,"version":"1.0.3"})";

TEST(Protocol, AcceptsWhatTheGameSends) {
  // The game's envelope with its odd spacing, and its score record without whitespace.
  lb::Request winner = lb::ParseRequest(Function::kGetWinner, R"({"request": "abc-DEF-123", "version":"1.0"})");
  // A fatal assertion, because the fields below mean something only when there is no refusal.
  ASSERT_FALSE(winner.refusal);
  EXPECT_EQ(winner.deviceId, "abc-DEF-123");
  EXPECT_EQ(winner.version, "1.0");
  EXPECT_FALSE(lb::ParseRequest(Function::kGetScores, R"({"request": "topscores", "version":"2"})").refusal);
  lb::Request push =
      lb::ParseRequest(Function::kPushScore, R"({"id":"device-0001","name":" TAMU-2 ?! ","score":2147483647,"version":"1.0.3"})");
  ASSERT_FALSE(push.refusal);
  EXPECT_EQ(push.record.name, " TAMU-2 ?! ") << "stored as sent, spaces and all";
  // The largest 32-bit signed value is still accepted; the table below has 2147483648, one more,
  // as a refusal.
  EXPECT_EQ(push.record.score, 2147483647);
  EXPECT_EQ(push.deviceId, "device-0001");
}

// One table of bodies, each paired with the function it is parsed for. Most rows are a good
// request with a single thing wrong, so a new rule is best covered by a row that breaks only that
// rule.
TEST(Protocol, RefusesEveryWrongPayload) {
  struct Case {
    Function fn;
    std::string body;
  };
  const std::string deep = std::string(3000, '[') + std::string(3000, ']');
  const Case cases[] = {
      // Not one flat object.
      {Function::kPushScore, ""},
      {Function::kPushScore, "null"},
      {Function::kPushScore, "[1,2]"},
      {Function::kPushScore, "{"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":1,"version":"1"} trailing)"},
      {Function::kPushScore, deep},
      {Function::kPushScore, R"({"id":"device-0001","name":{"a":1},"score":1,"version":"1"})"},
      {Function::kGetScores, std::string(5000, ' ') + R"({"request": "topscores", "version":"1"})"},
      // Keys: missing, unknown, duplicated.
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":1})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":1,"version":"1","cheat":true})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":1,"score":2,"version":"1"})"},
      {Function::kGetWinner, R"({"request": "device-0001"})"},
      {Function::kGetWinner, R"({"request": "device-0001", "version":"1", "x":1})"},
      // Ids.
      {Function::kPushScore, R"({"id":"short","name":"A","score":1,"version":"1"})"},
      {Function::kPushScore, R"({"id":")" + std::string(65, 'a') + R"(","name":"A","score":1,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device 0001","name":"A","score":1,"version":"1"})"},
      {Function::kPushScore, R"({"id":null,"name":"A","score":1,"version":"1"})"},
      {Function::kGetWinner, R"({"request": "device'; DROP TABLE winners;--", "version":"1"})"},
      {Function::kGetWinner, R"({"request": 12345678, "version":"1"})"},
      // Names.
      {Function::kPushScore, R"({"id":"device-0001","name":null,"score":1,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"THIRTEENCHARS","score":1,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A\u0007B","score":1,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A\nB","score":1,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A\u0085B","score":1,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"\u202eEVIL","score":1,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"\ud800","score":1,"version":"1"})"},
      {Function::kPushScore, "{\"id\":\"device-0001\",\"name\":\"\xC3\x28\",\"score\":1,\"version\":\"1\"}"},
      {Function::kPushScore, "{\"id\":\"device-0001\",\"name\":\"\xC0\xAF\",\"score\":1,\"version\":\"1\"}"},
      {Function::kPushScore, R"({"id":"device-0001","name":7,"score":1,"version":"1"})"},
      // Scores.
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":-1,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":2147483648,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":18446744073709551616,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":1e400,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":1.5,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":"100","version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":true,"version":"1"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":null,"version":"1"})"},
      // Versions.
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":1,"version":null})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":1,"version":"1.0-beta"})"},
      {Function::kPushScore, R"({"id":"device-0001","name":"A","score":1,"version":"12345678901234567"})"},
      {Function::kGetScores, R"({"request": "topscores", "version":""})"},
      // Requests.
      {Function::kGetScores, R"({"request": "bottomscores", "version":"1"})"},
      {Function::kGetScores, R"({"request": null, "version":"1"})"},
  };
  for (const Case& c : cases) {
    lb::Request r = lb::ParseRequest(c.fn, c.body);
    // Prints only the first 120 characters, as the nested-array body is 6000 long.
    ASSERT_TRUE(r.refusal) << c.body.substr(0, 120);
    EXPECT_FALSE(r.refusal->succeed);
    // Must come before get below, which throws when the value is not a string.
    ASSERT_TRUE(r.refusal->message.is_string());
    // Refusals name the field; they never echo what was sent.
    EXPECT_EQ(r.refusal->message.get<std::string>().find("DROP"), std::string::npos);
    // The reply must still be valid JSON when the request was not. By default nlohmann's dump
    // throws on invalid UTF-8, one more reason for a message not to carry the sent name.
    EXPECT_TRUE(nlohmann::json::parse(r.refusal->Body()).is_object());
  }
}

// Only what the game's name field can produce: it takes A-Z, 0-9, space and . - ! ? up to 12, and
// the game sends it upper-cased. Everything else would show as a name nobody can type or read.
TEST(Protocol, NamesAreWhatTheNameFieldCanProduce) {
  // TWELVE CHARS is exactly at the limit of 12, and a name of spaces alone is allowed.
  for (const char* good : {"A", "TAMU", "ZZ TOP 99", "WHAT?! .-", "TWELVE CHARS", " LEADING", "TRAILING ", "   "})
    EXPECT_TRUE(lb::ValidName(good)) << good;
  // A hex escape swallows every hex digit that follows it, so the letter after one must not be A
  // to F; otherwise split the literal in two.
  const char* bad[] = {
      "",
      "THIRTEEN CHAR",
      "tamu",              // lower case: the game sends upper case
      "TA\xE2\x80\x8BMU",  // zero-width space
      "TA\xC2\xA0MU",      // no-break space
      "\xE3\x85\xA4",      // Hangul filler, drawn as nothing
      "\xEF\xBB\xBFTAMU",  // byte order mark
      "TA\xE2\x80\xA8MU",  // line separator
      "\xE2\x80\x8FTAMU",  // right-to-left mark
      "\xE2\x80\xAETAMU",  // right-to-left override
      "TAMU\xEF\xBF\xBF",  // a noncharacter
      "\xF0\x9F\x98\x80",  // emoji
      "\xC3\x84NNE",       // a letter the font has no glyph for
      "TA\tMU",
      "TA_MU",
      "TA\"MU",
  };
  for (const char* name : bad) EXPECT_FALSE(lb::ValidName(name)) << name;
  // Through the parser, too, with the name JSON-escaped.
  EXPECT_TRUE(
      lb::ParseRequest(Function::kPushScore, R"({"id":"device-0001","name":"A\u200bB","score":1,"version":"1"})").refusal);
}

TEST(Protocol, VersionsAreDottedNumbers) {
  for (const char* good : {"1", "1.0", "10.2.33", "0.0.1"}) EXPECT_TRUE(lb::ValidVersion(good)) << good;
  // The last entry has only digits, so it is its length of 17 that is refused.
  for (const char* bad : {"", ".", "..", "1..10", ".1", "1.", "1.0-beta", "v1", "1 .0", "12345678901234567"})
    EXPECT_FALSE(lb::ValidVersion(bad)) << bad;
}

TEST(Protocol, VersionsCompareNumberByNumber) {
  // Compared as text, 1.10 would come before 1.9; as numbers, 9 is less than 10.
  EXPECT_LT(lb::CompareVersions("1.9", "1.10"), 0);
  // A missing part counts as zero, so 1 and 1.0 are the same version.
  EXPECT_EQ(lb::CompareVersions("1.0", "1"), 0);
  // Leading zeros do not matter: 01 and 1 are the same number.
  EXPECT_EQ(lb::CompareVersions("1.01", "1.1"), 0);
  // The first part that differs decides: 2 beats 1 whatever follows.
  EXPECT_GT(lb::CompareVersions("2", "1.99.99"), 0);
}

TEST(Protocol, FunctionNames) {
  EXPECT_EQ(lb::FunctionByName("tamurun_pushscore"), Function::kPushScore);
  EXPECT_EQ(lb::FunctionByName("tamurun_getscores"), Function::kGetScores);
  EXPECT_EQ(lb::FunctionByName("tamurun_getwinner"), Function::kGetWinner);
  // The match is on the whole name; a known name with something added is no match.
  EXPECT_FALSE(lb::FunctionByName("tamurun_getwinner2"));
  EXPECT_FALSE(lb::FunctionByName(""));
}

TEST(Week, StartsMondayMidnightUtcAndNamesIsoWeeks) {
  // 2026-12-21 is a Monday; 2026-12-20 23:59:59.999 still belongs to the week before.
  const std::int64_t monday = 1797811200000;  // 2026-12-21T00:00:00Z
  EXPECT_EQ(lb::WeekStartMs(monday), monday);
  // A week includes its first millisecond and excludes the first of the next, so the last one
  // inside is the start plus kWeekMs minus 1.
  EXPECT_EQ(lb::WeekStartMs(monday + lb::kWeekMs - 1), monday);
  EXPECT_EQ(lb::WeekStartMs(monday - 1), monday - lb::kWeekMs);
  EXPECT_EQ(lb::WeekLabel(monday), "2026-W52");
  EXPECT_EQ(lb::ParseWeek("2026-W52"), monday);
  // The Monday before the epoch is 1969-12-29, so the result is negative.
  EXPECT_EQ(lb::WeekStartMs(0), -3 * lb::kDayMs);  // the epoch was a Thursday
  // ISO years: 2020 has 53 weeks, 2021 does not; week 1 of 2026 starts on 2025-12-29.
  EXPECT_TRUE(lb::ParseWeek("2020-W53"));
  // Has the right form, so refusing it takes the calendar and not just the pattern.
  EXPECT_FALSE(lb::ParseWeek("2021-W53"));
  EXPECT_EQ(lb::WeekLabel(*lb::ParseWeek("2026-W01")), "2026-W01");
  // Agrees with the Monday above: 1797811200000 minus this is 30844800000 ms, which is 357 days or
  // 51 weeks, the distance from W01 to W52.
  EXPECT_EQ(*lb::ParseWeek("2026-W01"), 1766966400000);  // 2025-12-29T00:00:00Z
  // 2026-W+1 has the length of a real label, and a number parser that takes a sign would read its
  // week as 1, so both places must be digits.
  for (const char* bad : {"2026-W00", "2026W51", "2026-W5", "2026-w51", "26-W51-", "2026-W+1", ""})
    EXPECT_FALSE(lb::ParseWeek(bad)) << bad;
}

}  // namespace
