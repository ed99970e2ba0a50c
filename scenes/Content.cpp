/*
 * Looks up art by name and turns it into shared sprites and animation states, each built on first
 * request and then served from a cache. AnimFor builds its frames through SpriteFor, and
 * AddAnimator puts the resulting states on an object. One mutex guards both caches.
 */
#include "scenes/Content.h"

#include <map>
#include <mutex>
#include <string>

#include "art/Art.h"
#include "art/Palette.h"
#include "platform/Device.h"
#include "platform/SceneObject.h"
#include "platform/draw/ArtDecoder.h"
#include "sound/Sounds.h"

namespace scenes {

namespace {
std::mutex g_mu;

// A magenta square with its pivot in the middle, so a missing piece stands out on screen and
// callers still get a usable sprite.
tr::SpriteRef Missing(std::string_view name) {
  auto s = std::make_shared<tr::Sprite>();
  s->name = std::string(name);
  s->image = tr::draw::Image(8, 8, tr::Rgba{255, 0, 255, 255});
  s->pivotX = 4;
  s->pivotY = 4;
  return s;
}
}  // namespace

tr::SpriteRef SpriteFor(std::string_view piece) {
  std::lock_guard<std::mutex> lock(g_mu);
  static std::map<std::string, tr::SpriteRef, std::less<>> cache;
  if (auto it = cache.find(piece); it != cache.end()) return it->second;
  tr::SpriteRef out;
  if (const tr::art::ArtPiece* a = tr::art::FindArt(piece)) {
    auto s = std::make_shared<tr::Sprite>();
    s->name = a->name;
    s->image = tr::draw::DecodeArt(a->rows, tr::art::Palette());
    s->pivotX = static_cast<float>(a->pivotX);
    s->pivotY = static_cast<float>(a->pivotY);
    out = s;
  } else {
    tr::Log::Error("No art piece \"" + std::string(piece) + "\"; add it to art/.");
    out = Missing(piece);
  }
  // Placeholders are cached too, so a missing piece is logged once per name.
  cache.emplace(std::string(piece), out);
  return out;
}

tr::SpriteRef SpriteWithPivot(std::string_view piece, float pivotX, float pivotY) {
  // Works on a copy, because changing the cached sprite would shift the pivot for everyone sharing
  // it. Each call makes a new sprite.
  auto s = std::make_shared<tr::Sprite>(*SpriteFor(piece));
  s->pivotX = pivotX;
  s->pivotY = pivotY;
  return s;
}

std::shared_ptr<const tr::AnimState> AnimFor(std::string_view state) {
  static std::map<std::string, std::shared_ptr<const tr::AnimState>, std::less<>> cache;
  {
    // The lock is released before the frames are built: SpriteFor takes the same mutex, which is
    // not recursive, so holding it would deadlock. If two threads build the same state at once,
    // the first one stored stays in the cache.
    std::lock_guard<std::mutex> lock(g_mu);
    if (auto it = cache.find(state); it != cache.end()) return it->second;
  }
  const tr::art::AnimDef* d = tr::art::FindAnim(state);
  if (!d) {
    tr::Log::Error("No animation state \"" + std::string(state) + "\"; add its anim line to content/.");
    // Not cached, so every request for an unknown state logs again.
    return nullptr;
  }
  auto s = std::make_shared<tr::AnimState>();
  s->name = d->state;
  s->fps = d->fps;
  s->loop = d->loop;
  for (const std::string& f : d->frames) s->frames.push_back(SpriteFor(f));
  for (const auto& e : d->events) s->events.push_back({e.frame, e.op});
  std::lock_guard<std::mutex> lock(g_mu);
  cache.emplace(std::string(state), s);
  return s;
}

tr::SoundClip SoundFor(std::string_view clip) { return tr::sound::ClipOnUse(clip); }

tr::SpriteAnimator& AddAnimator(tr::SceneObject& obj, const std::vector<std::string_view>& states) {
  auto& anim = obj.AddComponent<tr::SpriteAnimator>();
  for (std::string_view s : states)
    if (auto st = AnimFor(s)) anim.states.push_back(st);
  if (!states.empty()) anim.startState = std::string(states.front());
  // Shows the first frame right away, but only if the renderer was added to the object before this
  // call.
  if (auto* r = obj.GetComponent<tr::SpriteRenderer>(); r && !anim.states.empty() && !anim.states.front()->frames.empty())
    r->sprite = anim.states.front()->frames.front();
  return anim;
}

}  // namespace scenes
