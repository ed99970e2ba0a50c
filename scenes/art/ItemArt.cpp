/*
 * Leaves both lists untouched, so calling it registers no item pictures.
 */
#include "scenes/art/CharacterArtKit.h"
namespace tr::art {
void AddItemArt(std::vector<ArtPiece>&, std::vector<AnimDef>&) {}
}
