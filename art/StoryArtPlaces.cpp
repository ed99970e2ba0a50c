// Where the story happens: the dark comic page, the backstage dressing room, Dot's workshop, the
// baron's office, the night sky, a close look at the asphalt, the concert hall and the baron's
// tower. Room backdrops are wider than any panel so a panel can show a part of them.
#include "art/Canvas.h"
#include "art/CharacterArtParts.h"
#include "art/Pictures.h"
#include "art/StoryArtParts.h"
#include "art/WorldArtParts.h"

namespace tr::art {

namespace {

constexpr int kPageW = 320;
constexpr int kPageH = 180;
constexpr int kRoomW = 180;
constexpr int kRoomH = 84;
constexpr int kFloorY = 70;  // rooms: the floor starts here; figures stand at about 79

// A dark page with a faint halftone that thickens towards the corners.
ArtPiece Page() {
  Canvas c(kPageW, kPageH);
  c.Fill(0, 0, kPageW, kPageH, 'h');
  for (int y = 1; y < kPageH; y += 4)
    for (int x = (y / 4) % 2 * 2 + 1; x < kPageW; x += 4) {
      const int dx = x < kPageW / 2 ? x : kPageW - x;
      const int dy = y < kPageH / 2 ? y : kPageH - y;
      if (dx + dy * 2 < 90) c.Set(x, y, 'v');
    }
  return Piece("story_page", c);
}

void Floor(Canvas& c, char wood, char seam) {
  c.Fill(0, kFloorY, kRoomW, kRoomH - kFloorY, wood);
  c.Fill(0, kFloorY, kRoomW, 1, 'k');
  for (int y = kFloorY + 4; y < kRoomH; y += 5) c.Fill(0, y, kRoomW, 1, seam);
  for (int y = kFloorY + 1; y < kRoomH; ++y)
    for (int x = (y / 5 * 17) % 29; x < kRoomW; x += 29) c.Set(x, y, seam);
}

// The dressing room behind the stage: a mirror ringed with bulbs and a star poster.
ArtPiece Backstage() {
  Canvas c(kRoomW, kRoomH);
  c.Fill(0, 0, kRoomW, kFloorY, 'D');
  for (int x = 11; x < kRoomW; x += 22) c.Fill(x, 0, 1, kFloorY, 'F');
  c.Fill(0, kFloorY - 6, kRoomW, 6, 'F');
  // Poster.
  c.Fill(10, 12, 26, 34, 'k');
  c.Fill(11, 13, 24, 32, 'r');
  c.Stamp(16, 18, Picture("story/places", "poster_star"));
  c.Fill(14, 32, 18, 2, 'i');
  c.Fill(16, 36, 14, 2, 'i');
  c.Fill(18, 40, 10, 2, 'y');
  // Mirror with bulbs.
  c.Fill(140, 10, 34, 40, 'k');
  c.Fill(141, 11, 32, 38, 'n');
  c.Fill(145, 15, 24, 30, 'u');
  c.Fill(145, 15, 24, 1, 'w');
  for (int i = 0; i < 5; ++i) c.Set(150 + i, 24 - i, 'w');
  for (int y = 13; y <= 45; y += 8) {
    c.Set(142, y, 'y');
    c.Set(171, y, 'y');
  }
  for (int x = 147; x <= 167; x += 7) {
    c.Set(x, 12, 'y');
    c.Set(x, 47, 'y');
  }
  Floor(c, 'n', 'N');
  return Piece("story_bg_backstage", c);
}

// Dot's workshop: a pegboard of tools, shelves of parts, a window to the street.
ArtPiece Workshop() {
  Canvas c(kRoomW, kRoomH);
  c.Fill(0, 0, kRoomW, kFloorY, 'S');
  for (int y = 3; y < kFloorY - 8; y += 5)
    for (int x = 3 + (y / 5) % 2 * 2; x < kRoomW; x += 5) c.Set(x, y, 'n');
  // Tools on the pegboard.
  c.Stamp(8, 10, Picture("story/places", "pegboard_wrench"));
  c.Stamp(20, 12, Picture("story/places", "pegboard_hammer"));
  c.Stamp(32, 10, Picture("story/places", "pegboard_screwdriver"));
  // Window.
  c.Fill(96, 8, 40, 30, 'k');
  c.Fill(97, 9, 38, 28, 'u');
  c.Fill(97, 27, 38, 10, 'C');
  c.Fill(105, 22, 8, 15, 'C');
  c.Fill(120, 18, 10, 19, 'C');
  c.Fill(115, 9, 1, 28, 'k');
  c.Fill(97, 22, 38, 1, 'k');
  // Shelf with boxes and a radio.
  c.Fill(144, 30, 36, 2, 'N');
  c.Fill(146, 20, 10, 10, 'n');
  c.Fill(146, 20, 10, 1, 'o');
  c.Fill(158, 22, 14, 8, 'b');
  c.Fill(160, 24, 4, 4, 'k');
  c.Set(168, 24, 'r');
  c.Set(168, 26, 'l');
  c.Fill(0, kFloorY - 2, kRoomW, 2, 'n');
  Floor(c, 'G', 'd');
  return Piece("story_bg_workshop", c);
}

// The baron's office at night: gold records on the wall, the lit city behind the glass.
ArtPiece Office() {
  Canvas c(kRoomW, kRoomH);
  c.Fill(0, 0, kRoomW, kFloorY, 'v');
  c.Fill(0, 0, kRoomW, 3, 'p');
  c.Fill(0, kFloorY - 8, kRoomW, 8, 'p');
  c.Fill(0, kFloorY - 8, kRoomW, 1, 'P');
  // Night window.
  c.Fill(2, 8, 46, 44, 'k');
  c.Fill(3, 9, 44, 42, 'B');
  for (int x = 3; x < 47; ++x) {
    const int top = 30 + static_cast<int>(WorldArtHash(x / 6, 1) % 14);
    c.Fill(x, top, 1, 51 - top, 'U');
  }
  for (int y = 32; y < 50; y += 3)
    for (int x = 5; x < 46; x += 3)
      if (WorldArtHash(x, y) % 4 == 0 && c.Get(x, y) == 'U') c.Set(x, y, 'y');
  c.Fill(25, 9, 1, 42, 'k');
  // Gold records in frames.
  for (int fx : {70, 106, 142}) {
    c.Fill(fx, 14, 26, 26, 'k');
    c.Fill(fx + 1, 15, 24, 24, 'B');
    DiscOnPixel(c, fx + 13, 27, 9, 'y');
    DiscOnPixel(c, fx + 13, 27, 6, 'Y');
    DiscOnPixel(c, fx + 13, 27, 2, 'i');
    c.Set(fx + 13, 27, 'k');
    c.Set(fx + 8, 21, 'w');
  }
  Floor(c, 'R', 'k');
  return Piece("story_bg_office", c);
}

// A starry night over a dark skyline.
ArtPiece Night() {
  Canvas c(kRoomW, kRoomH);
  c.Fill(0, 0, kRoomW, kRoomH, 'B');
  for (int y = 40; y < kRoomH; ++y)
    for (int x = 0; x < kRoomW; ++x)
      if ((x + y) % 2 == 0 && y > 40 + static_cast<int>(WorldArtHash(x, 3) % 30)) c.Set(x, y, 'v');
  for (int i = 0; i < 40; ++i) {
    const int x = static_cast<int>(WorldArtHash(i, 7) % kRoomW);
    const int y = static_cast<int>(WorldArtHash(i, 9) % 50);
    c.Set(x, y, i % 5 == 0 ? 'y' : 'w');
  }
  DiscOnPixel(c, 150, 16, 8, 'i');
  DiscOnPixel(c, 146, 13, 7, 'B');
  for (int x = 0; x < kRoomW; ++x) {
    const int top = 58 + static_cast<int>(WorldArtHash(x / 9, 2) % 16);
    c.Fill(x, top, 1, kRoomH - top, 'h');
  }
  for (int y = 60; y < kRoomH; y += 3)
    for (int x = 2; x < kRoomW; x += 3)
      if (WorldArtHash(x, y, 5) % 5 == 0 && c.Get(x, y) == 'h') c.Set(x, y, 'Y');
  return Piece("story_bg_night", c);
}

// The street close up: asphalt with grit, under a dusk light.
ArtPiece Asphalt() {
  Canvas c(kRoomW, kRoomH);
  c.Fill(0, 0, kRoomW, kRoomH, 'a');
  c.Fill(0, 0, kRoomW, 10, 'g');
  c.Fill(0, 10, kRoomW, 2, 'G');
  c.Fill(0, 12, kRoomW, 1, 'k');
  for (int y = 13; y < kRoomH; ++y)
    for (int x = 0; x < kRoomW; ++x) {
      const unsigned h = WorldArtHash(x, y, 11) % 23;
      if (h == 0) c.Set(x, y, 'A');
      if (h == 1) c.Set(x, y, 'G');
    }
  c.Fill(0, 70, kRoomW, 4, 'i');
  return Piece("story_bg_dark", c);
}

// The concert hall: red front, bulb-lit marquee (its words are painted on per panel), doors.
ArtPiece Hall() {
  constexpr int kW = 88;
  constexpr int kH = 64;
  Canvas c(kW, kH);
  c.Fill(4, 8, 80, 56, 'r');
  c.Fill(4, 8, 80, 3, 'R');
  c.Fill(0, 4, 88, 5, 'i');
  c.Fill(30, 0, 28, 5, 'i');
  c.Stamp(40, -1, Picture("story/places", "hall_crown"));
  for (int x = 10; x <= 78; x += 17) c.Fill(x, 11, 4, 53, 'R');
  // Marquee.
  c.Fill(8, 18, 72, 15, 'k');
  c.Fill(9, 19, 70, 13, 'h');
  for (int x = 9; x <= 78; x += 3) {
    c.Set(x, 19, 'y');
    c.Set(x, 31, 'y');
  }
  // Doors.
  for (int dx : {22, 46}) {
    c.Fill(dx, 40, 20, 24, 'k');
    c.Fill(dx + 1, 41, 8, 23, 'N');
    c.Fill(dx + 11, 41, 8, 23, 'N');
    c.Fill(dx + 2, 43, 6, 8, 'U');
    c.Fill(dx + 12, 43, 6, 8, 'U');
    c.Set(dx + 8, 54, 'y');
    c.Set(dx + 11, 54, 'y');
  }
  c.Outline('k');
  return ArtPiece{"story_hall", 0, kH - 1, c.Rows()};
}

// The baron's tower with its lit "B" on top.
ArtPiece Tower() {
  constexpr int kW = 50;
  constexpr int kH = 86;
  Canvas c(kW, kH);
  c.Fill(24, 0, 2, 8, 'G');
  c.Set(24, 0, 'r');
  c.Set(25, 0, 'r');
  c.Fill(12, 8, 26, 20, 'p');
  c.Fill(14, 10, 22, 16, 'v');
  c.Stamp(19, 11, Picture("story/places", "tower_letter"));
  c.Fill(6, 28, 38, 58, 'v');
  c.Fill(38, 28, 6, 58, 'h');
  c.Fill(6, 28, 38, 2, 'p');
  for (int y = 33; y < kH - 2; y += 5)
    for (int x = 9; x < 38; x += 5) c.Fill(x, y, 3, 3, WorldArtHash(x, y, 4) % 3 == 0 ? 'h' : 'y');
  c.Outline('k');
  return ArtPiece{"story_tower", kW / 2, kH - 1, c.Rows()};
}

}  // namespace

void AddStoryPlaceArt(std::vector<ArtPiece>& art) {
  art.push_back(Page());
  art.push_back(Backstage());
  art.push_back(Workshop());
  art.push_back(Office());
  art.push_back(Night());
  art.push_back(Asphalt());
  art.push_back(Hall());
  art.push_back(Tower());
}

}  // namespace tr::art
