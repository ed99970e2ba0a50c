// The story's own cast, drawn like the hero (outlined, about his size, facing right unless said):
// Tamu's manager with the pizza, his friend Dot the tinkerer, Baron Bland the jealous producer,
// and the baron's giant walking robot with its cannon arm, which faces left like the foes.
#include <cstdlib>

#include "art/Canvas.h"
#include "art/CharacterArtParts.h"
#include "art/Pictures.h"
#include "art/StoryArtParts.h"

namespace tr::art {

namespace {

// Stood on its feet: the pivot is the bottom row's middle, as the hero's.
void AddStanding(std::vector<ArtPiece>& art, const char* name, const Grid& rows) {
  const Grid g = Trim(rows);
  AddPiece(art, name, static_cast<int>(g.front().size()) / 2, static_cast<int>(g.size()) - 1, g);
}

// ---------------------------------------------------------------- the manager

const Grid& Manager() {
  static const Grid g = Picture("story/figures", "manager");
  return g;
}

// ---------------------------------------------------------------- Dot

const Grid& Dot() {
  static const Grid g = Picture("story/figures", "dot");
  return g;
}

// ---------------------------------------------------------------- Baron Bland

// His head alone: the robot's cockpit shows it too.
const Grid& BaronHead() {
  static const Grid g = Picture("story/figures", "baron_head");
  return g;
}

const Grid& BaronBody() {
  static const Grid g = Picture("story/figures", "baron_body");
  return g;
}

// The shouting baron: mouth wide open, one arm thrown forward.
const Grid& BaronShoutMouth() {
  static const Grid g = Picture("story/figures", "baron_shout_mouth");
  return g;
}

const Grid& BaronPointArm() {
  static const Grid g = Picture("story/figures", "baron_point_arm");
  return g;
}

Grid Baron(bool shouting) {
  Grid g = Blank(26, 38);
  Stamp(g, BaronBody(), 0, 16);
  Stamp(g, BaronHead(), 1, 0);
  if (shouting) {
    Stamp(g, BaronShoutMouth(), 13, 12);
    // The near arm leaves his side and points ahead.
    for (int y = 23; y <= 27; ++y)
      for (int x = 16; x <= 18; ++x) g[y][x] = '.';
    Stamp(g, BaronPointArm(), 13, 19);
  }
  return g;
}

// ---------------------------------------------------------------- the robot

void Speaker(Canvas& c, int cx, int cy) {
  DiscOnPixel(c, cx, cy, 6, 'k');
  DiscOnPixel(c, cx, cy, 5, 'd');
  DiscOnPixel(c, cx, cy, 3, 'G');
  DiscOnPixel(c, cx, cy, 1, 'k');
  c.Set(cx - 2, cy - 2, 'g');
}

// The baron's robot: a glass dome with the baron inside, a boombox body, a cannon for its near
// arm and a claw for the other, and two piston legs. It faces left, as it walks in from the right.
Grid Robot() {
  constexpr int kW = 64;
  constexpr int kH = 80;
  Canvas c(kW, kH);
  // Dome.
  for (int y = 2; y <= 15; ++y)
    for (int x = 20; x <= 42; ++x)
      if ((x - 31) * (x - 31) + (y - 13) * (y - 13) <= 110) c.Set(x, y, 'u');
  c.Stamp(24, 4, Picture("story/figures", "robot_face"));
  c.Set(36, 5, 'w');
  c.Set(37, 6, 'w');
  c.Set(38, 8, 'w');
  c.Fill(20, 15, 23, 4, 'G');
  c.Fill(20, 18, 23, 1, 'd');
  for (int x = 22; x <= 40; x += 6) c.Set(x, 16, 'y');
  c.Fill(27, 19, 9, 2, 'd');
  // Boombox body.
  c.Fill(11, 21, 41, 26, 'p');
  c.Fill(11, 21, 41, 1, 'P');
  c.Fill(48, 22, 4, 25, 'v');
  c.Fill(14, 25, 34, 18, 'G');
  c.Fill(15, 26, 32, 16, 'g');
  Speaker(c, 22, 34);
  Speaker(c, 40, 34);
  c.Stamp(29, 29, Picture("story/figures", "robot_badge"));
  c.Set(30, 37, 'r');
  c.Set(32, 37, 'l');
  c.Fill(14, 44, 34, 1, 'v');
  // Shoulders and arms: the near one a cannon aimed ahead, the far one a claw.
  DiscOnPixel(c, 10, 26, 4, 'y');
  DiscOnPixel(c, 53, 26, 4, 'y');
  c.Set(9, 25, 'i');
  c.Set(52, 25, 'i');
  c.Fill(6, 29, 7, 7, 'G');
  c.Fill(1, 36, 17, 9, 'd');
  c.Fill(1, 36, 17, 2, 'G');
  c.Fill(12, 36, 2, 9, 'y');
  c.Fill(1, 38, 2, 5, 'A');
  c.Fill(51, 29, 6, 9, 'G');
  c.Fill(49, 38, 10, 3, 'd');
  c.Fill(49, 41, 3, 5, 'd');
  c.Fill(56, 41, 3, 5, 'd');
  // Hips, legs, feet.
  c.Fill(18, 47, 27, 5, 'd');
  for (int lx : {19, 35}) {
    c.Fill(lx, 52, 9, 9, 'G');
    c.Fill(lx + 7, 52, 2, 9, 'd');
    DiscOnPixel(c, lx + 4, 63, 3, 'y');
    c.Fill(lx, 66, 9, 7, 'G');
    c.Fill(lx + 7, 66, 2, 7, 'd');
    c.Fill(lx - 5, 73, 15, 5, 'd');
    c.Fill(lx - 5, 73, 15, 1, 'G');
  }
  c.Outline('k');
  return c.Rows();
}

// Close on the dome: the baron grinning behind the glass, the body's top and its speakers below.
Grid Cockpit() {
  constexpr int kW = 86;
  constexpr int kH = 78;
  constexpr int kDomeX = 43;
  constexpr int kDomeY = 30;
  constexpr int kDomeR = 21;
  Canvas c(kW, kH);
  for (int y = kDomeY - kDomeR; y <= kDomeY + 16; ++y)
    for (int x = kDomeX - kDomeR; x <= kDomeX + kDomeR; ++x)
      if ((x - kDomeX) * (x - kDomeX) + (y - kDomeY) * (y - kDomeY) <= kDomeR * kDomeR) c.Set(x, y, 'u');
  c.Stamp(kDomeX - 10, kDomeY - 11, BaronHead());
  for (int i = 0; i < 5; ++i) {
    c.Set(kDomeX + 12 + i / 2, kDomeY - 15 + i, 'w');
    c.Set(kDomeX + 14 + i / 2, kDomeY - 15 + i, 'w');
  }
  c.Fill(14, kDomeY + 14, 58, 7, 'G');
  c.Fill(14, kDomeY + 20, 58, 1, 'd');
  for (int x = 18; x <= 68; x += 10) c.Set(x, kDomeY + 16, 'y');
  c.Fill(2, kDomeY + 21, 82, kH - kDomeY - 22, 'p');
  c.Fill(2, kDomeY + 21, 82, 1, 'P');
  c.Fill(8, kDomeY + 26, 70, kH - kDomeY - 27, 'G');
  c.Fill(9, kDomeY + 27, 68, kH - kDomeY - 28, 'g');
  Speaker(c, 24, kDomeY + 37);
  Speaker(c, 62, kDomeY + 37);
  c.Stamp(41, kDomeY + 32, Picture("story/figures", "cockpit_badge"));
  c.Outline('k');
  return c.Rows();
}

}  // namespace

void AddStoryFigureArt(std::vector<ArtPiece>& art) {
  AddStanding(art, "story_manager", Manager());
  AddStanding(art, "story_dot", MirrorX(Dot()));
  AddStanding(art, "story_baron", Baron(false));
  AddStanding(art, "story_baron_shout", Baron(true));
  AddStanding(art, "story_bot", Robot());
  AddPiece(art, "story_bot_cockpit", 0, 0, Cockpit());
}

}  // namespace tr::art
