/*
 * Appends the world pictures; AddTitleArt skips its dusk backdrops unless these came first.
 */
#include "art/ArtSets.h"
#include "art/WorldArtParts.h"

namespace tr::art {

void AddWorldArt(std::vector<ArtPiece>& art) {
  AddBackdropArt(art);
  AddDecorArt(art);
  AddDigitArt(art);
  AddHudArt(art);
}

}  // namespace tr::art
