#pragma once
// What a beam shot can hurt besides obstacles and tomatoes: a collider tagged "Boss" leads to the
// nearest BeamTarget on its object or its parents. The boss implements it; the run level does
// not need to know the boss.
class BeamTarget {
 public:
  virtual ~BeamTarget() = default;
  // One hit of the shot.
  virtual void GetHurt() = 0;
};
