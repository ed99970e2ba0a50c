#include "game/Transition.h"

#include "game/AdView.h"
#include "game/RunState.h"
#include "platform/Random.h"
#include "platform/Reflect.h"
#include "platform/Singleton.h"

tr::Ref<Transition> Transition::instance;

namespace {
constexpr float kCoverScale = -11;  // fully covered, mirrored to grow leftwards
constexpr float kWipeRate = 120;    // scale per second
constexpr float kWipeWait = 0.01f;  // seconds between wipe steps
constexpr float kTextTime = 0.5f;
constexpr float kAdTime = 1.0f;
constexpr float kLoadSettle = 0.05f;
constexpr int kAdOneIn = 10;
constexpr float kRightEdge = 1;
constexpr float kLeftEdge = 0;
constexpr float kMiddleHeight = 0.5f;
constexpr const char* kRoutine = "TransitionTo";
}  // namespace

void Transition::OnCreate() { tr::ClaimInstance(this, instance); }

void Transition::OnStart() {
  FindElements();
  // A request made before the first frame has already shown the cover; leave it be.
  if (Running()) return;
  if (img) img->SetEnabled(false);
  if (txt) txt->SetEnabled(false);
}

void Transition::FindElements() {
  if (!img)
    if (auto* i = Obj().GetComponentInChildren<tr::UiImage>()) img = i->RefTo(i);
  if (!txt)
    if (auto* t = Obj().GetComponentInChildren<tr::UiText>()) txt = t->RefTo(t);
}

void Transition::Action(const std::string& where, const std::string& text, bool canAd) {
  // The master's flag is the rule; without a master the running sequence stands in for it.
  const RunState* run = RunState::Live();
  if (run ? run->transitionInProgress : Running()) return;
  StartSequence(kRoutine, TransitionTo(where, text, canAd));
}

void Transition::AnchorCover(float a) {
  if (!img) return;
  if (auto* r = img->Obj().GetComponent<tr::UiRect>()) {
    r->SetAnchors({a, kMiddleHeight});
    r->anchoredPosition = {0, 0};
  }
}

float Transition::CoverScale() const { return img ? img->Obj().localScale.x : 0.0f; }

void Transition::SetCoverScale(float s) {
  if (img) img->Obj().localScale.x = s;
}

tr::Sequence Transition::TransitionTo(std::string where, std::string text, bool canAd) {
  FindElements();
  if (RunState* run = RunState::Live()) run->transitionInProgress = true;
  if (img) img->SetEnabled(true);
  AnchorCover(kRightEdge);
  SetCoverScale(0);

  // Without a cover there is nothing to wipe; the scale stays 0 and the wipes are skipped.
  while (img && CoverScale() > kCoverScale) {
    SetCoverScale(CoverScale() - kWipeRate * GetWorld().DeltaTime());
    co_await tr::Wait(kWipeWait);
  }

  if (!text.empty()) {
    if (txt) {
      txt->text = text;
      txt->SetEnabled(true);
    }
    co_await tr::Wait(kTextTime);
  }

  if (canAd && tr::Random::Range(0, kAdOneIn) == 0) {
    // Without advertising the draw and its wait still happen.
    if (AdView::current) AdView::current->ShowAdSingle();
    co_await tr::Wait(kAdTime);
  }

  GetWorld().LoadScene(where);
  co_await tr::Wait(kLoadSettle);

  if (txt) {
    txt->text.clear();
    txt->SetEnabled(false);
  }
  AnchorCover(kLeftEdge);
  SetCoverScale(-CoverScale());

  while (img && CoverScale() > 0) {
    SetCoverScale(CoverScale() - kWipeRate * GetWorld().DeltaTime());
    co_await tr::Wait(kWipeWait);
  }

  if (img) img->SetEnabled(false);
  if (RunState* run = RunState::Live()) run->transitionInProgress = false;
}
