#include "scenes/Scenes.h"

#include "game/Master.h"
#include "platform/ClassRegistry.h"
#if __has_include("game/GameClasses.h")
#include "game/GameClasses.h"
#define TR_HAVE_GAME_CLASSES 1
#endif
#if __has_include("run/RunClasses.h")
#include "run/RunClasses.h"
#define TR_HAVE_RUN_CLASSES 1
#endif
#if __has_include("boss/BossClasses.h")
#include "boss/BossClasses.h"
#define TR_HAVE_BOSS_CLASSES 1
#endif
#if __has_include("online/OnlineClasses.h")
#include "online/OnlineClasses.h"
#define TR_HAVE_ONLINE_CLASSES 1
#endif
#if __has_include("minigames/MinigameClasses.h")
#include "minigames/MinigameClasses.h"
#define TR_HAVE_MINIGAME_CLASSES 1
#endif
#if __has_include("hud/HudClasses.h")
#include "hud/HudClasses.h"
#define TR_HAVE_HUD_CLASSES 1
#endif

namespace scenes {

void RegisterAllClasses() {
  tr::RegisterClass<Master>();
#ifdef TR_HAVE_GAME_CLASSES
  RegisterGameClasses();
#endif
#ifdef TR_HAVE_RUN_CLASSES
  RegisterRunClasses();
#endif
#ifdef TR_HAVE_BOSS_CLASSES
  RegisterBossClasses();
#endif
#ifdef TR_HAVE_HUD_CLASSES
  RegisterHudClasses();
#endif
#ifdef TR_HAVE_ONLINE_CLASSES
  RegisterOnlineClasses();
#endif
#ifdef TR_HAVE_MINIGAME_CLASSES
  RegisterMinigameClasses();
#endif
}

void RegisterScenes(tr::World& world) {
  RegisterAllClasses();
  world.RegisterScene(kTitle, BuildTitleScene);
  world.RegisterScene(kRun, BuildRunScene);
  world.RegisterScene(kCutscene, BuildCutsceneScene);
  world.RegisterScene(kMinigame, BuildMinigameScene);
  // Keyboard and gamepad reach the on-screen buttons; the first active one listed is pressed.
  world.BindKey("space", {"ButtonJump", "ButtonGo", "ButtonAdButton", "ButtonNext"});
  world.BindKey("up", {"ButtonJump"});
  world.BindKey("f", {"ButtonBeam"});
  world.BindKey("x", {"ButtonBeam"});
  world.BindKey("return", {"ButtonCloseAd", "ButtonOk", "ButtonGo", "ButtonContinue", "ButtonNext"});
  world.BindKeyTap("space");
  world.BindKeyTap("return");
  world.BindKey("escape", {"ButtonCloseAd", "ButtonBack", "ButtonNah", "ButtonMenu1"});
}

tr::SceneObject& AddCamera(tr::World& w) {
  tr::SceneObject& cam = w.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.localPosition = {0, 0, -10};
  auto& c = cam.AddComponent<tr::Camera>();
  c.background = {0.33f, 0.52f, 0.82f, 1};
  return cam;
}

tr::SceneObject& AddCanvas(tr::World& w, const char* name, int sortingOrder) {
  tr::SceneObject& o = w.CreateObject(name);
  auto& cv = o.AddComponent<tr::Canvas>();
  cv.sortingOrder = sortingOrder;
  return o;
}

tr::SceneObject& AddUi(tr::World& w, tr::SceneObject& parent, const std::string& name, tr::Vec2 anchor, tr::Vec2 pos,
                       tr::Vec2 size, tr::Vec2 pivot) {
  tr::SceneObject& o = w.CreateObject(name, &parent);
  auto& r = o.AddComponent<tr::UiRect>();
  r.SetAnchors(anchor);
  r.anchoredPosition = pos;
  r.sizeDelta = size;
  r.pivot = pivot;
  return o;
}

}  // namespace scenes
