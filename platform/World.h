#pragma once
// The engine: scenes, objects, the frame, the clock, input, sequences, contacts and drawing.
//
// Frame order (Frame()): the clocks advance; input events are applied and button callbacks run;
// behaviours that became active start (OnStart); frame steps (OnFrame); sequences resume;
// animators advance (firing events); late frame steps (OnLateFrame); contacts are reported;
// queued destruction and a queued scene load are carried out. Drawing (Render) is separate.
// Within each phase objects are visited in creation order over a snapshot, so objects made
// during a phase are first visited in the next one.
//
// Loading a scene: every non-persistent object is destroyed (OnDisable, sequences stopped, then
// gone); the new scene's objects are built; each object then gets OnCreate and OnEnable for its
// behaviours, in creation order; then the scene-loaded notification runs; OnStart follows at the
// start of the next frame, before the first frame step.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Device.h"
#include "platform/Http.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"

namespace tr {

namespace audio {
class Mixer;
}
namespace draw {
struct Image;
}

// A named builder of a fresh object tree, copied into the scene at run time.
struct Template {
  std::string name;
  std::function<void(SceneObject& root)> build;
};
using TemplateRef = std::shared_ptr<const Template>;

using SceneBuilder = std::function<void(World&)>;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world whose frame is running (the last one constructed). Game code reaches it here.
  [[nodiscard]] static World& Current();
  [[nodiscard]] static bool HasCurrent();

  // ---- scenes ----
  void RegisterScene(const std::string& name, SceneBuilder builder);
  [[nodiscard]] bool HasScene(std::string_view name) const;
  // Queues a scene load, carried out at the end of this frame (or at once outside a frame).
  void LoadScene(const std::string& name);
  [[nodiscard]] const std::string& SceneName() const { return scene_; }
  // Called after each load; returns a token for Unsubscribe.
  int SubscribeSceneLoaded(std::function<void(const std::string& scene)> fn);
  void UnsubscribeSceneLoaded(int token);
  // Called in the input phase when the window gains (true) or loses (false) the player's attention;
  // returns a token for UnsubscribeFocusChanged.
  int SubscribeFocusChanged(std::function<void(bool focused)> fn);
  void UnsubscribeFocusChanged(int token);

  // ---- objects ----
  // A new object; during a scene or template build its hooks wait for the build to finish,
  // otherwise its behaviours get OnCreate/OnEnable as they are added.
  SceneObject& CreateObject(const std::string& name, SceneObject* parent = nullptr);
  // Builds the template's tree at `position`, then runs OnCreate and OnEnable over the tree.
  SceneObject* Instantiate(const TemplateRef& tmpl, Vec3 position);
  // Queued: the object and its children go at the end of the frame.
  void Destroy(SceneObject* obj);
  void DontDestroyOnLoad(SceneObject* obj);
  // The first active object of that name, in creation order.
  [[nodiscard]] SceneObject* Find(std::string_view name) const;
  [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
  // Every live component, in creation order.
  [[nodiscard]] const std::vector<Component*>& AllComponents() const { return components_; }
  template <class T>
  [[nodiscard]] T* FindFirst() const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  [[nodiscard]] Camera* MainCamera() const;
  // The top-most enabled collider containing the world point, or nullptr.
  [[nodiscard]] Collider* OverlapPoint(Vec2 worldPoint) const;
  [[nodiscard]] Vec2 ScreenToWorld(Vec2 screen) const;
  [[nodiscard]] Vec2 WorldToScreen(Vec2 world) const;

  // ---- the frame ----
  void Frame(std::int64_t frameNs);
  // The game clock: stands still while paused, so a wait or a timer of the paused game loses nothing.
  [[nodiscard]] std::int64_t NowNs() const { return nowNs_; }
  // The pause clock: advances every frame; waits begun while paused count on it.
  [[nodiscard]] std::int64_t PauseNs() const { return pauseNs_; }
  [[nodiscard]] std::uint64_t FrameIndex() const { return frame_; }
  [[nodiscard]] float DeltaTime() const { return dt_; }
  // While set, only the keeper's object tree runs (its behaviours, sequences, animators and
  // buttons): the rest of the game stands still, as an app does under a full-screen advertisement,
  // and so does the game clock, contacts and the sound. nullptr resumes everything.
  // A pause asked for in the input phase stops that very frame (the paused part's held buttons are
  // let go first); one asked for later in a frame, and every resume, takes effect from the next
  // frame, so a frame is always run whole or not at all. Outside a frame it takes effect at once.
  void PauseAllBut(SceneObject* keeper);
  [[nodiscard]] bool Paused() const { return static_cast<bool>(Keeper()); }
  [[nodiscard]] bool RunsObject(const SceneObject& o) const { return Runs(o); }
  int targetFrameRate = -1;
  int vSyncCount = 1;

  // ---- input ----
  void PushInput(InputEvent e);
  [[nodiscard]] const std::vector<Touch>& Touches() const { return touches_; }
  // The primary pointer went down in this frame.
  [[nodiscard]] bool Tap() const { return tap_; }
  // Some finger or the mouse went down in this frame, even one that lifted again in the same
  // frame (a touchpad's tap); a key's finger does not count.
  [[nodiscard]] bool PointerPressed() const { return pointerPressed_; }
  [[nodiscard]] Vec2 ScreenSize() const { return {kScreenWidth, kScreenHeight}; }
  // The active text input whose rectangle holds the screen point (what a tap there would focus), or
  // nullptr. Backends ask it to bring up a phone's keyboard.
  [[nodiscard]] UiInput* InputAt(Vec2 screen) const;
  // Mouse wheel notches turned in this frame (positive: away from the player), and whether Ctrl
  // was held while turning it.
  [[nodiscard]] float Wheel() const { return wheel_; }
  [[nodiscard]] bool WheelCtrl() const { return wheelCtrl_; }
  // Keys the window and scripts send, each pressing the first active button of the listed names.
  void BindKey(const std::string& key, std::vector<std::string> buttonNames);
  // A key that, when no bound button takes it, counts as a tap (comics, "tap to go on").
  // A KeyTouch of the scene that takes the key makes its finger instead.
  void BindKeyTap(const std::string& key) { tapKeys_.insert(key); }
  // Names of unknown buttons or inputs met while applying script events (for clear errors).
  std::function<void(const std::string& what)> onInputError;

  // Asked first about every input event as it arrives: false keeps it from the game (a stored
  // run played back takes no input of the player's).
  std::function<bool(const InputEvent&)> inputFilter;
  // Every input event as it arrives (the recorder listens here).
  std::function<void(const InputEvent&)> onInputEvent;

  // ---- services ----
  Settings settings;
  Device device;
  audio::Mixer* mixer = nullptr;  // none: silent, sources still keep time
  // The leaderboard: the backend's transport (none: every call ends with no reply) and the
  // service's address, which calls go to as <serverUrl>/functions/<name>. Empty: the bare path,
  // which the transport resolves (the in-process leaderboard natively, the page's own server in
  // a browser).
  std::shared_ptr<HttpClient> http;
  std::string serverUrl;

  // ---- drawing ----
  // Renders the current frame at 1280x720: the world in pixel art scaled by 4, the canvases over it.
  void Render(draw::Image& out) const;

  // ---- engine internals used by components ----
  void StartSequence(Behaviour& owner, std::string_view routine, Sequence seq);
  void StopSequence(const Behaviour& owner, std::string_view routine);
  [[nodiscard]] bool SequenceRunning(const Behaviour& owner, std::string_view routine) const;
  void ComponentAttached(SceneObject& obj, Component& c);
  [[nodiscard]] std::uint64_t NextOrder() { return ++order_; }

 private:
  // The component as a behaviour, by the kind told when it was attached; nullptr for any other.
  static Behaviour* AsBehaviour(Component* c);
  struct SeqEntry {
    Behaviour* owner = nullptr;
    std::shared_ptr<LifeToken> life;
    std::string name;
    Sequence::Handle h{};
    bool stopped = false;
    bool running = false;
  };
  void CommitStructure();
  void DoLoadScene(const std::string& name);
  void DestroyNow(SceneObject* obj);
  void RunBuiltHooks(std::vector<SceneObject*>& built);
  void ApplyInput();  // the frame's input events, in order, one kind each below
  void ApplyTouch(const InputEvent& e);
  void ApplyKey(const InputEvent& e);
  void ApplyText(const InputEvent& e);
  // Makes the gestures of the active KeyTouch components of the key; true if any took it.
  bool KeyFingers(const InputEvent& e);
  void PressButtonByName(const std::string& name, const std::string& action);
  void LatchPause(std::int64_t frameNs, bool startedPaused);
  void LetGoOfPausedButtons();
  void RunSequences();
  void ReportContacts();
  void EndSequence(SeqEntry& e);
  void Sweep();

  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string scene_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  bool inFrame_ = false;
  int buildDepth_ = 0;
  std::vector<SceneObject*> builtPending_;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneLoaded_;
  std::vector<std::pair<int, std::function<void(bool)>>> focusChanged_;
  int nextToken_ = 1;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<std::unique_ptr<SeqEntry>> seqs_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> contacts_;
  bool dirty_ = false;  // something died; lists need a sweep

  std::int64_t nowNs_ = 0;
  std::int64_t pauseNs_ = 0;
  std::uint64_t frame_ = 0;
  float dt_ = 0;
  std::uint64_t order_ = 0;

  std::vector<InputEvent> pending_;
  std::vector<Touch> touches_;
  std::unordered_map<int, Ref<UiButton>> touchButtons_;
  std::map<std::string, std::vector<std::string>, std::less<>> keyBindings_;
  std::map<std::string, Ref<UiButton>, std::less<>> keyButtons_;
  bool tap_ = false;
  bool pointerPressed_ = false;
  float wheel_ = 0;
  bool wheelCtrl_ = false;
  std::set<std::string, std::less<>> tapKeys_;
  // Key fingers: the touches still to come (frame due, event) and the held ones by key.
  std::vector<std::pair<std::uint64_t, InputEvent>> keyFingerSteps_;
  std::map<std::string, int, std::less<>> heldKeyFingers_;
  int nextKeyFinger_ = 0;
  Ref<SceneObject> pauseKeeper_;  // as asked for
  Ref<SceneObject> frameKeeper_;  // as this frame runs, fixed after its input phase
  bool latched_ = false;          // this frame's pause is fixed
  bool ranPaused_ = false;        // the last frame ran paused
  [[nodiscard]] const Ref<SceneObject>& Keeper() const { return latched_ ? frameKeeper_ : pauseKeeper_; }
  [[nodiscard]] bool Runs(const SceneObject& o) const;
};

}  // namespace tr
