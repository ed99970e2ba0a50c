#include "art/Art.h"

#include "art/ArtSets.h"
#include "art/Pictures.h"

namespace tr::art {

namespace {
struct Library {
  std::vector<ArtPiece> art;
  std::vector<AnimDef> anims;
  // The animations are lines of content/, beside their figures' grids; the pictures are made here.
  Library() : anims(ContentAnims()) {
    AddCharacterArt(art);
    AddBeamBoltArt(art, anims);
    AddWorldArt(art);
    AddTitleArt(art);  // after the world: the dusk street is its backdrops recoloured
    AddBossArt(art);
    AddStoryArt(art);
    AddMinigameArt(art);
    AddMinigameGamesArt(art);
  }
};

const Library& Lib() {
  static const Library lib;
  return lib;
}
}  // namespace

const std::vector<ArtPiece>& AllArt() { return Lib().art; }
const std::vector<AnimDef>& AllAnims() { return Lib().anims; }

const ArtPiece* FindArt(std::string_view name) {
  for (const ArtPiece& p : Lib().art)
    if (p.name == name) return &p;
  return nullptr;
}

const AnimDef* FindAnim(std::string_view state) {
  for (const AnimDef& a : Lib().anims)
    if (a.state == state) return &a;
  return nullptr;
}

}  // namespace tr::art
