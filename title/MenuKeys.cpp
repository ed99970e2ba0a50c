#include "title/MenuKeys.h"

#include <algorithm>

#include "platform/World.h"

namespace {
constexpr const char* kBack = "ButtonMenu0";
}  // namespace

tr::SceneObject* MenuKeys::Page() const {
  if (!title) return nullptr;
  for (const auto& p : title->allMenus)
    if (p && p->ActiveInHierarchy()) return p.get();
  return nullptr;
}

std::vector<tr::UiButton*> MenuKeys::Buttons() const {
  std::vector<tr::UiButton*> all, out;
  if (tr::SceneObject* p = Page()) p->GetComponentsInChildren(all);
  for (tr::UiButton* b : all)
    if (b->interactable && b->Enabled()) out.push_back(b);
  // The way back comes last, so that a page starts on a button of its own.
  std::stable_partition(out.begin(), out.end(), [](const tr::UiButton* b) { return b->Obj().name != kBack; });
  return out;
}

void MenuKeys::OnFrame() {
  for (const tr::Touch& t : GetWorld().Touches())
    if (t.phase == tr::TouchPhase::Began) shown_ = false;
  tr::SceneObject* p = Page();
  if (!page_.Is(p)) {
    page_ = p ? p->RefTo() : tr::Ref<tr::SceneObject>();
    focus = 0;
  }
  Place();
}

void MenuKeys::Move(int by) {
  const auto buttons = Buttons();
  if (buttons.empty()) return;
  const int n = static_cast<int>(buttons.size());
  // The first key press shows where the focus is before moving it.
  if (shown_) focus = ((focus + by) % n + n) % n;
  shown_ = true;
  Place();
}

void MenuKeys::FocusNext() { Move(1); }
void MenuKeys::FocusPrev() { Move(-1); }

void MenuKeys::FocusOk() {
  const auto buttons = Buttons();
  if (buttons.empty()) return;
  if (focus < 0 || focus >= static_cast<int>(buttons.size())) focus = 0;
  auto click = buttons[static_cast<std::size_t>(focus)]->onClick;  // a copy: the click may rebuild the page
  if (click) click();
}

void MenuKeys::Place() {
  if (!marker) return;
  const auto buttons = Buttons();
  if (!shown_ || buttons.empty()) {
    marker->SetActive(false);
    return;
  }
  if (focus < 0 || focus >= static_cast<int>(buttons.size())) focus = 0;
  tr::SceneObject& target = buttons[static_cast<std::size_t>(focus)]->Obj();
  if (marker->Parent() != &target) marker->SetParent(&target);
  marker->SetActive(true);
}
