#pragma once
// Pieces of "Scene_run", one file each: the street, the HUD, the hero, the spawner and its cast.
#include "platform/World.h"

namespace scenes::run {

// The world heights everything in the run stands on.
inline constexpr float kStreetTop = -0.80f;   // top edge of the street picture (back of the sidewalk)
inline constexpr float kGround = -0.90f;      // where the hero's and the walkers' feet touch
inline constexpr float kRoad = -1.05f;        // where cars' wheels touch

void BuildStreet(tr::World& w);
void BuildHud(tr::World& w);
void BuildHero(tr::World& w);
void BuildSpawner(tr::World& w);

// Effect templates, shared by the hero, the cast and the items.
tr::TemplateRef EffectTemplate(const char* name);

}  // namespace scenes::run
