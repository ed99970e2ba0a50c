// What the animator says when the game's data and its code disagree: a state it does not have, or
// an event no behaviour takes. Each is logged once, not every frame, and changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Reflect.h"
#include "platform/World.h"

namespace {

// The test steps a looping two-sprite animation one sprite per frame and gathers the error lines
// it causes through a replaced log sink. State builds the animations, whose events name an
// operation by string, and Listener counts the calls that reach it. The heard event is played
// first, so that the error list is seen to be empty before the two mistakes are made.
constexpr std::int64_t kFrame = 16666667;

class Listener : public tr::Behaviour {
 public:
  int heard = 0;
  void Heard() { ++heard; }
  TR_REFLECT(Listener, TR_OPS(Heard));
};

std::shared_ptr<const tr::AnimState> State(const std::string& name, std::vector<tr::AnimEventDef> events) {
  auto s = std::make_shared<tr::AnimState>();
  s->name = name;
  s->fps = 60;
  s->loop = true;
  for (int i = 0; i < 2; ++i) s->frames.push_back(std::make_shared<tr::Sprite>());
  s->events = std::move(events);
  return s;
}

TEST(SpriteAnimator, UnknownStatesAndUnheardEventsAreLoggedOnce) {
  std::vector<std::string> errors;
  tr::Log::SetSink([&errors](bool error, std::string_view line) {
    if (error) errors.emplace_back(line);
  });
  tr::World world;
  tr::SceneObject& o = world.CreateObject("Dancer");
  o.AddComponent<tr::SpriteRenderer>();
  auto& listener = o.AddComponent<Listener>();
  auto& anim = o.AddComponent<tr::SpriteAnimator>();
  anim.states = {State("Anim_heard", {{1, "Heard"}}), State("Anim_unheard", {{1, "Nobody"}})};

  anim.Play("Anim_heard");
  for (int i = 0; i < 4; ++i) world.Frame(kFrame);
  EXPECT_EQ(listener.heard, 2);
  EXPECT_TRUE(errors.empty());

  for (int i = 0; i < 2; ++i) anim.Play("Anim_typo_in_the_code");
  EXPECT_EQ(anim.CurrentState(), "Anim_heard");  // nothing changed
  anim.Play("Anim_unheard");
  // Six frames of a two-frame loop pass the event about three times, yet only one line may come of
  // it.
  for (int i = 0; i < 6; ++i) world.Frame(kFrame);
  // The sink refers to the local vector, so it is replaced before the ASSERT below can leave the
  // test and end that vector's life.
  tr::Log::SetSink({});

  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Anim_typo_in_the_code"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Dancer"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Nobody"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("Anim_unheard"), std::string::npos) << errors[1];
}

}  // namespace
