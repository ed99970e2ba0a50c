#pragma once
// Every scene change goes through here: a cover image wipes in from the right edge, an optional
// line of text shows over it, sometimes an interstitial advertisement, the scene loads, and the
// cover wipes away towards the left edge. Master.transitionInProgress is set meanwhile, and a
// request made while one runs is dropped.
//
// The scene gives the object (or its children) a UiImage with a UiRect — the cover, sized and
// pivoted (pivot x 0) so that it covers the screen at a horizontal scale of 11 — and a UiText over
// it. The horizontal scale is the cover object's localScale.x; its y scale is never changed.
#include <string>
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"
#include "platform/World.h"

class Transition : public tr::Behaviour {
 public:
  static tr::Ref<Transition> instance;

  // The first copy becomes the instance, later ones remove themselves; the object persists.
  void OnCreate() override;
  // First activation: finds the cover and the text and hides them.
  void OnStart() override;

  // Asks for a change to scene `where`, with `text` shown on the covered screen (empty: none) and,
  // when canAd, an interstitial one time in ten. Dropped while a transition runs. Returns at once;
  // the flag is set before it returns.
  void Action(const std::string& where, const std::string& text, bool canAd);

  [[nodiscard]] bool Running() const { return SequenceRunning("TransitionTo"); }

  TR_REFLECT(Transition, TR_FIELDS(img, txt));

 private:
  // Arguments by value: the sequence outlives the caller's strings.
  tr::Sequence TransitionTo(std::string where, std::string text, bool canAd);
  void FindElements();
  void AnchorCover(float a);
  [[nodiscard]] float CoverScale() const;
  void SetCoverScale(float s);

  tr::Ref<tr::UiImage> img;
  tr::Ref<tr::UiText> txt;
};
