/*
 * Keeps an index, focus, and a reference to the focused button in step with a candidate list that
 * is rebuilt on every call. Move, Step and FocusOk run Place first, which finds the remembered
 * button in the current list, and then act on the index. OnFrame runs Place too, so the frame
 * follows buttons that come and go without a key press.
 */
#include "game/KeyFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace {
tr::UiRect::Box BoxOf(const tr::UiButton& b) {
  const auto* r = b.Obj().GetComponent<tr::UiRect>();
  return r ? r->ScreenBox() : tr::UiRect::Box{};
}
}  // namespace

void KeyFocus::OnEnable() {
  focused_ = {};
  moved_ = false;
  shown_ = showAtOnce;
  focus = 0;
}

void KeyFocus::OnDisable() {
  if (marker) marker->SetActive(false);
}

std::vector<tr::UiButton*> KeyFocus::Buttons() const {
  std::vector<tr::UiButton*> out;
  for (const auto& b : buttons)
    if (b && b->interactable && b->onClick && b->IsActiveAndEnabled()) out.push_back(b.get());
  return out;
}

tr::UiButton* KeyFocus::Focused() const {
  const auto all = Buttons();
  if (focus < 0 || focus >= static_cast<int>(all.size())) return nullptr;
  return all[static_cast<std::size_t>(focus)];
}

int KeyFocus::Nearest(const std::vector<tr::UiButton*>& among, int from, tr::Vec2 dir) {
  if (from < 0 || from >= static_cast<int>(among.size())) return from;
  const tr::UiRect::Box here = BoxOf(*among[static_cast<std::size_t>(from)]);
  const tr::Vec2 at{here.x + here.w / 2, here.y + here.h / 2};
  // A button is that way when its centre lies beyond this button's edge on that side.
  const float edge = std::fabs(dir.x) * here.w / 2 + std::fabs(dir.y) * here.h / 2;
  // best equal to from also means that nothing has been found yet, so the first button that
  // qualifies is taken whatever its cost.
  int best = from;
  float bestCost = 0;
  for (int i = 0; i < static_cast<int>(among.size()); ++i) {
    if (i == from) continue;
    const tr::UiRect::Box box = BoxOf(*among[static_cast<std::size_t>(i)]);
    const float dx = box.x + box.w / 2 - at.x, dy = box.y + box.h / 2 - at.y;
    const float ahead = dx * dir.x + dy * dir.y - edge;
    if (ahead <= 0) continue;
    const float aside = std::fabs(dx * dir.y - dy * dir.x);
    // Going right from a button 100 wide, one 120 away in the same row costs 70; one 80 away and
    // 30 off the row costs 30 + 60 = 90 and loses.
    const float cost = ahead + 2 * aside;
    if (best == from || cost < bestCost) {
      best = i;
      bestCost = cost;
    }
  }
  return best;
}

void KeyFocus::OnFrame() {
  if (GetWorld().PointerPressed()) shown_ = false;
  tr::SceneObject* s = Scope();
  // A new scope drops the remembered button before Place runs, so focus cannot stick to a button
  // that both pages share.
  if (scope_.get() != s) {
    scope_ = s ? s->RefTo() : tr::Ref<tr::SceneObject>();
    focused_ = {};
    moved_ = false;
  }
  Place();
}

void KeyFocus::Move(tr::Vec2 dir) {
  // Brings focus into the range of the current list, which the indexing below relies on.
  Place();
  const auto all = Buttons();
  if (all.empty()) return;
  // The first key press shows where the focus is before moving it.
  if (shown_) focus = Nearest(all, focus, dir);
  focused_ = all[static_cast<std::size_t>(focus)]->RefTo(all[static_cast<std::size_t>(focus)]);
  // Must come before shown_ is set: a press that merely reveals the frame does not count as the
  // player's choice.
  moved_ = moved_ || shown_;
  shown_ = true;
  Place();
}

void KeyFocus::Step(int by) {
  Place();
  const auto all = Buttons();
  if (all.empty()) return;
  const int n = static_cast<int>(all.size());
  // The second remainder keeps the result from being negative: from 0 by -1 among 4 buttons, -1 +
  // 4 gives 3.
  if (shown_) focus = ((focus + by) % n + n) % n;
  focused_ = all[static_cast<std::size_t>(focus)]->RefTo(all[static_cast<std::size_t>(focus)]);
  moved_ = moved_ || shown_;
  shown_ = true;
  Place();
}

void KeyFocus::FocusOk() {
  Place();
  tr::UiButton* b = Focused();
  if (!b) return;
  auto click = b->onClick;  // a copy: the click may rebuild the page
  if (click) click();
}

void KeyFocus::Place() {
  const auto all = Buttons();
  // The focus follows its button; a default the player never moved from goes back to the first
  // (a default that was not usable yet, say, once it is).
  int at = -1;
  if (moved_ && focused_)
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
      if (focused_.Is(all[static_cast<std::size_t>(i)])) at = i;
  // The chosen button has left the list, or none was chosen, so the default holds again.
  if (at < 0) {
    at = 0;
    moved_ = false;
  }
  focus = all.empty() ? 0 : at;
  if (!all.empty()) focused_ = all[static_cast<std::size_t>(focus)]->RefTo(all[static_cast<std::size_t>(focus)]);
  if (!marker) return;
  if (!shown_ || all.empty()) {
    marker->SetActive(false);
    return;
  }
  tr::SceneObject& target = all[static_cast<std::size_t>(focus)]->Obj();
  // The frame becomes a child of the focused button, so it has to be moved whenever the focus
  // changes.
  if (marker->Parent() != &target) marker->SetParent(&target);
  marker->SetActive(true);
}
