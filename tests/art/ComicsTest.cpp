// The comics' scripts under content/comics/: each is well formed, tells its comic in order and asks
// only for pictures the art makes; the reader names each kind of fault with its line.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "art/Art.h"
#include "art/Comics.h"

namespace tr::art {
namespace {

// Holds the parsed story against the names in AllArt(), so renaming an art piece that a comic
// still uses fails here.
TEST(ComicsTest, TheStoryIsFourWellFormedComicsOfThingsTheArtMakes) {
  // ADD_FAILURE does not stop the test, so one run lists all the faults before the count below can
  // end it.
  for (const std::string& f : ComicFaults()) ADD_FAILURE() << f;
  ASSERT_EQ(Comics().size(), 4u);  // before levels 1, 3, 6 and 10, in that order
  std::set<std::string> pieces;
  for (const ArtPiece& p : AllArt()) pieces.insert(p.name);
  for (std::size_t i = 0; i < Comics().size(); ++i) {
    const Comic& c = Comics()[i];
    // Names count from 1 and the index from 0, so the comic at index 0 must be Comic1.
    EXPECT_EQ(c.name, "Comic" + std::to_string(i + 1));
    for (const ComicPanel& p : c.panels) {
      if (p.backdrop != "street") {
        EXPECT_TRUE(pieces.count(p.backdrop)) << c.name << " backdrop " << p.backdrop;
      }
      for (const ComicPut& put : p.puts) EXPECT_TRUE(pieces.count(put.piece)) << c.name << " puts " << put.piece;
      // Words alone or pictures alone are enough for a panel; having neither fails.
      EXPECT_FALSE(p.words.empty() && p.puts.empty()) << c.name << " has an empty panel";
    }
  }
}

TEST(ComicsTest, ReadsEveryKindOfLine) {
  // The script mixes a comment, a blank line and both kinds of line ending, and none of them may
  // raise a fault.
  const ComicScript s = ParseComics(
      "# a comment\r\ncomic Test 1 1\n\npanel street 30 78 dusk\nput hero 1 2 flip shadowed\n"
      "caption 1 1 TWO  SPACES|AND A LINE\nbubble 4 5 6 7 HI!\nsfx 8 9 BANG!\nsign 10 11 y OPEN\n"
      "panel story_bg 0 0 night\nput dot -3 4\n");
  for (const std::string& f : s.faults) ADD_FAILURE() << f;
  ASSERT_EQ(s.comics.size(), 1u);
  const Comic& c = s.comics[0];
  // The numbers after the name are panels per row: 1 1 makes two slots, which the two panel lines
  // fill exactly.
  EXPECT_EQ(c.perRow, (std::vector<int>{1, 1}));
  ASSERT_EQ(c.panels.size(), 2u);
  const ComicPanel& p = c.panels[0];
  EXPECT_EQ(p.scroll, 30);
  EXPECT_EQ(p.ground, 78);
  EXPECT_EQ(p.sky, Sky::Dusk);
  ASSERT_EQ(p.puts.size(), 1u);
  EXPECT_TRUE(p.puts[0].flip && p.puts[0].shadowed);
  // Caption, bubble, sfx and sign share one list in the order written, so the indexes below follow
  // the script.
  ASSERT_EQ(p.words.size(), 4u);
  // Runs of spaces survive and a bar becomes a line break.
  EXPECT_EQ(p.words[0].text, "TWO  SPACES\nAND A LINE");
  EXPECT_EQ(p.words[1].kind, Say::Bubble);
  // Of the bubble's 4 5 6 7 the first pair places it and the second pair is its tail.
  EXPECT_EQ(p.words[1].tailX, 6);
  EXPECT_EQ(p.words[1].tailY, 7);
  EXPECT_EQ(p.words[1].text, "HI!");
  EXPECT_EQ(p.words[2].kind, Say::Sfx);
  EXPECT_EQ(p.words[3].colour, 'y');
  EXPECT_EQ(p.words[3].text, "OPEN");
  EXPECT_EQ(c.panels[1].sky, Sky::Night);
  EXPECT_EQ(c.panels[1].puts[0].x, -3);
}

TEST(ComicsTest, NamesEachFaultWithItsLine) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // The last entry expects a message about the whole comic, not a line: rows of 1 and 2 make 3
  // slots, and the script fills one.
  const Case cases[] = {
      {"panel street 0 0 day\n", "line 1: \"panel\" before the comic line"},
      {"comic A 1\n", "line 1: expected \"comic NAME"},
      {"comic A 1 1\nput hero 1 2\n", "line 2: \"put\" before the first panel line"},
      {"comic A 1 1\npanel street 0 0 noon\n", "line 2: the sky is day, dusk or night, not \"noon\""},
      {"comic A 1 1\npanel street x 0 day\n", "line 2: expected \"panel BACKDROP"},
      {"comic A 1 1\npanel street 0 0 day\nput hero 1 2 upside\n", "line 3: \"upside\" is neither flip nor shadowed"},
      {"comic A 1 1\npanel street 0 0 day\nbubble 1 2 3 HI\n", "line 3: expected \"bubble X Y TAIL_X TAIL_Y TEXT\""},
      {"comic A 1 1\npanel street 0 0 day\ncaption 1 2\n", "line 3: expected \"caption X Y TEXT\""},
      {"comic A 1 1\npanel street 0 0 day\nsign 1 2 ? OPEN\n", "line 3: expected \"sign X Y COLOUR TEXT\""},
      {"comic A 1 1\npanel street 0 0 day\nshout 1 2 HEY\n", "line 3: \"shout\" is not a line of a comic"},
      {"comic A 1 2\npanel street 0 0 day\n", "A has 1 panels for its 3 slots"},
  };
  for (const Case& c : cases) {
    const ComicScript s = ParseComics(c.text);
    ASSERT_FALSE(s.faults.empty()) << c.text;
    // Only the first fault is compared, and only as a substring, so an entry may give just the
    // start of a long message.
    EXPECT_NE(s.faults.front().find(c.fault), std::string::npos) << c.text << " gave: " << s.faults.front();
  }
}

}  // namespace
}  // namespace tr::art
