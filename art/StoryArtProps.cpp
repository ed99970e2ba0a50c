// Props of the comic panels: the backstage clock, sweat drops and speed lines, Dot's bench and the
// boosted headphones, the baron's card, desk and screen, the robot's cannonball.
#include <string_view>

#include "art/Canvas.h"
#include "art/CharacterArtParts.h"
#include "art/Pictures.h"
#include "art/StoryArtParts.h"

namespace tr::art {

namespace {

constexpr int kHeroHeadRows = 17;  // the hero's frames start with his head and cap

void AddCentred(std::vector<ArtPiece>& art, const char* name, const Grid& rows) {
  const Grid g = Trim(rows);
  AddPiece(art, name, static_cast<int>(g.front().size()) / 2, static_cast<int>(g.size()) / 2, g);
}

void AddStanding(std::vector<ArtPiece>& art, const char* name, const Grid& rows) {
  const Grid g = Trim(rows);
  AddPiece(art, name, static_cast<int>(g.front().size()) / 2, static_cast<int>(g.size()) - 1, g);
}

const ArtPiece* Find(const std::vector<ArtPiece>& art, std::string_view name) {
  for (const ArtPiece& p : art)
    if (p.name == name) return &p;
  return nullptr;
}

// Ten to eight: the show starts at eight.
const Grid& Clock() {
  static const Grid g = Picture("story/props", "clock");
  return g;
}

const Grid& Sweat() {
  static const Grid g = Picture("story/props", "sweat");
  return g;
}

const Grid& SpeedLines() {
  static const Grid g = Picture("story/props", "speed_lines");
  return g;
}

// Dot's workbench, with a vice and a spread of tools.
Grid Bench() {
  Canvas c(72, 26);
  c.Fill(2, 8, 68, 4, 'n');
  c.Fill(2, 8, 68, 1, 'o');
  c.Fill(2, 11, 68, 1, 'N');
  c.Fill(5, 12, 4, 13, 'N');
  c.Fill(63, 12, 4, 13, 'N');
  c.Fill(9, 18, 54, 2, 'N');
  c.Stamp(52, 1, Picture("story/props", "bench_vice"));
  c.Stamp(6, 5, Picture("story/props", "bench_drill"));
  c.Stamp(18, 6, Picture("story/props", "bench_drill_bit"));
  c.Stamp(40, 4, Picture("story/props", "bench_tool"));
  c.Outline('k');
  return c.Rows();
}

// The headphones on the bench, twice the size of the street item, glowing with their new power.
Grid BigHeadphones() {
  Canvas c(36, 28);
  for (int x = 8; x <= 27; ++x) {
    const int dx = x - 17;
    const int y = 3 + dx * dx / 14;
    c.Fill(x, y, 1, 3, 'd');
    c.Set(x, y, 'G');
  }
  c.Fill(4, 12, 8, 12, 'm');
  c.Fill(24, 12, 8, 12, 'm');
  c.Fill(4, 12, 8, 2, 'P');
  c.Fill(24, 12, 8, 2, 'P');
  c.Fill(10, 14, 2, 8, 'p');
  c.Fill(24, 14, 2, 8, 'p');
  c.Fill(6, 16, 3, 4, 'c');
  c.Fill(27, 16, 3, 4, 'c');
  c.Set(7, 17, 'w');
  c.Set(28, 17, 'w');
  c.Outline('k');
  c.Stamp(0, 14, Picture("story/props", "headphone_cup_left"));
  c.Stamp(35, 14, Picture("story/props", "headphone_cup_right"));
  return c.Rows();
}

const Grid& Zap() {
  static const Grid g = Picture("story/props", "zap");
  return g;
}

const Grid& Arrow() {
  static const Grid g = Picture("story/props", "arrow");
  return g;
}

// The card the ninja dropped: cream, with the baron's purple band and big "B".
Grid Card(bool small) {
  if (small) {
    return Picture("story/props", "card");
  }
  Canvas c(92, 40);
  c.Fill(1, 1, 90, 38, 'i');
  c.Fill(1, 1, 90, 7, 'p');
  c.Fill(1, 8, 90, 1, 'v');
  c.Fill(1, 36, 90, 3, 'g');
  // The "B" badge on the left; the words are painted on when the panel is made.
  c.Fill(6, 12, 18, 20, 'p');
  c.Stamp(10, 15, Picture("story/props", "card_badge"));
  c.Fill(30, 30, 54, 1, 'G');
  c.Outline('k');
  return c.Rows();
}

// The baron's monitor, showing the hero's face.
Grid Screen(const std::vector<ArtPiece>& art) {
  Canvas c(38, 32);
  c.Fill(1, 1, 36, 24, 'd');
  c.Fill(3, 3, 32, 20, 'U');
  c.Fill(3, 3, 32, 2, 'u');
  if (const ArtPiece* hero = Find(art, "tamu_run_0")) {
    Grid head(hero->rows.begin(), hero->rows.begin() + kHeroHeadRows);
    c.Stamp(6, 5, Trim(head));
  }
  c.Fill(16, 25, 6, 3, 'G');
  c.Fill(11, 28, 16, 2, 'G');
  c.Outline('k');
  return c.Rows();
}

// The baron's desk, seen from the front: dark wood, gold trim, a gold record on the front.
Grid Desk() {
  Canvas c(58, 24);
  c.Fill(1, 1, 56, 3, 'n');
  c.Fill(1, 1, 56, 1, 'o');
  c.Fill(3, 4, 52, 19, 'N');
  c.Fill(3, 4, 52, 1, 'Y');
  for (int y = 10; y <= 18; ++y)
    for (int x = 22; x <= 36; ++x)
      if ((x - 29) * (x - 29) + (y - 14) * (y - 14) <= 17) c.Set(x, y, (x + y) % 5 == 0 ? 'i' : 'y');
  c.Set(29, 14, 'k');
  c.Outline('k');
  return c.Rows();
}

const Grid& Cannonball() {
  static const Grid g = Picture("story/props", "cannonball");
  return g;
}

}  // namespace

void AddStoryPropArt(std::vector<ArtPiece>& art) {
  AddCentred(art, "story_clock", Clock());
  AddCentred(art, "story_sweat", Sweat());
  AddPiece(art, "story_speedlines", 0, 3, SpeedLines());
  AddStanding(art, "story_bench", Bench());
  AddCentred(art, "story_headphones_big", BigHeadphones());
  AddCentred(art, "story_zap", Zap());
  AddCentred(art, "story_arrow", Arrow());
  AddCentred(art, "story_card_small", Card(true));
  AddCentred(art, "story_card", Card(false));
  AddCentred(art, "story_screen", Screen(art));
  AddStanding(art, "story_desk", Desk());
  AddCentred(art, "story_cannonball", Cannonball());
}

}  // namespace tr::art
