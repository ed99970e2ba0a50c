// The leaderboard page's watch buttons: which fetched runs can be played back here, and what the
// page says about the others.
#include <gtest/gtest.h>

#include "title/Title.h"

namespace {

LambdaResponse Fetched(bool succeed, nlohmann::json message) { return LambdaResponse{succeed, std::move(message), nullptr}; }

TEST(TitleWatch, OnlyAFetchedRunOfThisVersionIsTriedAndTheOthersSayWhy) {
  const nlohmann::json run = {{"name", "ACE"}, {"score", 900}, {"version", "1.0.0"}, {"recording", "{...}"}};
  nlohmann::json older = run;
  older["version"] = "0.9.2";
  struct Case {
    const char* what;
    std::optional<LambdaResponse> reply;
    const char* says;  // "" when the run is tried
  } cases[] = {
      {"a run of this version", Fetched(true, run), ""},
      {"no reply", std::nullopt, "COULD NOT BE FETCHED"},
      {"refused (listed without a proof)", Fetched(false, "that score was listed without a proof"), "NO RUN TO WATCH"},
      {"no recording", Fetched(true, {{"name", "ACE"}, {"version", "1.0.0"}}), "NO RUN TO WATCH"},
      {"another version", Fetched(true, older), "NOT WATCHABLE: PLAYED ON VERSION 0.9.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string why = Title::WatchRefusal(c.reply, "1.0.0");
    if (*c.says == '\0')
      EXPECT_EQ(why, "");
    else
      EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

}  // namespace
