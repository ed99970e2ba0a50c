// The picture sheets under content/: every embedded file is well formed, every grid the art asks
// for and every animation the code plays is there, and the reader names each kind of fault with
// its line instead of throwing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/Pictures.h"

namespace tr::art {
namespace {

TEST(ContentTest, EveryEmbeddedSheetIsWellFormed) {
  // Without this check an empty set of sheets would pass, because the loop below would have
  // nothing to look at.
  ASSERT_FALSE(AllSheets().empty());
  for (const auto& [name, sheet] : AllSheets()) {
    EXPECT_FALSE(sheet.grids.empty()) << "content/" << name << ".txt holds no grid";
    for (const std::string& fault : sheet.faults) ADD_FAILURE() << "content/" << name << ".txt " << fault;
  }
}

TEST(ContentTest, EveryPictureTheArtAsksForIsEmbedded) {
  ASSERT_FALSE(AllArt().empty());
  // This list has to be read before the two deliberate misses below, since a miss is remembered
  // and would be reported here as a real one.
  for (const std::string& m : MissingPictures()) ADD_FAILURE() << "asked for but not in content/: " << m;
  // A name that is not there draws nothing and is remembered, never thrown.
  EXPECT_EQ(Picture("hero", "no_such_grid"), Grid{"."});
  // A missing sheet still gives one frame of a single clear pixel, so a caller that takes the
  // first frame has something to take.
  EXPECT_EQ(Frames("no/such/sheet"), std::vector<Grid>{Grid{"."}});
  // Read again after the misses. A missing grid is listed as sheet:grid, a missing sheet by its
  // name alone.
  const std::vector<std::string> missing = MissingPictures();
  EXPECT_NE(std::find(missing.begin(), missing.end(), "hero:no_such_grid"), missing.end());
  EXPECT_NE(std::find(missing.begin(), missing.end(), "no/such/sheet"), missing.end());
}

TEST(ContentTest, ReadsGridsInOrderPastCommentsBlankLinesAndCarriageReturns) {
  // Carriage returns end some lines and not others, and a comment and blank lines stand between
  // the grids. A return left on the header or on the row k would break the 1x1 size.
  const Sheet s = ParseSheet("# a tiny sheet\r\n\ngrid dot 1x1\r\nk\n\n# next\ngrid bar_2 3x2\n.kw\nyy.\n");
  EXPECT_TRUE(s.faults.empty());
  ASSERT_EQ(s.grids.size(), 2u);
  EXPECT_EQ(s.grids[0].first, "dot");
  EXPECT_EQ(s.grids[0].second, Grid{"k"});
  EXPECT_EQ(s.grids[1].first, "bar_2");
  // The header gives width before height, so 3x2 is two rows of three pixels.
  EXPECT_EQ(s.grids[1].second, (Grid{".kw", "yy."}));
}

TEST(ContentTest, ReadsAnimationLinesBesideTheGrids) {
  const Sheet s = ParseSheet(
      "grid dot 1x1\nk\nanim Anim_dot_blink 12.5 once dot_0 dot_1G dot_0 @2:DeleteSelf @0:Hello\n"
      "grid bar 1x1\nw\nanim Anim_bar 8 loop bar\n");
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(s.faults.empty()) << s.faults.front();
  ASSERT_EQ(s.grids.size(), 2u);
  ASSERT_EQ(s.anims.size(), 2u);
  const AnimDef& blink = s.anims[0];
  EXPECT_EQ(blink.state, "Anim_dot_blink");
  // 12.5 has an exact float value, so plain equality holds.
  EXPECT_EQ(blink.fps, 12.5f);
  EXPECT_FALSE(blink.loop);
  // A frame may appear more than once and its name may hold capitals; the order written is the
  // order kept.
  EXPECT_EQ(blink.frames, (std::vector<std::string>{"dot_0", "dot_1G", "dot_0"}));
  ASSERT_EQ(blink.events.size(), 2u);  // in the order written, as they fire
  EXPECT_EQ(blink.events[0].frame, 2);
  EXPECT_EQ(blink.events[0].op, "DeleteSelf");
  EXPECT_EQ(blink.events[1].frame, 0);
  EXPECT_EQ(blink.events[1].op, "Hello");
  EXPECT_TRUE(s.anims[1].loop);
  EXPECT_TRUE(s.anims[1].events.empty());
}

// Every state the code plays is spelled in full in the source, so it can be searched for, and is
// an anim line of content/ whose frames are all pictures the art makes.
TEST(ContentTest, EveryAnimationTheCodePlaysIsInTheContent) {
  std::set<std::string> pieces;
  for (const ArtPiece& p : AllArt()) pieces.insert(p.name);
  std::set<std::string> states;
  for (const AnimDef& a : AllAnims()) {
    // insert() reports false in its second member when the state is already there, which is how a
    // name used by two sheets is caught.
    EXPECT_TRUE(states.insert(a.state).second) << "two anim lines named " << a.state;
    for (const std::string& f : a.frames)
      EXPECT_TRUE(pieces.count(f)) << a.state << " shows " << f << ", which the art does not make";
  }
  // Matches a complete quoted name; group 1 is the name without its quotes, ready for FindAnim.
  const std::regex literal("\"(Anim_[A-Za-z0-9_]*)\"");
  // Matches a quoted name followed by a plus, or a plus followed by the start of one. A line with
  // "Anim_x_" + n is caught by the first half, and prefix + "Anim_x" by the second.
  const std::regex assembled("\"Anim_[A-Za-z0-9_]*\"\\s*\\+|\\+\\s*\"Anim_");
  int used = 0;
  for (const char* folder : {"game", "run", "boss", "hud", "minigames", "online", "title", "scenes", "app", "art"}) {
    // This iterator throws when a folder does not exist, so the list above has to change along
    // with the source tree.
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(TR_SOURCE_DIR) / folder)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(e.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        const std::string where = e.path().lexically_relative(TR_SOURCE_DIR).string() + ":" + std::to_string(n);
        EXPECT_FALSE(std::regex_search(line, assembled)) << where << " puts an animation's name together: spell it in full";
        // Walks all the matches on the line, so two names in one conditional are both looked up
        // and both counted.
        for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) {
          ++used;
          EXPECT_NE(FindAnim((*m)[1].str()), nullptr)
              << where << " plays " << (*m)[1] << ", which no anim line of content/ names";
        }
      }
    }
  }
  EXPECT_GT(used, 40);  // the search found the code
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
      {"grid a 1x2\nk\nanim Anim_a 10 loop a\n", "line 1: grid a has 1 rows"},
      {"anim Anim_a 10 loop\n", "line 1: expected \"anim NAME FPS"},
      {"anim Anim-a 10 loop a\n", "line 1: \"Anim-a\" is not an animation name"},
      {"anim Anim_a 0 loop a\n", "line 1: frame rate \"0\" of Anim_a"},
      {"anim Anim_a 12fps loop a\n", "line 1: frame rate \"12fps\""},
      {"anim Anim_a 10 sometimes a\n", "line 1: expected loop or once"},
      {"anim Anim_a 10 once a b.c\n", "line 1: \"b.c\" is not an art piece name"},
      {"anim Anim_a 10 once a @1:Go\n", "line 1: event @1:Go of Anim_a is past its 1 frames"},
      {"anim Anim_a 10 once a @0:Go b\n", "line 1: expected an event @N:Operation after the frames of Anim_a, found \"b\""},
      {"anim Anim_a 10 once a @x:Go\n", "line 1: expected an event"},
      {"anim Anim_a 10 once a\nanim Anim_a 5 loop b\n", "line 2: a second animation named Anim_a"},
  };
  for (const Case& c : cases) {
    // A good grid follows each broken text, to prove that the reader recovers after a fault. It
    // also ends a grid left short at the end of the text.
    const Sheet s = ParseSheet(std::string(c.text) + "grid good 1x1\nw\n");
    ASSERT_FALSE(s.faults.empty()) << c.text;
    // Only the first fault has to match. One mistake may lead to others after it, and those are
    // not checked.
    EXPECT_NE(s.faults.front().find(c.fault), std::string::npos) << c.text << " gave: " << s.faults.front();
    ASSERT_FALSE(s.grids.empty()) << c.text;
    // The good grid was appended, so it must be the last one kept, whatever happened to those
    // before it.
    EXPECT_EQ(s.grids.back().first, "good") << c.text;
    // A row with a letter outside the palette must not reach a kept grid, as k?k in the first case
    // would.
    for (const auto& [name, g] : s.grids)
      for (const std::string& row : g) EXPECT_EQ(row.find('?'), std::string::npos);
  }
}

}  // namespace
}  // namespace tr::art
