/*
 * Leaves both lists untouched, so calling it registers no foe pictures.
 */
#include "scenes/art/CharacterArtKit.h"
namespace tr::art {
void AddFoeArt(std::vector<ArtPiece>&, std::vector<AnimDef>&) {}
}
