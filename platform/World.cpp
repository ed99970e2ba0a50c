/*
 * Owns the objects of the game, loads scenes and drives each frame: clocks, input, behaviours,
 * sequences, animators, contacts, then structural changes. Destruction has three stages: Destroy
 * queues an object, DestroyNow runs its hooks and marks it dead, and Sweep frees the memory.
 * Within a frame the last two wait for CommitStructure, which is why the steps before it can hold
 * raw pointers in snapshots. A scene asked for during a frame is loaded there too. A pause keeps
 * one object's tree running and is fixed for the frame once input has been applied.
 */
#include "platform/World.h"

#include <algorithm>
#include <cassert>

#include "platform/KeyTouch.h"
#include "platform/audio/Mixer.h"

namespace tr {

namespace {
World* g_current = nullptr;
}

World::World() { g_current = this; }

// Coroutine frames go first, while the behaviours their locals may refer to still exist.
// Everything is then marked dead before the first object is freed. No OnDisable runs here.
World::~World() {
  for (auto& e : seqs_)
    if (e->h) e->h.destroy();
  seqs_.clear();
  for (auto& o : objects_) {
    o->life_->alive = false;
    for (auto& c : o->components_) c->life_->alive = false;
  }
  objects_.clear();
  if (g_current == this) g_current = nullptr;
}

World& World::Current() {
  assert(g_current && "no World exists");
  return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool World::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void World::LoadScene(const std::string& name) {
  // During a frame only the name is kept, so the last of several requests wins; the load happens
  // in CommitStructure. Outside a frame the scene is loaded before this returns.
  if (!inFrame_) {
    DoLoadScene(name);
    return;
  }
  pendingScene_ = name;
  hasPendingScene_ = true;
}

int World::SubscribeSceneLoaded(std::function<void(const std::string&)> fn) {
  // Both subscriber lists draw on one counter, so a token is never shared between them.
  const int token = nextToken_++;
  sceneLoaded_.emplace_back(token, std::move(fn));
  return token;
}

void World::UnsubscribeSceneLoaded(int token) {
  sceneLoaded_.erase(std::remove_if(sceneLoaded_.begin(), sceneLoaded_.end(), [&](auto& p) { return p.first == token; }),
                     sceneLoaded_.end());
}

int World::SubscribeFocusChanged(std::function<void(bool)> fn) {
  const int token = nextToken_++;
  focusChanged_.emplace_back(token, std::move(fn));
  return token;
}

void World::UnsubscribeFocusChanged(int token) {
  std::erase_if(focusChanged_, [&](auto& p) { return p.first == token; });
}

void World::DoLoadScene(const std::string& name) {
  auto it = scenes_.find(name);
  // An unknown name leaves the current scene as it is.
  if (it == scenes_.end()) {
    Log::Error("Unknown scene \"" + name + "\"; register it with World::RegisterScene.");
    return;
  }
  // The old scene goes, persistent roots stay.
  std::vector<SceneObject*> doomed;
  // Only roots are gathered, since DestroyNow takes their children along. Gathering comes first
  // because an OnDisable hook may create objects and so move the elements of objects_.
  for (auto& o : objects_)
    if (!o->parent_ && !o->persistent_ && o->Alive()) doomed.push_back(o.get());
  for (SceneObject* o : doomed) DestroyNow(o);
  // Dead objects must leave the queue before Sweep frees them, or the next commit would read freed
  // memory.
  destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(), [](SceneObject* o) { return !o->Alive(); }),
                      destroyQueue_.end());
  Sweep();

  scene_ = name;
  ++buildDepth_;
  // builtPending_ works as a stack, so nested builds each take only their own tail. With 3 objects
  // waiting from an outer build and 2 made here, first is 3, the slice is entries 3 and 4, and the
  // list shrinks back to 3.
  const size_t first = builtPending_.size();
  it->second(*this);
  --buildDepth_;
  std::vector<SceneObject*> built(builtPending_.begin() + static_cast<std::ptrdiff_t>(first), builtPending_.end());
  builtPending_.resize(first);
  RunBuiltHooks(built);

  auto subs = sceneLoaded_;  // a handler may subscribe or unsubscribe
  for (auto& sub : subs) {
    // The copy keeps the loop valid, and this check skips a handler that an earlier one has just
    // unsubscribed. Handlers added meanwhile wait for the next load.
    const bool still = std::any_of(sceneLoaded_.begin(), sceneLoaded_.end(), [&](auto& p) { return p.first == sub.first; });
    if (still) sub.second(scene_);
  }
  // No end of frame will follow here, so what the hooks queued for destruction is carried out now.
  if (!inFrame_) CommitStructure();
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(const std::string& name, SceneObject* parent) {
  // Each object has its own allocation, so references to it survive the growth of objects_.
  objects_.push_back(std::make_unique<SceneObject>(*this, name));
  SceneObject& o = *objects_.back();
  o.order_ = NextOrder();
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  }
  if (buildDepth_ > 0) {
    // While building is set, attached behaviours get no OnCreate; RunBuiltHooks calls it once the
    // whole tree stands.
    o.building_ = true;
    builtPending_.push_back(&o);
  }
  return o;
}

namespace {
enum Kind : std::uint8_t { kBehaviour = 1, kAnimator = 2, kCollider = 4 };

// The casts are made once, on attachment; the frame loops then test a bit and use static_cast.
std::uint8_t KindsOf(Component& c) {
  std::uint8_t k = 0;
  if (dynamic_cast<Behaviour*>(&c)) k |= kBehaviour;
  if (dynamic_cast<SpriteAnimator*>(&c)) k |= kAnimator;
  if (dynamic_cast<Collider*>(&c)) k |= kCollider;
  return k;
}
}  // namespace

Behaviour* World::AsBehaviour(Component* c) { return (c->kinds_ & kBehaviour) ? static_cast<Behaviour*>(c) : nullptr; }

void World::ComponentAttached(SceneObject& obj, Component& c) {
  c.kinds_ = KindsOf(c);
  // Attachment order is kept in this list and decides the order of steps, which camera counts as
  // main and which collider or button lies on top.
  components_.push_back(&c);
  if (obj.building_) return;
  if (auto* b = AsBehaviour(&c)) {
    // Set before the hook so that nothing reached from OnCreate can run it a second time.
    b->created_ = true;
    b->OnCreate();
  }
  obj.RefreshActivity();
}

void World::RunBuiltHooks(std::vector<SceneObject*>& built) {
  for (SceneObject* o : built) {
    if (!o->Alive()) continue;
    o->building_ = false;
    // The size is read anew each round because OnCreate may add components. Those get their
    // OnCreate in ComponentAttached, as building_ is already false, and created_ keeps this loop
    // from repeating it.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      if (auto* b = AsBehaviour(o->components_[i].get())) {
        if (!b->created_ && b->Alive()) {
          b->created_ = true;
          // An object already queued for destruction is marked created but never sees OnCreate.
          if (!o->destroyQueued_) b->OnCreate();
        }
      }
    }
    o->RefreshActivity();
  }
}

SceneObject* World::Instantiate(const TemplateRef& tmpl, Vec3 position) {
  if (!tmpl) return nullptr;
  ++buildDepth_;
  const size_t first = builtPending_.size();
  SceneObject& root = CreateObject(tmpl->name);
  if (tmpl->build) tmpl->build(root);
  // Set after the template's build, so it overrides a position given there, and before the hooks,
  // so OnCreate already finds the object in place.
  root.localPosition = position;
  --buildDepth_;
  std::vector<SceneObject*> built(builtPending_.begin() + static_cast<std::ptrdiff_t>(first), builtPending_.end());
  builtPending_.resize(first);
  RunBuiltHooks(built);
  return root.Alive() ? &root : nullptr;
}

void World::Destroy(SceneObject* obj) {
  // Null, dead and already queued objects are ignored, so an object enters the queue once. Until
  // the commit it stays alive, but Find, the behaviour steps and the contacts pass it over.
  if (!obj || !obj->Alive() || obj->destroyQueued_) return;
  // Always queued: the caller may be a hook of the very object, still on the stack.
  destroyQueue_.push_back(obj);
  obj->destroyQueued_ = true;
}

void World::DontDestroyOnLoad(SceneObject* obj) {
  // The mark goes on the root because a scene load looks only at roots; keeping a child therefore
  // keeps its whole tree.
  if (obj) obj->Root()->persistent_ = true;
}

void World::DestroyNow(SceneObject* obj) {
  if (!obj->Alive()) return;
  // Children first so a parent's behaviours outlive its children's, as they were built after it.
  auto kids = obj->children_;
  for (SceneObject* k : kids) DestroyNow(k);
  for (auto& c : obj->components_) {
    if (!c->Alive()) continue;
    if (c->activeState_) {
      // Cleared before the hook, so a component is told only once that it went inactive.
      c->activeState_ = false;
      auto* b = AsBehaviour(c.get());
      if (b && b->created_)
        b->OnDisable();
      else if (!b)
        c->ActivityChanged(false);
    }
  }
  for (auto& e : seqs_) {
    if (e->h && e->owner && &e->owner->Obj() == obj) {
      e->stopped = true;
      // A coroutine must not be destroyed while it executes. A running one is only marked, and
      // StartSequence or RunSequences ends it when control comes back from resume.
      if (!e->running) EndSequence(*e);
    }
  }
  // Marked dead only after the hooks, so OnDisable still runs on a living object.
  for (auto& c : obj->components_) c->life_->alive = false;
  obj->life_->alive = false;
  if (obj->parent_) {
    auto& sib = obj->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
    obj->parent_ = nullptr;
  }
  dirty_ = true;
}

void World::Sweep() {
  if (!dirty_) return;
  dirty_ = false;
  // The raw pointers go before the objects that own the components; the other order would call
  // Alive on freed memory.
  components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return !c->Alive(); }),
                    components_.end());
  seqs_.erase(std::remove_if(seqs_.begin(), seqs_.end(), [](auto& e) { return !e->h; }), seqs_.end());
  for (auto it = touchButtons_.begin(); it != touchButtons_.end();) it = it->second ? std::next(it) : touchButtons_.erase(it);
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->Alive(); }), objects_.end());
}

SceneObject* World::Find(std::string_view name) const {
  // The oldest match wins when several active objects share a name.
  for (auto& o : objects_)
    if (o->Alive() && !o->destroyQueued_ && o->name == name && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

Camera* World::MainCamera() const {
  for (Component* c : components_)
    if (auto* cam = dynamic_cast<Camera*>(c))
      if (cam->IsActiveAndEnabled()) return cam;
  return nullptr;
}

Collider* World::OverlapPoint(Vec2 p) const {
  // Searched backwards, so the collider attached last wins where several overlap.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it)
    if (auto* col = dynamic_cast<Collider*>(*it))
      if (col->IsActiveAndEnabled() && col->ContainsPoint(p)) return col;
  return nullptr;
}

Vec2 World::ScreenToWorld(Vec2 s) const {
  const Camera* cam = MainCamera();
  // orthographicSize is half the visible height: the middle of the screen maps to the camera's
  // position and the top edge to that many units above it. Both axes share the scale. Without a
  // camera the view is centred on the origin with a half height of 1.25. WorldToScreen is the
  // exact inverse and must change together with this.
  const float half = cam ? cam->orthographicSize : 1.25f;
  const Vec3 c = cam ? cam->Obj().Position() : Vec3{};
  const float unitsPerPx = 2 * half / kScreenHeight;
  return {c.x + (s.x - kScreenWidth / 2) * unitsPerPx, c.y + (s.y - kScreenHeight / 2) * unitsPerPx};
}

Vec2 World::WorldToScreen(Vec2 w) const {
  const Camera* cam = MainCamera();
  const float half = cam ? cam->orthographicSize : 1.25f;
  const Vec3 c = cam ? cam->Obj().Position() : Vec3{};
  const float pxPerUnit = kScreenHeight / (2 * half);
  return {kScreenWidth / 2 + (w.x - c.x) * pxPerUnit, kScreenHeight / 2 + (w.y - c.y) * pxPerUnit};
}

// ---------------------------------------------------------------- sequences

void World::StartSequence(Behaviour& owner, std::string_view routine, Sequence seq) {
  // The handle now belongs to the world. If the owner is already dead it is destroyed without
  // running.
  Sequence::Handle h = seq.Release();
  if (!h) return;
  if (!owner.Alive()) {
    h.destroy();
    return;
  }
  auto e = std::make_unique<SeqEntry>();
  e->owner = &owner;
  e->life = owner.life_;
  e->name = std::string(routine);
  e->h = h;
  SeqEntry& ref = *e;
  // Listed before its first step so the routine can already be found and stopped from inside that
  // step. The reference stays good when more sequences start, as the entry is allocated on its
  // own.
  seqs_.push_back(std::move(e));
  ref.running = true;
  // The first step runs inside this call, up to the first suspension.
  h.resume();
  ref.running = false;
  if (h.done() || ref.stopped) EndSequence(ref);
}

void World::EndSequence(SeqEntry& e) {
  if (e.h) e.h.destroy();
  // The empty handle marks the entry as finished. The entry itself stays until Sweep, so pointers
  // in the snapshot of RunSequences remain valid.
  e.h = {};
  dirty_ = true;
}

void World::StopSequence(const Behaviour& owner, std::string_view routine) {
  // Stops all of the owner's sequences of that name, as several may run at once.
  for (auto& e : seqs_) {
    if (!e->h || e->stopped || e->owner != &owner || e->name != routine) continue;
    e->stopped = true;
    if (!e->running) EndSequence(*e);
  }
}

bool World::SequenceRunning(const Behaviour& owner, std::string_view routine) const {
  for (auto& e : seqs_)
    if (e->h && !e->stopped && e->owner == &owner && e->name == routine) return true;
  return false;
}

void World::RunSequences() {
  std::vector<SeqEntry*> snap;
  snap.reserve(seqs_.size());
  // A sequence started during this pass is not in the snapshot; it has had its first step and goes
  // on next frame.
  for (auto& e : seqs_) snap.push_back(e.get());
  for (SeqEntry* e : snap) {
    // The life flag is tested before owner is followed, because the behaviour may be gone.
    if (!e->h || e->stopped || !e->life->alive) continue;
    if (!Runs(e->owner->Obj())) continue;
    auto& pr = e->h.promise();
    // Both the frame and the time must be reached. A wait on the pause clock goes on while the
    // game clock stands still.
    if (frame_ < pr.wakeFrame || (pr.onPauseClock ? pauseNs_ : nowNs_) < pr.wakeNs) continue;
    e->running = true;
    e->h.resume();
    e->running = false;
    if (e->h.done() || e->stopped) EndSequence(*e);
  }
}

// ---------------------------------------------------------------- frame

void World::PauseAllBut(SceneObject* keeper) { pauseKeeper_ = keeper ? keeper->Root()->RefTo() : Ref<SceneObject>(); }

bool World::Runs(const SceneObject& o) const {
  const Ref<SceneObject>& keeper = Keeper();
  // An empty reference means no pause, so the pause also ends when its keeper is destroyed.
  if (!keeper) return true;
  const SceneObject* r = &o;
  while (r->Parent()) r = r->Parent();
  return r == keeper.get();
}

void World::LatchPause(std::int64_t frameNs, bool startedPaused) {
  frameKeeper_ = pauseKeeper_;
  latched_ = true;
  const bool paused = static_cast<bool>(frameKeeper_);
  // The game clock moved at the frame's start as the frame then stood; set it right.
  if (paused && !startedPaused) nowNs_ -= frameNs;
  if (!paused && startedPaused) nowNs_ += frameNs;
  // Only on entering a pause; buttons pressed later in the keeper's tree stay held.
  if (paused && !ranPaused_) LetGoOfPausedButtons();
  ranPaused_ = paused;
  if (mixer) mixer->SetHeld(paused);
}

void World::LetGoOfPausedButtons() {
  // The pause takes the hands off the game: what was held is let go, as when the window loses focus.
  auto release = [this](auto& held) {
    for (auto it = held.begin(); it != held.end();) {
      Ref<UiButton> b = it->second;
      if (b && Runs(b->Obj())) {
        ++it;
        continue;
      }
      it = held.erase(it);
      // Released as if outside, so onRelease runs but a click does not. Buttons in the keeper's
      // tree were passed over above.
      if (b) b->Release(false);
    }
  };
  release(keyButtons_);
  release(touchButtons_);
}

void World::Frame(std::int64_t frameNs) {
  inFrame_ = true;
  const bool startedPaused = static_cast<bool>(pauseKeeper_);
  latched_ = false;
  // The pause clock below moves in every frame, the game clock only when the frame does not start
  // paused.
  if (!startedPaused) nowNs_ += frameNs;
  pauseNs_ += frameNs;
  ++frame_;
  dt_ = static_cast<float>(static_cast<double>(frameNs) / 1e9);

  ApplyInput();
  LatchPause(frameNs, startedPaused);

  // Behaviours attached later in this frame are not in the snapshot and take their first step in
  // the next one.
  std::vector<Behaviour*> snap;
  snap.reserve(components_.size());
  for (Component* c : components_)
    if (auto* b = AsBehaviour(c)) snap.push_back(b);

  // Asked again before each call, since any earlier hook may have disabled, destroyed or paused
  // the behaviour.
  auto live = [this](Behaviour* b) {
    return b->Alive() && !b->Obj().destroyQueued_ && b->IsActiveAndEnabled() && Runs(b->Obj());
  };
  std::vector<Behaviour*> stepping;
  stepping.reserve(snap.size());
  // A full pass of its own, so every OnStart due has run before the first OnFrame.
  for (Behaviour* b : snap) {
    if (!live(b) || !b->created_) continue;
    if (!b->started_) {
      b->started_ = true;
      b->OnStart();
    }
    stepping.push_back(b);
  }
  for (Behaviour* b : stepping)
    if (live(b)) b->OnFrame();

  RunSequences();

  // Gathered only now, so animators made by the behaviours or sequences of this frame already
  // advance.
  std::vector<SpriteAnimator*> anims;
  for (Component* c : components_)
    if (c->kinds_ & kAnimator) anims.push_back(static_cast<SpriteAnimator*>(c));
  for (SpriteAnimator* a : anims)
    if (a->Alive() && a->IsActiveAndEnabled() && Runs(a->Obj())) a->Step(dt_);

  for (Behaviour* b : stepping)
    if (live(b) && b->started_) b->OnLateFrame();

  // Under a pause the known contacts are kept, so a pair still touching afterwards is not reported
  // again.
  if (!frameKeeper_) ReportContacts();
  CommitStructure();
  settings.Pump();  // what waited for another copy's lock, if it has let go
  latched_ = false;
  inFrame_ = false;
}

void World::CommitStructure() {
  // Destruction may queue more destruction (OnDisable hooks); keep going until quiet.
  while (!destroyQueue_.empty()) {
    // Taken out whole, because hooks run by DestroyNow may append to destroyQueue_ while this
    // batch is walked.
    auto q = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (SceneObject* o : q) DestroyNow(o);
  }
  Sweep();
  if (hasPendingScene_) {
    // Cleared first: DoLoadScene calls CommitStructure again and would otherwise load the same
    // scene without end.
    hasPendingScene_ = false;
    const std::string name = pendingScene_;
    const bool wasInFrame = inFrame_;
    inFrame_ = false;  // destruction during the load itself is immediate
    DoLoadScene(name);
    inFrame_ = wasInFrame;
  }
  Sweep();
}

void World::ReportContacts() {
  std::vector<Collider*> cols;
  for (Component* c : components_)
    if (c->kinds_ & kCollider)
      if (auto* col = static_cast<Collider*>(c); col->IsActiveAndEnabled() && !col->Obj().destroyQueued_) cols.push_back(col);
  std::set<std::pair<std::uint64_t, std::uint64_t>> now;
  std::vector<std::pair<Collider*, Collider*>> fresh;
  for (size_t i = 0; i < cols.size(); ++i) {
    for (size_t j = i + 1; j < cols.size(); ++j) {
      Collider* a = cols[i];
      Collider* b = cols[j];
      if (a->Obj().Root() == b->Obj().Root()) continue;
      if (!a->Overlaps(*b)) continue;
      // Keyed by order numbers, not addresses, which may be reused. Both loops follow attachment
      // order, so a pair yields the same key each frame.
      auto key = std::make_pair(a->order_, b->order_);
      now.insert(key);
      // Only the start of a contact counts. A pair overlapping in frames 10 to 12 is told in frame
      // 10; apart in 13 and together in 14, it is told again.
      if (!contacts_.count(key)) fresh.emplace_back(a, b);
    }
  }
  contacts_ = std::move(now);
  // Hooks run after the scan is complete and stored, so what they change cannot disturb the
  // pairing.
  for (auto [a, b] : fresh) {
    Ref<Collider> ra = a->RefTo(a), rb = b->RefTo(b);
    auto tell = [](Ref<Collider> self, Ref<Collider> other) {
      if (!self || !other) return;
      SceneObject& o = self->Obj();
      for (size_t k = 0; k < o.components_.size(); ++k) {
        auto* beh = AsBehaviour(o.components_[k].get());
        if (beh && beh->IsActiveAndEnabled() && !o.destroyQueued_ && other) beh->OnContact(*other);
      }
    };
    tell(ra, rb);
    tell(rb, ra);
  }
}

// ---------------------------------------------------------------- input

void World::PushInput(InputEvent e) {
  // A rejected event reaches neither the observer nor the queue. Accepted ones wait for the next
  // ApplyInput.
  if (inputFilter && !inputFilter(e)) return;
  if (onInputEvent) onInputEvent(e);
  pending_.push_back(std::move(e));
}

void World::BindKey(const std::string& key, std::vector<std::string> buttonNames) { keyBindings_[key] = std::move(buttonNames); }

namespace {
UiButton* HitButton(const World& w, Vec2 p) {
  // The last drawn is on top: canvases by sorting order, elements in hierarchy order. Neighbours'
  // touch areas stand apart, so only a blocker or a dialog over it ever shares a point.
  UiButton* best = nullptr;
  int bestOrder = -1000000;
  for (Component* c : w.AllComponents()) {
    auto* b = dynamic_cast<UiButton*>(c);
    if (!b || !b->interactable || !b->IsActiveAndEnabled()) continue;
    if (w.Paused() && !w.RunsObject(b->Obj())) continue;
    auto* r = b->Obj().GetComponent<UiRect>();
    if (!r || !b->TouchBox().Contains(p)) continue;
    auto* cv = b->Obj().GetComponentInParent<Canvas>();
    const int order = cv ? cv->sortingOrder : 0;
    // With equal orders the later component wins: orders 0, 5, 5 give the third button.
    if (order >= bestOrder) {
      best = b;
      bestOrder = order;
    }
  }
  return best;
}

UiInput* HitInput(const World& w, Vec2 p) {
  for (Component* c : w.AllComponents()) {
    auto* in = dynamic_cast<UiInput*>(c);
    if (!in || !in->interactable || !in->IsActiveAndEnabled()) continue;
    if (in->Obj().GetComponent<UiRect>() && in->TouchBox().Contains(p)) return in;
  }
  return nullptr;
}

UiInput* FocusedInput(const World& w) {
  for (Component* c : w.AllComponents())
    if (auto* in = dynamic_cast<UiInput*>(c))
      if (in->focused && in->interactable && in->IsActiveAndEnabled()) return in;
  return nullptr;
}
}  // namespace

UiInput* World::InputAt(Vec2 screen) const { return HitInput(*this, screen); }

void World::PressButtonByName(const std::string& name, const std::string& action) {
  SceneObject* o = Find(name);
  UiButton* b = o ? o->GetComponent<UiButton>() : nullptr;
  if (!b) {
    if (onInputError) onInputError("button \"" + name + "\" (no active object of that name with a button)");
    return;
  }
  // As a pointer would: a button that is hidden, disabled or stands still under a pause takes nothing.
  if (!b->interactable || !b->IsActiveAndEnabled() || !Runs(*o)) return;
  if (action == "press") {
    b->Press();
  } else if (action == "release") {
    b->Release(true);
  } else {
    // Any other action is a full click.
    b->Press();
    b->Release(true);
  }
}

void World::ApplyInput() {
  tap_ = false;
  pointerPressed_ = false;
  wheel_ = 0;
  wheelCtrl_ = false;
  // Ended touches leave; the rest stand still until an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // The key fingers' later steps come before this frame's own input.
  for (size_t i = 0; i < keyFingerSteps_.size();) {
    if (keyFingerSteps_[i].first > frame_) {
      ++i;
      continue;
    }
    // Copied and removed before it is applied, because ApplyTouch runs button callbacks. The index
    // stays, as the next step has moved into this place.
    const InputEvent step = keyFingerSteps_[i].second;
    keyFingerSteps_.erase(keyFingerSteps_.begin() + static_cast<std::ptrdiff_t>(i));
    ApplyTouch(step);
  }
  // Input pushed by a callback lands in the emptied queue and waits for the next frame.
  auto events = std::move(pending_);
  pending_.clear();
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::Touch:
        ApplyTouch(e);
        break;
      case InputEvent::Kind::Key:
        ApplyKey(e);
        break;
      case InputEvent::Kind::Button:
        PressButtonByName(e.name, e.action);
        break;
      case InputEvent::Kind::Text:
        ApplyText(e);
        break;
      case InputEvent::Kind::Typed:
        if (UiInput* in = FocusedInput(*this)) in->SetText(in->text + e.text);
        break;
      case InputEvent::Kind::Backspace:
        if (UiInput* in = FocusedInput(*this)) in->SetText(WithoutLastChar(in->text));
        break;
      case InputEvent::Kind::Wheel:
        if (Paused()) break;
        wheel_ += e.wheel;
        wheelCtrl_ = wheelCtrl_ || e.down;
        break;
      case InputEvent::Kind::Focus: {
        auto subscribers = focusChanged_;  // a subscriber may unsubscribe
        for (auto& [token, fn] : subscribers) fn(e.down);
        break;
      }
      case InputEvent::Kind::Call:
        if (e.call) e.call();
        break;
    }
  }
}

void World::ApplyTouch(const InputEvent& e) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
  if (e.phase == TouchPhase::Began) {
    // Fingers made up for keys have ids from kFirstId on and do not count as a pointer.
    if (e.id < KeyTouch::kFirstId) pointerPressed_ = true;
    if (it == touches_.end()) {
      const bool primary = touches_.empty();
      touches_.push_back({e.id, TouchPhase::Began, e.position, {}});
      if (primary || e.id == 0) tap_ = true;
    } else {
      it->phase = TouchPhase::Began;
      it->position = e.position;
    }
    // Each new touch takes the focus away first, so one outside every field simply ends typing.
    if (UiInput* focus = FocusedInput(*this)) focus->focused = false;
    if (UiInput* in = HitInput(*this, e.position)) in->focused = true;
    if (UiButton* b = HitButton(*this, e.position)) {
      touchButtons_[e.id] = b->RefTo(b);
      b->Press();
    }
    return;
  }
  if (it == touches_.end()) return;
  // Moves within a frame add up: from 100 to 110 and then 125 gives a delta of 25.
  it->deltaPosition = {it->deltaPosition.x + e.position.x - it->position.x, it->deltaPosition.y + e.position.y - it->position.y};
  it->position = e.position;
  // A touch that began this frame keeps that phase through later moves, so its beginning is not
  // lost. Only an end replaces it.
  if (it->phase != TouchPhase::Began) it->phase = e.phase;
  if (e.phase != TouchPhase::Ended) return;
  it->phase = TouchPhase::Ended;
  auto bt = touchButtons_.find(e.id);
  if (bt == touchButtons_.end()) return;
  Ref<UiButton> b = bt->second;
  touchButtons_.erase(bt);
  if (b) {
    auto* r = b->Obj().GetComponent<UiRect>();
    // Lifting the finger off the button releases it without a click.
    b->Release(r && b->TouchBox().Contains(e.position));
  }
}

void World::ApplyKey(const InputEvent& e) {
  // While a text field has the focus, letters and space are typing, not controls.
  if (e.down && e.name != "return" && e.name != "escape" && FocusedInput(*this)) return;
  if (!e.down) {
    // Key releases are handled even while a field has the focus, so a button or finger held since
    // before lets go.
    if (KeyFingers(e)) return;
    auto it = keyButtons_.find(e.name);
    if (it == keyButtons_.end()) return;
    Ref<UiButton> b = it->second;
    keyButtons_.erase(it);
    if (b) b->Release(true);
    return;
  }
  // An entry whose button is gone does not count as a repeat, so the key can press another one.
  if (keyButtons_.count(e.name) && keyButtons_[e.name]) return;  // key repeat
  // A key serves one purpose per press: the first usable button bound to it, else a key finger,
  // else a tap.
  if (auto kb = keyBindings_.find(e.name); kb != keyBindings_.end()) {
    for (const std::string& n : kb->second) {
      SceneObject* o = Find(n);
      UiButton* b = o ? o->GetComponent<UiButton>() : nullptr;
      if (b && b->interactable && b->takesKeys && b->IsActiveAndEnabled() && Runs(*o)) {
        keyButtons_[e.name] = b->RefTo(b);
        b->Press();
        return;
      }
    }
  }
  if (KeyFingers(e)) return;
  if (tapKeys_.count(e.name) && !Paused()) tap_ = true;
}

void World::ApplyText(const InputEvent& e) {
  SceneObject* o = Find(e.name);
  UiInput* in = o ? o->GetComponent<UiInput>() : nullptr;
  if (!in) {
    if (onInputError) onInputError("text input \"" + e.name + "\" (no active object of that name with an input)");
    return;
  }
  if (!in->interactable) return;  // typed into a locked field: nothing changes
  // Replaces the whole text, unlike typed input, which appends. onEndEdit receives what SetText
  // kept.
  in->SetText(e.text);
  if (in->onEndEdit) in->onEndEdit(in->text);
}

// Plays a key as a finger on the object of a matching KeyTouch, through the same ApplyTouch as
// real touches. True means the key was used up.
bool World::KeyFingers(const InputEvent& e) {
  auto finger = [&](int id, TouchPhase phase, Vec2 at) {
    InputEvent t;
    t.kind = InputEvent::Kind::Touch;
    t.id = id;
    t.phase = phase;
    t.position = at;
    return t;
  };
  if (!e.down) {
    auto held = heldKeyFingers_.find(e.name);
    if (held == heldKeyFingers_.end()) return false;
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == held->second; });
    // The finger lifts where it last was.
    if (it != touches_.end()) ApplyTouch(finger(held->second, TouchPhase::Ended, it->position));
    heldKeyFingers_.erase(held);
    return true;
  }
  if (heldKeyFingers_.count(e.name)) return true;  // key repeat
  bool took = false;
  for (Component* c : components_) {
    auto* k = dynamic_cast<KeyTouch*>(c);
    if (!k || k->key != e.name || !k->IsActiveAndEnabled() || !Runs(k->Obj())) continue;
    took = true;
    const Vec3 p = k->Obj().Position();
    const Vec2 at = WorldToScreen({p.x, p.y});
    const int id = KeyTouch::kFirstId + nextKeyFinger_;
    // Wraps round so ids stay between kFirstId and twice that, clear of the real pointers.
    nextKeyFinger_ = (nextKeyFinger_ + 1) % KeyTouch::kFirstId;
    ApplyTouch(finger(id, TouchPhase::Began, at));
    switch (k->gesture) {
      case KeyTouch::Gesture::Hold:
        heldKeyFingers_[e.name] = id;
        break;
      case KeyTouch::Gesture::Tap:
        // Ending in a later frame lets the game see the finger down first. Pressed in frame 40, a
        // tap ends in 41; a swipe moves in 41 and ends in 42.
        keyFingerSteps_.emplace_back(frame_ + 1, finger(id, TouchPhase::Ended, at));
        break;
      case KeyTouch::Gesture::Swipe: {
        const Vec2 to = WorldToScreen({p.x + k->swipe.x, p.y + k->swipe.y});
        keyFingerSteps_.emplace_back(frame_ + 1, finger(id, TouchPhase::Moved, to));
        keyFingerSteps_.emplace_back(frame_ + 2, finger(id, TouchPhase::Ended, to));
        break;
      }
    }
    break;  // one finger per key press
  }
  return took;
}

}  // namespace tr
