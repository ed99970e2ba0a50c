// The picture sheets under content/: every embedded file is well formed, every grid the art asks
// for is there, and the reader names each kind of fault with its line instead of throwing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art/Art.h"
#include "art/Pictures.h"

namespace tr::art {
namespace {

TEST(ContentTest, EveryEmbeddedSheetIsWellFormed) {
  ASSERT_FALSE(AllSheets().empty());
  for (const auto& [name, sheet] : AllSheets()) {
    EXPECT_FALSE(sheet.grids.empty()) << "content/" << name << ".txt holds no grid";
    for (const std::string& fault : sheet.faults) ADD_FAILURE() << "content/" << name << ".txt " << fault;
  }
}

TEST(ContentTest, EveryPictureTheArtAsksForIsEmbedded) {
  ASSERT_FALSE(AllArt().empty());
  for (const std::string& m : MissingPictures()) ADD_FAILURE() << "asked for but not in content/: " << m;
  // A name that is not there draws nothing and is remembered, never thrown.
  EXPECT_EQ(Picture("hero", "no_such_grid"), Grid{"."});
  EXPECT_EQ(Frames("no/such/sheet"), std::vector<Grid>{Grid{"."}});
  const std::vector<std::string> missing = MissingPictures();
  EXPECT_NE(std::find(missing.begin(), missing.end(), "hero:no_such_grid"), missing.end());
  EXPECT_NE(std::find(missing.begin(), missing.end(), "no/such/sheet"), missing.end());
}

TEST(ContentTest, ReadsGridsInOrderPastCommentsBlankLinesAndCarriageReturns) {
  const Sheet s = ParseSheet("# a tiny sheet\r\n\ngrid dot 1x1\r\nk\n\n# next\ngrid bar_2 3x2\n.kw\nyy.\n");
  EXPECT_TRUE(s.faults.empty());
  ASSERT_EQ(s.grids.size(), 2u);
  EXPECT_EQ(s.grids[0].first, "dot");
  EXPECT_EQ(s.grids[0].second, Grid{"k"});
  EXPECT_EQ(s.grids[1].first, "bar_2");
  EXPECT_EQ(s.grids[1].second, (Grid{".kw", "yy."}));
}

TEST(ContentTest, NamesEachFaultWithItsLineAndKeepsTheGoodGrids) {
  struct Case {
    const char* text;
    const char* fault;
  };
  const Case cases[] = {
      {"grid a 3x2\nkkk\nk?k\n", "line 3: '?' at column 2 is not a palette letter"},
      {"grid a 3x2\nkkk\nkk\n", "line 3: row of 2 pixels in grid a of width 3"},
      {"grid a 3x3\nkkk\nkkk\n", "line 1: grid a has 2 rows, its header says 3"},
      {"grid a 3x3\nkkk\ngrid b 1x1\nk\n", "line 1: grid a has 1 rows"},
      {"grid Big 3x1\nkkk\n", "line 1: expected \"grid NAME WxH\""},
      {"grid a 3x\nkkk\n", "line 1: expected"},
      {"kkk\n", "line 1: expected"},
      {"grid a 1x1\nk\ngrid a 1x1\nw\n", "line 3: a second grid named a"},
      {"grid a 2x1\nk k\n", "line 2: row of 3 pixels"},
  };
  for (const Case& c : cases) {
    const Sheet s = ParseSheet(std::string(c.text) + "grid good 1x1\nw\n");
    ASSERT_FALSE(s.faults.empty()) << c.text;
    EXPECT_NE(s.faults.front().find(c.fault), std::string::npos) << c.text << " gave: " << s.faults.front();
    ASSERT_FALSE(s.grids.empty()) << c.text;
    EXPECT_EQ(s.grids.back().first, "good") << c.text;
    for (const auto& [name, g] : s.grids)
      for (const std::string& row : g) EXPECT_EQ(row.find('?'), std::string::npos);
  }
}

}  // namespace
}  // namespace tr::art
