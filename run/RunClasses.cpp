/*
 * Hands each of the run level's behaviour classes to the class registry, one template call per
 * class.
 */
#include "run/RunClasses.h"

#include "platform/ClassRegistry.h"
#include "run/BackElement.h"
#include "run/Beam.h"
#include "run/BeamShooter.h"
#include "run/Car.h"
#include "run/ColorRotator.h"
#include "run/Effect.h"
#include "run/EffectCardead.h"
#include "run/Granny.h"
#include "run/Item.h"
#include "run/Ninja.h"
#include "run/Obstacle.h"
#include "run/ObstacleHandler.h"
#include "run/Player.h"
#include "run/ScorePrefab.h"
#include "run/Tomato.h"

// A new behaviour needs its header included above and a line here. The type is given as a template
// argument, so leaving out the line is no compile error; the class is just not registered by this
// function.
void RegisterRunClasses() {
  tr::RegisterClass<Player>();
  tr::RegisterClass<Obstacle>();
  tr::RegisterClass<Item>();
  tr::RegisterClass<ObstacleHandler>();
  tr::RegisterClass<Granny>();
  tr::RegisterClass<Car>();
  tr::RegisterClass<EffectCardead>();
  tr::RegisterClass<Ninja>();
  tr::RegisterClass<Tomato>();
  tr::RegisterClass<BackElement>();
  tr::RegisterClass<Effect>();
  tr::RegisterClass<ScorePrefab>();
  tr::RegisterClass<ColorRotator>();
  tr::RegisterClass<Beam>();
  tr::RegisterClass<BeamShooter>();
}
