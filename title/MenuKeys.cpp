/*
 * Works out which buttons the keys can reach: Scope picks the open dialog, or else the shown page,
 * and Buttons gathers the usable ones under it.
 */
#include "title/MenuKeys.h"

#include <algorithm>

#include "platform/World.h"

namespace {
constexpr const char* kBack = "ButtonMenu0";
}  // namespace

tr::SceneObject* MenuKeys::Scope() const {
  for (const auto& d : dialogs)
    if (d && d->ActiveInHierarchy()) return d.get();
  if (!title) return nullptr;
  for (const auto& p : title->allMenus)
    if (p && p->ActiveInHierarchy()) return p.get();
  return nullptr;
}

std::vector<tr::UiButton*> MenuKeys::Buttons() const {
  std::vector<tr::UiButton*> all, out;
  tr::SceneObject* scope = Scope();
  if (scope) scope->GetComponentsInChildren(all);
  for (tr::UiButton* b : all)
    if (b->interactable && b->onClick && b->IsActiveAndEnabled()) out.push_back(b);  // a blocker clicks nothing
  // The partition is stable, so the other buttons keep the order in which they were gathered.
  std::stable_partition(out.begin(), out.end(), [](const tr::UiButton* b) { return b->Obj().name != kBack; });
  return out;
}
