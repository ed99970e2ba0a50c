#include "art/Art.h"

#include "art/ArtSets.h"

namespace tr::art {

namespace {
struct Library {
  std::vector<ArtPiece> art;
  std::vector<AnimDef> anims;
  Library() {
    AddCharacterArt(art, anims);
    AddBeamBoltArt(art, anims);
    AddWorldArt(art, anims);
    AddTitleArt(art, anims);  // after the world: the dusk street is its backdrops recoloured
    AddBossArt(art, anims);
    AddStoryArt(art, anims);
    AddMinigameArt(art, anims);
    AddMinigameGamesArt(art, anims);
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
