#pragma once
// Each set lives in its own files and appends its pictures and animation states.
#include <vector>

#include "art/Art.h"

namespace tr::art {

void AddCharacterArt(std::vector<ArtPiece>& art);                                    // hero, foes, items, effects
void AddWorldArt(std::vector<ArtPiece>& art);                                        // street, backdrops, HUD, digits
void AddMinigameArt(std::vector<ArtPiece>& art);                                     // minigame frame and titles
void AddTitleArt(std::vector<ArtPiece>& art);                                        // the title: dusk, logo, menus
void AddBeamBoltArt(std::vector<ArtPiece>& art, const std::vector<AnimDef>& anims);  // the run's shot, from the comic's ray
void AddBossArt(std::vector<ArtPiece>& art);                                         // the boss, its parts and cannonball
void AddMinigameGamesArt(std::vector<ArtPiece>& art);                                // the minigames themselves
void AddStoryArt(std::vector<ArtPiece>& art);                                        // comics, minigame and end screens

}  // namespace tr::art
