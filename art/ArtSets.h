#pragma once
// Each set lives in its own files and appends its pictures and animation states.
#include <vector>

#include "art/Art.h"

namespace tr::art {

void AddCharacterArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);      // hero, foes, items, effects
void AddWorldArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);          // street, backdrops, HUD, digits
void AddMinigameArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);       // minigame frame and titles
void AddTitleArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);          // the title: dusk, logo, menus
void AddBeamBoltArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);       // the run's shot, from the comic's ray
void AddBossArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);           // the boss, its parts and cannonball
void AddMinigameGamesArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);  // the minigames themselves
void AddStoryArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);          // comics, minigame and end screens

}  // namespace tr::art
