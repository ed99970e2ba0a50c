#pragma once
// A small world for behaviour tests: a camera, a persistent Master with its three sound sources,
// and a way to step whole frames at 60 per second.
#include <functional>
#include <string>

#include "game/Master.h"
#include "platform/World.h"

namespace trtest {

inline constexpr std::int64_t kFrame60 = 16666667;

struct TestWorld {
  tr::World world;
  Master* master = nullptr;

  // Builds "Scene_title" with the master, then loads `scene` built by `build` (also given a camera).
  explicit TestWorld(const std::string& scene = "Scene_test", std::function<void(tr::World&)> build = {}) {
    world.RegisterScene("Scene_title", [](tr::World& w) {
      tr::SceneObject& m = w.CreateObject("Master");
      auto& mm = m.AddComponent<Master>();
      auto& music = m.AddComponent<tr::AudioSource>();
      auto& fx = m.AddComponent<tr::AudioSource>();
      auto& stomp = m.AddComponent<tr::AudioSource>();
      music.loop = true;
      mm.sound.asoMusic = music.RefTo(&music);
      mm.sound.aso = fx.RefTo(&fx);
      mm.sound.asoStomp = stomp.RefTo(&stomp);
      tr::SceneObject& cam = w.CreateObject("Main Camera");
      cam.AddComponent<tr::Camera>();
    });
    if (scene != "Scene_title")
      world.RegisterScene(scene, [build](tr::World& w) {
        tr::SceneObject& cam = w.CreateObject("Main Camera");
        cam.AddComponent<tr::Camera>();
        if (build) build(w);
      });
    world.LoadScene("Scene_title");
    master = Master::instance.get();
    if (scene != "Scene_title") world.LoadScene(scene);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame60);
  }
};

}  // namespace trtest
