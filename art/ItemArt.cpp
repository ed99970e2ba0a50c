// The collectibles floating over the street: the disc, the gold disc, the heart and the
// headphones. Centre pivot; each loops gently while it drifts.
#include "art/CharacterArtParts.h"

namespace tr::art {

namespace {
constexpr int kDiscSize = 16;

// The disc turning about its upright axis: face, three narrower views, edge on.
const Grid& DiscFace() {
  static const Grid g = Picture("items", "disc_face");
  return g;
}

const Grid& DiscTurn1() {
  static const Grid g = Picture("items", "disc_turn1");
  return g;
}

const Grid& DiscTurn2() {
  static const Grid g = Picture("items", "disc_turn2");
  return g;
}

const Grid& DiscEdge() {
  static const Grid g = Picture("items", "disc_edge");
  return g;
}

const Grid& Heart() {
  static const Grid g = Picture("items", "heart");
  return g;
}

// The headphones, in the colours the hero wears them in.
const Grid& Phones() {
  static const Grid g = Picture("items", "phones");
  return g;
}

// A four-point glint that travels over an item.
const Grid& Glint() {
  static const Grid g = Picture("items", "glint");
  return g;
}

Grid Centered(const Grid& g, int w, int h, int dy = 0) {
  Grid out = Blank(w, h);
  const int gw = static_cast<int>(g[0].size());
  const int gh = static_cast<int>(g.size());
  Stamp(out, g, (w - gw) / 2, (h - gh) / 2 + dy);
  return out;
}

void AddItem(std::vector<ArtPiece>& art, std::string_view name, const std::vector<Grid>& frames) {
  const std::vector<std::string> names = FrameNames("item", name, static_cast<int>(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i) {
    const Grid& f = frames[i];
    AddPiece(art, names[i], static_cast<int>(f[0].size()) / 2, static_cast<int>(f.size()) / 2, f);
  }
}
}  // namespace

void AddItemArt(std::vector<ArtPiece>& art) {
  const Grid* turn[] = {&DiscFace(), &DiscTurn1(), &DiscTurn2(), &DiscEdge(), &DiscTurn2(), &DiscTurn1()};
  std::vector<Grid> disc;
  std::vector<Grid> gold;
  for (const Grid* g : turn) {
    disc.push_back(Centered(*g, kDiscSize, kDiscSize));
    gold.push_back(Swap(disc.back(), {{'g', 'y'}, {'G', 'Y'}, {'c', 'i'}, {'P', 'o'}}));
  }
  // the gold disc also sparkles once a turn
  Stamp(gold[0], Glint(), 3, 2);
  Stamp(gold[1], Glint(), 10, 10);
  AddItem(art, "disc", disc);
  AddItem(art, "disc2", gold);

  // The heart bobs and beats.
  const int bob[] = {0, -1, -1, 0, 1, 1};
  std::vector<Grid> heart;
  std::vector<Grid> phones;
  for (int i = 0; i < 6; ++i) {
    heart.push_back(Centered(Heart(), 17, 17, bob[i]));
    phones.push_back(Centered(Phones(), 20, 16));
  }
  Stamp(heart[2], Glint(), 2, 1);
  Stamp(phones[0], Glint(), 3, 6);
  Stamp(phones[2], Glint(), 8, 0);
  Stamp(phones[4], Glint(), 15, 7);
  AddItem(art, "hp", heart);
  AddItem(art, "headphones", phones);
}

}  // namespace tr::art
