// The leaderboard's bytes: what the game sends, and how it reads what comes back.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "online/LambdaJson.h"

namespace {

TEST(LambdaJsonTest, EnvelopeHasItsExactSpacesAndEscapesOnlyWhatWouldBreakIt) {
  struct Case {
    std::string request, version, bytes;
  };
  const Case cases[] = {
      {"3f2a9c0d1e8b4a7f9c6d5e4b3a2f1e0d", "1.0.0", R"({"request": "3f2a9c0d1e8b4a7f9c6d5e4b3a2f1e0d", "version":"1.0.0"})"},
      {"topscores", "2.13.7", R"({"request": "topscores", "version":"2.13.7"})"},
      {"", "", R"({"request": "", "version":""})"},
      // A quote or a backslash would end the string early; they are escaped, and so is a control character.
      {R"(a"b\c)", "1\"", R"({"request": "a\"b\\c", "version":"1\""})"},
      {"tab\there", "1", R"({"request": "tab\there", "version":"1"})"},
      // Other text goes as it is, UTF-8 included; broken UTF-8 becomes U+FFFD.
      {"caf\xC3\xA9 \xE2\x98\x85", "1", "{\"request\": \"caf\xC3\xA9 \xE2\x98\x85\", \"version\":\"1\"}"},
      {"bad\xFF", "1", "{\"request\": \"bad\xEF\xBF\xBD\", \"version\":\"1\"}"},
  };
  for (const Case& c : cases) EXPECT_EQ(lambda::Envelope(c.request, c.version), c.bytes) << c.request;
}

TEST(LambdaJsonTest, ScoreRecordIsCompactInKeyOrderWithEmptyTextAsNull) {
  struct Case {
    Highscore h;
    std::string bytes;
  };
  const Case cases[] = {
      {{"3f2a", "TAMU FAN ", 1464, "1.0.0"}, R"({"id":"3f2a","name":"TAMU FAN ","score":1464,"version":"1.0.0"})"},
      {{"3f2a", "", 0, ""}, R"({"id":"3f2a","name":null,"score":0,"version":null})"},
      {{"", "A\"B\\C", -5, "1"}, R"({"id":null,"name":"A\"B\\C","score":-5,"version":"1"})"},
      {{"x", "J\xC3\x96RG \xE2\x98\x85", INT_MAX, "1"},
       "{\"id\":\"x\",\"name\":\"J\xC3\x96RG \xE2\x98\x85\",\"score\":2147483647,\"version\":\"1\"}"},
      {{"x", "NEW\nLINE", INT_MIN, "1"}, R"({"id":"x","name":"NEW\nLINE","score":-2147483648,"version":"1"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(lambda::WriteRecord(c.h), c.bytes) << c.h.name;
  EXPECT_EQ(lambda::WriteRecord(Winner{"3f2a", "K7Q2"}), R"({"id":"3f2a","secretKey":"K7Q2"})");
  // A new record takes the app's version.
  EXPECT_EQ(Highscore{}.version, tr::kAppVersion);
}

TEST(LambdaJsonTest, RepliesAreReadByKeyAndOnlyATrueSucceeds) {
  struct Case {
    const char* text;
    bool succeed;
    const char* message;   // dump of the field
    const char* message2;  // dump of the field
  };
  const Case cases[] = {
      {R"({"succeed":true,"message":"K7Q2"})", true, R"("K7Q2")", "null"},
      {R"({"succeed":true})", true, "null", "null"},  // a winner with an empty code
      {R"({"message":"oldversion"})", false, R"("oldversion")", "null"},
      {R"({})", false, "null", "null"},
      {R"({"succeed":"true","message":7})", false, "7", "null"},  // a text "true" is not a verdict
      {R"({"succeed":1})", false, "null", "null"},
      {R"({"succeed":null})", false, "null", "null"},
      {R"({"message":[{"name":"A","score":9}],"message2":[],"other":{"x":1}})", false, R"([{"name":"A","score":9}])", "[]"},
      {R"({"succeed":false,"succeed":true})", true, "null", "null"},  // the last of a repeated key
      {"  {\"succeed\" : true }\n", true, "null", "null"},
  };
  for (const Case& c : cases) {
    const auto r = lambda::ReadReply(c.text);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(r->succeed, c.succeed) << c.text;
    EXPECT_EQ(r->message.dump(), c.message) << c.text;
    EXPECT_EQ(r->message2.dump(), c.message2) << c.text;
  }
  const auto winner = lambda::ReadReply(R"({"succeed":true})");
  EXPECT_EQ(winner->MessageText(), "");
}

TEST(LambdaJsonTest, WhatIsNotAJsonObjectIsNoReply) {
  for (const char* text :
       {"", "null", "true", "[1,2]", "\"succeed\"", "{\"succeed\":true", "{} trailing", "<html>500</html>", "{\"a\":\"\x01\"}"}) {
    std::string why;
    EXPECT_FALSE(lambda::ReadReply(text, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

TEST(LambdaJsonTest, TextCallsReadUtf8AndRecordCallsReadAscii) {
  const std::string bytes = "{\"message\":\"na\xC3\xAFve \xE2\x98\x85\"}";
  EXPECT_EQ(lambda::ReadReply(lambda::Utf8Text(bytes))->MessageText(), "na\xC3\xAFve \xE2\x98\x85");
  // Every byte above 127 is one question mark.
  EXPECT_EQ(lambda::ReadReply(lambda::AsciiText(bytes))->MessageText(), "na??ve ???");
  // Malformed UTF-8 (a lone continuation byte, a cut sequence, an overlong form, a surrogate)
  // reads as U+FFFD instead of failing the whole reply.
  const std::string broken = "{\"message\":\"a\x80 b\xE2\x98 c\xC0\xAF d\xED\xA0\x80\"}";
  const auto r = lambda::ReadReply(lambda::Utf8Text(broken));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->MessageText(),
            "a\xEF\xBF\xBD b\xEF\xBF\xBD\xEF\xBF\xBD c\xEF\xBF\xBD\xEF\xBF\xBD d\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(lambda::Utf8Text("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
}

}  // namespace
