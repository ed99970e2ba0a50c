#pragma once
// A figure's own answer when its obstacle hurts the hero or is destroyed (by the gold hero or the
// beam), so that a new kind of enemy brings its behaviour with it and `Obstacle` stays as it is.
// A behaviour on the obstacle's object or below it derives from this as well as from tr::Behaviour.
#include "platform/Types.h"

class ObstacleFigure {
 public:
  enum class Destroyed {
    kGone,               // the obstacle goes with its own death effect
    kGoneWithOwnEffect,  // the obstacle goes; the figure showed its effect in place of the obstacle's
    kStays,              // the obstacle stays and gives nothing for it
  };
  virtual ~ObstacleFigure() = default;
  // The obstacle has hurt the hero.
  virtual void ObstacleHurtHero() {}
  // The obstacle is being destroyed; `popUpAt` is where its score pop-up shows.
  virtual Destroyed ObstacleDestroyed(tr::Vec2 popUpAt) = 0;
};
