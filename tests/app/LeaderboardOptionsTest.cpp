// Where the game's leaderboard calls go: the command line over the environment over the build.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Leaderboard.h"
#include "session/Options.h"

namespace {

TEST(LeaderboardOptionsTest, TheCommandLineBeatsTheEnvironmentWhichBeatsTheBuild) {
  struct Case {
    std::optional<std::string> option;
    const char* env;
    std::string url;  // empty: in-process
  };
  const Case cases[] = {
      {std::nullopt, nullptr, ""},  // this build has no address of its own
      {std::nullopt, "", ""},       // an empty variable is no variable
      {std::nullopt, "http://10.0.0.2:8080", "http://10.0.0.2:8080"},
      {"https://scores.example.org", "http://10.0.0.2:8080", "https://scores.example.org"},
      {"", "http://10.0.0.2:8080", ""},  // --server "" asks for the in-process leaderboard
  };
  for (const Case& c : cases) {
    std::string url = "unset";
    EXPECT_EQ(app::ResolveServer(c.option, c.env, url), "");
    EXPECT_EQ(url, c.url);
  }
}

TEST(LeaderboardOptionsTest, AnAddressThatIsNotHttpIsAnErrorNamingWhereItCameFrom) {
  std::string url;
  EXPECT_NE(app::ResolveServer(std::string("ftp://x"), nullptr, url).find("--server"), std::string::npos);
  EXPECT_NE(app::ResolveServer(std::nullopt, "127.0.0.1:8080", url).find("TAMURUN_SERVER"), std::string::npos);
  app::Options o;
  EXPECT_EQ(app::ParseOptions({"--server", "http://127.0.0.1:9"}, true, o), "");
  EXPECT_EQ(o.server, std::optional<std::string>("http://127.0.0.1:9"));
  EXPECT_NE(app::ParseOptions({"--server"}, false, o), "");
}

}  // namespace
