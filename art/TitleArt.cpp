// The title's pictures (drawn at four screen pixels per art pixel): the street at dusk as letter
// swaps of the run's backdrops, the logo, glass panels, push buttons and tabs, menu marks and the
// leaderboard's spinner.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/ArtSets.h"
#include "art/Canvas.h"
#include "art/Pictures.h"
#include "art/WorldArtParts.h"

namespace tr::art {

namespace {

constexpr int kLetterGap = 2;
constexpr int kWordGap = 7;
constexpr int kLogoShade = 4;  // the bottom rows of each letter, in orange
constexpr int kSpinnerSize = 16;
constexpr int kSpinnerDots = 8;

const Grid* Find(const std::vector<ArtPiece>& art, std::string_view name) {
  for (const ArtPiece& p : art)
    if (p.name == name) return &p.rows;
  return nullptr;
}

// Dusk over the same street: the sky deepens to violet with a rosy horizon, the far city turns
// to shadow with its windows lit.
void AddDusk(std::vector<ArtPiece>& art) {
  struct Recolour {
    const char* from;
    const char* to;
    std::initializer_list<std::pair<char, char>> pairs;
  };
  const Recolour dusk[] = {
      {"bg_sky", "title_sky", {{'b', 'v'}, {'u', 'U'}, {'f', 'D'}, {'j', 'P'}, {'w', 'P'}, {'g', 'D'}}},
      {"bg_far", "title_far", {{'C', 'F'}, {'f', 'y'}}},
      {"bg_mid", "title_mid", {{'D', 'F'}, {'U', 'F'}, {'F', 'B'}}},
  };
  for (const Recolour& r : dusk)
    if (const Grid* g = Find(art, r.from)) art.push_back(ArtPiece{r.to, 0, 0, Swap(*g, r.pairs)});
}

ArtPiece Logo() {
  const char* const kWords[] = {"tamu", "run"};
  int width = 0;
  for (const char* word : kWords) {
    for (const char* ch = word; *ch; ++ch)
      width += static_cast<int>(Picture("title/logo", std::string(1, *ch)).front().size()) + kLetterGap;
    width += kWordGap - kLetterGap;
  }
  width -= kWordGap;
  const int h = static_cast<int>(Picture("title/logo", "t").size());
  Canvas c(width + 4, h + 4);
  int x = 1;
  for (const char* word : kWords) {
    for (const char* ch = word; *ch; ++ch) {
      const Grid& g = Picture("title/logo", std::string(1, *ch));
      c.Stamp(x, 1, g);
      x += static_cast<int>(g.front().size()) + kLetterGap;
    }
    x += kWordGap - kLetterGap;
  }
  // Light from above: a white glint along the top, orange along the foot.
  for (int y = 0; y < c.Height(); ++y)
    for (int px = 0; px < c.Width(); ++px) {
      if (c.Get(px, y) != 'y') continue;
      if (y >= h + 1 - kLogoShade) c.Set(px, y, y == h ? 'Y' : 'o');
      if (c.Get(px, y - 1) == '.' && y < h - kLogoShade) c.Set(px, y, 'w');
    }
  c.Outline('k', true);
  c.DropShadow('v');
  c.DropShadow('x');
  return Centred("title_logo", c.Rows());
}

struct Look {
  const char* name;
  char base, light, dark, lip;
};
constexpr Look kLooks[] = {
    {"green", 'l', 'w', 'e', 'E'}, {"blue", 'b', 'c', 'B', 'B'}, {"orange", 'o', 'y', 'R', 'R'},
    {"gold", 'y', 'w', 'Y', 'N'},  {"red", 'r', 'P', 'R', 'R'},  {"grey", 'G', 'g', 'd', 'd'},
};

// A push button as the HUD's OK button is drawn: a bevelled face on a darker lip.
ArtPiece Button(const Look& look, const char* size, int w, int h) {
  Canvas c(w, h);
  Plate(c, 0, 2, w, h - 2, look.lip, look.lip, look.lip);
  Plate(c, 0, 0, w, h - 2, look.base, look.light, look.dark);
  return Centred(("title_button_" + std::string(look.name) + "_" + size).c_str(), c.Rows());
}

// A ring of dots with one bright dot going round and a dimmer one trailing it.
ArtPiece Spinner(int frame) {
  Canvas c(kSpinnerSize, kSpinnerSize);
  const float mid = kSpinnerSize / 2.0f;
  const float ring = mid - 3;
  for (int i = 0; i < kSpinnerDots; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / kSpinnerDots;
    const int step = (frame - i + kSpinnerDots) % kSpinnerDots;
    const char colour = step == 0 ? 'y' : step == 1 ? 'o' : 'G';
    Disc(c, mid + ring * std::sin(a), mid - ring * std::cos(a), step == 0 ? 2.0f : 1.5f, colour);
  }
  c.Outline('k');
  return Centred(("title_spinner_" + std::to_string(frame)).c_str(), c.Rows());
}

}  // namespace

void AddTitleArt(std::vector<ArtPiece>& art) {
  AddDusk(art);
  art.push_back(Logo());
  art.push_back(GlassPanel("title_glass_request", 260, 86));
  art.push_back(GlassPanel("title_glass_main", 124, 74));
  art.push_back(GlassPanel("title_glass_page", 270, 156));
  struct Size {
    const char* name;
    int w, h;
  };
  for (const Look& look : kLooks)
    for (Size s : {Size{"wide", 80, 16}, Size{"small", 56, 14}, Size{"big", 90, 24}, Size{"tab", 70, 14}, Size{"square", 22, 16}})
      art.push_back(Button(look, s.name, s.w, s.h));
  for (const char* mark : {"sound", "music", "tick_on", "tick_off", "trophy"})
    art.push_back(Centred(("title_" + std::string(mark)).c_str(), Picture("title/icons", mark)));
  Grid arrow = Picture("title/icons", "arrow");
  art.push_back(Centred("title_arrow_up", arrow));
  std::reverse(arrow.begin(), arrow.end());
  art.push_back(Centred("title_arrow_down", arrow));
  for (int i = 0; i < kSpinnerDots; ++i) art.push_back(Spinner(i));
}

}  // namespace tr::art
