#include "art/ArtSets.h"
#include "art/WorldArtParts.h"

namespace tr::art {

void AddWorldArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims) {
  AddBackdropArt(art);
  AddDecorArt(art);
  AddDigitArt(art);
  AddHudArt(art, anims);
}

}  // namespace tr::art
