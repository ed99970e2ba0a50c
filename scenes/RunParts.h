#pragma once
// Pieces of "Scene_run", one file each: the street, the HUD, the hero, the spawner and its cast.
#include "game/SceneNames.h"
#include "platform/World.h"

namespace scenes::run {

// The world heights everything in the run stands on.
// The game's rules put the street line at -0.45 (tomatoes splat there, the spawner's rows sit 0.45
// below it); the picture is laid out around that.
inline constexpr float kGround = -0.45f;              // where the hero's and the walkers' feet touch
inline constexpr float kStreetTop = kGround + 0.10f;  // top edge of the street picture (back of the sidewalk)
inline constexpr float kLift = kGround + 0.90f;       // how far the backdrops sit above their drawn heights
inline constexpr float kSpawnerX = 3.2f;
inline constexpr float kSpawnerY = 0.0f;

void BuildStreet(tr::World& w);
void BuildHud(tr::World& w);
void BuildHero(tr::World& w);
void BuildSpawner(tr::World& w);

// Effect templates, shared by the hero, the cast and the items.
tr::TemplateRef EffectTemplate(const char* name);

}  // namespace scenes::run
