// The engine's semantics the game relies on: hook order, sequences, weak references, contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Singleton.h"
#include "platform/World.h"

namespace {

// Rounded up from a sixtieth of a second in nanoseconds, which the waits rely on: 30 frames make
// 500,000,010 ns, just past 0.5 s. With 16666666 they would make 499,999,980 ns, and a half-second
// wait would need a 31st frame.
constexpr std::int64_t kFrame = 16666667;  // 60 per second

// Points at the running WorldTest's log and is null otherwise, so a Probe used in a plain TEST
// below runs its hooks without recording them.
std::vector<std::string>* g_log = nullptr;

void Note(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

// Records every hook it receives, tagged with its object's name.
class Probe : public tr::Behaviour {
 public:
  void OnCreate() override { Note(Obj().name + ".create"); }
  void OnEnable() override { Note(Obj().name + ".enable"); }
  void OnDisable() override { Note(Obj().name + ".disable"); }
  void OnStart() override { Note(Obj().name + ".start"); }
  void OnFrame() override {
    ++frames;
    if (logFrames) Note(Obj().name + ".frame");
  }
  void OnLateFrame() override {
    if (logFrames) Note(Obj().name + ".late");
  }
  void OnContact(tr::Collider& other) override { Note(Obj().name + ".contact:" + other.Obj().name); }
  const char* ClassName() const override { return "Probe"; }

  // Logs on both sides of the wait and keeps the index of the frame it resumed in. Zero in
  // resumedAt stands for "not resumed yet", so callers compare against it before doing arithmetic
  // on it.
  tr::Sequence Waiter(float s) {
    Note(Obj().name + ".seq-begin");
    co_await tr::Wait(s);
    resumedAt = GetWorld().FrameIndex();
    Note(Obj().name + ".seq-resumed");
  }
  // Counts before it waits, so the total is one for the start itself plus one for each frame in
  // which it is resumed. It has no end of its own: only stopping it or losing its owner finishes
  // it.
  tr::Sequence Ticker() {
    for (;;) {
      ++ticks;
      co_await tr::NextFrame();
    }
  }
  int frames = 0;
  int ticks = 0;
  std::uint64_t resumedAt = 0;
  // Off by default so that tests comparing the whole log see no per-frame entries; the frames
  // counter runs either way.
  bool logFrames = false;
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  // Runs before the members are destroyed, so a hook called while the world goes down finds a null
  // log and writes nothing.
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
  tr::World w;
};

TEST_F(WorldTest, SceneLoadRunsHooksInOrderAndKeepsPersistentObjects) {
  w.RegisterScene("A", [](tr::World& w) {
    auto& keep = w.CreateObject("keep");
    keep.AddComponent<Probe>();
    w.DontDestroyOnLoad(&keep);
    w.CreateObject("a1").AddComponent<Probe>();
  });
  w.RegisterScene("B", [](tr::World& w) {
    auto& b1 = w.CreateObject("b1");
    b1.AddComponent<Probe>();
    w.CreateObject("child", &b1).AddComponent<Probe>();
  });
  w.SubscribeSceneLoaded([](const std::string& s) { Note("loaded:" + s); });
  w.LoadScene("A");
  EXPECT_EQ(log, (std::vector<std::string>{"keep.create", "keep.enable", "a1.create", "a1.enable", "loaded:A"}));
  log.clear();
  // OnStart is held back until an object's first frame, so it is missing from the log of the load
  // itself and shows up here.
  w.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"keep.start", "a1.start"}));
  log.clear();
  w.LoadScene("B");  // outside a frame: at once
  // The old scene's object is disabled before the new scene builds anything. "keep" has no entry
  // at all: the load neither disables it nor creates it again.
  EXPECT_EQ(log, (std::vector<std::string>{"a1.disable", "b1.create", "b1.enable", "child.create", "child.enable", "loaded:B"}));
  EXPECT_NE(w.Find("keep"), nullptr);
  EXPECT_EQ(w.Find("a1"), nullptr);
  log.clear();
  w.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"b1.start", "child.start"}));
}

// A one-instance behaviour: the first copy keeps the slot across scene loads, later copies go.
class Single : public tr::Behaviour {
 public:
  // Static, so it is shared by all worlds in the process and outlives each of them; a test using
  // it has to reset it before and after.
  static tr::Ref<Single> instance;
  void OnCreate() override { claimed = tr::ClaimInstance(this, instance); }
  const char* ClassName() const override { return "Single"; }
  bool claimed = false;
};
tr::Ref<Single> Single::instance;

TEST_F(WorldTest, OnlyTheFirstOfAOneInstanceBehaviourStaysAndItOutlivesSceneLoads) {
  Single::instance.reset();
  w.RegisterScene("A", [](tr::World& w) { w.CreateObject("first").AddComponent<Single>(); });
  w.RegisterScene("B", [](tr::World& w) { w.CreateObject("copy").AddComponent<Single>(); });
  w.LoadScene("A");
  Single* first = Single::instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->claimed);
  w.LoadScene("B");
  // The rejected copy is looked for only after a whole frame, so the test holds whether it goes at
  // once or at the frame's end.
  w.Frame(kFrame);
  EXPECT_TRUE(Single::instance.Is(first));
  EXPECT_NE(w.Find("first"), nullptr);
  EXPECT_EQ(w.Find("copy"), nullptr);
  EXPECT_TRUE(tr::ClaimInstance(first, Single::instance));  // a second claim by the holder keeps it
  w.Frame(kFrame);
  EXPECT_NE(w.Find("first"), nullptr);
  Single::instance.reset();
}

TEST_F(WorldTest, SceneLoadRequestedInAFrameHappensAtItsEnd) {
  w.RegisterScene("A", [](tr::World& w) { w.CreateObject("a").AddComponent<Probe>().logFrames = true; });
  w.RegisterScene("B", [](tr::World& w) { w.CreateObject("b").AddComponent<Probe>(); });
  w.LoadScene("A");
  w.Frame(kFrame);
  log.clear();
  struct Loader : tr::Behaviour {
    void OnFrame() override { GetWorld().LoadScene("B"); }
    const char* ClassName() const override { return "Loader"; }
  };
  auto& l = w.CreateObject("loader");
  l.AddComponent<Loader>();
  w.DontDestroyOnLoad(&l);
  // One frame only: the loader survives the load and would ask for B again in the next one.
  w.Frame(kFrame);  // the loader starts, asks for B; "a" still gets its steps this frame
  EXPECT_EQ(w.SceneName(), "B");
  // The request does not cut the frame short: "a" gets both its steps before it is disabled. There
  // is no "b.start", because b is created at the end of this frame and starts in the next.
  EXPECT_EQ(log, (std::vector<std::string>{"a.frame", "a.late", "a.disable", "b.create", "b.enable"}));
}

TEST_F(WorldTest, WaitResumesInTheFirstFrameAtOrPastItsDeadline) {
  struct Case {
    float seconds;
    std::uint64_t frames;
  };
  // Each count is the wait divided by the frame length, rounded up, and at least one. 0.1f is
  // really about 100,000,001.5 ns and six frames are 100,000,002 ns, so it ends on the sixth frame
  // with under a nanosecond to spare. A wait of zero still gives up the rest of the current frame.
  for (Case c : {Case{0.5f, 30}, Case{0.05f, 3}, Case{0.01f, 1}, Case{0.0f, 1}, Case{1.0f, 60}, Case{0.1f, 6}}) {
    // A new world and Probe for each case, so that resumedAt starts from zero again.
    tr::World local;
    auto& p = local.CreateObject("p").AddComponent<Probe>();
    local.Frame(kFrame);
    const std::uint64_t startFrame = local.FrameIndex();
    p.StartSequence("Waiter", p.Waiter(c.seconds));
    // The limit of 100 lies above the longest case, 60 frames, so a wait that never ends fails the
    // comparison below instead of hanging the test.
    for (int i = 0; i < 100 && p.resumedAt == 0; ++i) local.Frame(kFrame);
    EXPECT_EQ(p.resumedAt - startFrame, c.frames) << c.seconds << " s";
  }
}

TEST_F(WorldTest, SequenceRunsToItsFirstWaitWhenStarted) {
  auto& p = w.CreateObject("p").AddComponent<Probe>();
  p.StartSequence("Waiter", p.Waiter(0.5f));
  // No frame has run yet, so this entry can only come from StartSequence running the body up to
  // its first co_await.
  EXPECT_EQ(log.back(), "p.seq-begin");
  EXPECT_TRUE(p.SequenceRunning("Waiter"));
}

TEST_F(WorldTest, StoppedSequenceNeverResumes) {
  auto& p = w.CreateObject("p").AddComponent<Probe>();
  p.StartSequence("Waiter", p.Waiter(0.1f));
  // A second sequence under the same name. Stopping goes by name and has to reach both, while the
  // Ticker on the same object carries on.
  p.StartSequence("Waiter", p.Waiter(0.1f));
  p.StartSequence("Ticker", p.Ticker());
  w.Frame(kFrame);
  p.StopSequence("Waiter");  // both instances
  EXPECT_FALSE(p.SequenceRunning("Waiter"));
  EXPECT_TRUE(p.SequenceRunning("Ticker"));
  // Both waits were due by the sixth frame, so 30 more leave ample time for a missed instance to
  // resume and set resumedAt.
  for (int i = 0; i < 30; ++i) w.Frame(kFrame);
  EXPECT_EQ(p.resumedAt, 0u);
  EXPECT_EQ(p.ticks, 32);  // one at start, one in each of the 31 frames
}

TEST_F(WorldTest, DestroyedObjectReadsAbsentAndItsSequencesNeverTouchIt) {
  auto& obj = w.CreateObject("p");
  auto& p = obj.AddComponent<Probe>();
  tr::Ref<tr::SceneObject> ro = obj.RefTo();
  tr::Ref<Probe> rp = p.RefTo(&p);
  // Due in the third frame from here. The object is destroyed at the end of the second, so the
  // wait is still pending when its owner goes.
  p.StartSequence("Waiter", p.Waiter(0.05f));
  w.Frame(kFrame);
  struct Killer : tr::Behaviour {
    tr::Ref<tr::SceneObject> target;
    void OnFrame() override {
      // The killer stays alive for the ten frames that follow. Once the target is gone the
      // reference tests false, and this check keeps a null pointer from being passed to Destroy.
      if (target) GetWorld().Destroy(target.get());
    }
    const char* ClassName() const override { return "Killer"; }
  };
  auto& k = w.CreateObject("k").AddComponent<Killer>();
  k.target = ro;
  w.Frame(kFrame);  // Killer starts and destroys "p" at the end of this frame
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_EQ(rp.get(), nullptr);
  EXPECT_EQ(w.Find("p"), nullptr);
  for (int i = 0; i < 10; ++i) w.Frame(kFrame);
  EXPECT_EQ(std::count(log.begin(), log.end(), "p.seq-resumed"), 0);
}

TEST_F(WorldTest, SequencesOfPersistentObjectsSurviveSceneLoads) {
  w.RegisterScene("A", [](tr::World& w) {
    auto& o = w.CreateObject("keep");
    o.AddComponent<Probe>();
    w.DontDestroyOnLoad(&o);
    w.CreateObject("gone").AddComponent<Probe>();
  });
  w.RegisterScene("B", [](tr::World&) {});
  w.LoadScene("A");
  auto* keep = w.Find("keep")->GetComponent<Probe>();
  auto* gone = w.Find("gone")->GetComponent<Probe>();
  keep->StartSequence("Ticker", keep->Ticker());
  gone->StartSequence("Ticker", gone->Ticker());
  w.LoadScene("B");
  for (int i = 0; i < 5; ++i) w.Frame(kFrame);
  // One tick at the start and one in each of five frames; the load between them costs nothing.
  // Only keep may be read here, since the object behind gone went with scene A.
  EXPECT_EQ(keep->ticks, 6);
}

TEST_F(WorldTest, ContactReportedOnceToBothObjectsOnFirstOverlap) {
  auto& a = w.CreateObject("a");
  a.AddComponent<Probe>();
  auto& ca = a.AddComponent<tr::Collider>();
  ca.size = {0.2f, 0.2f};
  auto& b = w.CreateObject("b");
  b.localPosition = {1, 0, 0};
  b.AddComponent<Probe>();
  b.AddComponent<tr::Collider>().shape = tr::Collider::Shape::Circle;
  w.Frame(kFrame);
  log.clear();
  auto contacts = [&] {
    // Each contact leaves two entries, one per object, so the expected totals go up in twos.
    return std::count_if(log.begin(), log.end(), [](auto& s) { return s.find("contact") != std::string::npos; });
  };
  b.localPosition = {0.15f, 0, 0};
  w.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"a.contact:b", "b.contact:a"}));
  for (int i = 0; i < 5; ++i) w.Frame(kFrame);
  EXPECT_EQ(contacts(), 2);  // still overlapping: no more reports
  b.localPosition = {1, 0, 0};
  // The frame spent apart is needed: the world has to see the overlap end before the next one can
  // count as new.
  w.Frame(kFrame);
  b.localPosition = {0.1f, 0, 0};
  w.Frame(kFrame);
  EXPECT_EQ(contacts(), 4);  // a new overlap is a new contact
  ca.SetEnabled(false);
  b.localPosition = {1, 0, 0};
  // The pair is separated again first, so that the overlap that follows would be reported as new
  // if the collider were still enabled.
  w.Frame(kFrame);
  b.localPosition = {0, 0, 0};
  w.Frame(kFrame);
  EXPECT_EQ(contacts(), 4);  // a disabled collider touches nothing
}

TEST_F(WorldTest, TemplatesAreBuiltWholeBeforeTheirHooksRun) {
  auto tmpl = std::make_shared<tr::Template>(tr::Template{"T", [](tr::SceneObject& root) {
                                                            root.AddComponent<Probe>();
                                                            root.GetWorld().CreateObject("kid", &root).AddComponent<Probe>();
                                                          }});
  tr::SceneObject* o = w.Instantiate(tmpl, {1, 2, 0});
  ASSERT_NE(o, nullptr);
  EXPECT_FLOAT_EQ(o->Position().x, 1);
  // The kid is created inside the builder, yet its hooks come after the root's. No hook runs until
  // the builder has returned, so OnCreate can count on the whole tree being there.
  EXPECT_EQ(log, (std::vector<std::string>{"T.create", "T.enable", "kid.create", "kid.enable"}));
  EXPECT_NE(o->GetComponentInChildren<Probe>(), nullptr);
  // The search upwards begins with the object itself: the kid gets its own Probe, not the one on
  // the root.
  EXPECT_EQ(o->FindChild("kid")->GetComponentInParent<Probe>(), o->FindChild("kid")->GetComponent<Probe>());
}

TEST_F(WorldTest, DeactivationDisablesAndHidesFromFind) {
  auto& o = w.CreateObject("o");
  // With logFrames on, a step taken while the object is inactive would show up as "o.frame"
  // between the two expected entries.
  o.AddComponent<Probe>().logFrames = true;
  w.Frame(kFrame);
  log.clear();
  o.SetActive(false);
  EXPECT_EQ(w.Find("o"), nullptr);
  w.Frame(kFrame);
  o.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"o.disable", "o.enable"}));
}

}  // namespace

namespace {

// The game clock stands still for the paused frames; a wait begun under the pause counts on the
// pause clock; a pause asked for in the input phase stops that frame, one asked for later the next.
TEST(WorldPauseTest, TheGameClockStandsStillAndPauseTimeWaitsCountOnThePauseClock) {
  tr::World w;
  auto& keeper = w.CreateObject("keeper");
  auto& kp = keeper.AddComponent<Probe>();
  auto& other = w.CreateObject("other");
  auto& op = other.AddComponent<Probe>();
  tr::SceneObject& canvas = w.CreateObject("Canvas");
  canvas.AddComponent<tr::Canvas>();
  auto& pauseButton = w.CreateObject("ButtonPause", &canvas).AddComponent<tr::UiButton>();
  pauseButton.Obj().AddComponent<tr::UiRect>();
  // Pausing from a key-bound button makes the request arrive during the input phase, which is the
  // case that must stop the very same frame.
  pauseButton.onClick = [&] { w.PauseAllBut(&keeper); };
  w.BindKey("escape", {"ButtonPause"});

  op.StartSequence("Waiter", op.Waiter(0.5f));  // due at frame 30 of game time
  w.Frame(kFrame);
  const std::int64_t before = w.NowNs();
  tr::InputEvent down;
  down.kind = tr::InputEvent::Kind::Key;
  down.name = "escape";
  down.down = true;
  tr::InputEvent up = down;
  up.down = false;
  w.PushInput(down);
  w.PushInput(up);
  w.Frame(kFrame);  // paused from its input on: the other object does not step in it
  EXPECT_TRUE(w.Paused());
  EXPECT_EQ(op.frames, 1);
  EXPECT_EQ(w.NowNs(), before);
  kp.StartSequence("Waiter", kp.Waiter(0.5f));
  // The keeper's 0.5 s needs 30 frames. After 29 it must still be waiting and the next one ends
  // it, although the game clock has not moved.
  for (int i = 0; i < 29; ++i) w.Frame(kFrame);
  EXPECT_EQ(kp.resumedAt, 0u);
  w.Frame(kFrame);
  EXPECT_EQ(kp.resumedAt, w.FrameIndex()) << "the keeper's wait counts the paused frames";
  EXPECT_EQ(w.NowNs(), before);
  EXPECT_EQ(op.resumedAt, 0u);

  // The index of the first frame after the pause. The other object had used one of its 30 frames
  // before the pause, so 29 remain: 28 are not enough, and the 29th has index resumedFrame + 28.
  const std::uint64_t resumedFrame = w.FrameIndex() + 1;
  w.PauseAllBut(nullptr);
  for (int i = 0; i < 28; ++i) w.Frame(kFrame);
  EXPECT_EQ(op.resumedAt, 0u);
  w.Frame(kFrame);
  EXPECT_EQ(op.resumedAt, resumedFrame + 28) << "the other's wait lost nothing to the pause";
  EXPECT_EQ(op.frames, 30);
}

TEST(WorldPauseTest, OnlyTheKeeperRunsWhilePaused) {
  tr::World w;
  auto& keeper = w.CreateObject("keeper");
  auto& kp = keeper.AddComponent<Probe>();
  auto& other = w.CreateObject("other");
  auto& op = other.AddComponent<Probe>();
  op.StartSequence("Ticker", op.Ticker());
  w.Frame(kFrame);
  w.PauseAllBut(&keeper);
  for (int i = 0; i < 10; ++i) w.Frame(kFrame);
  // One frame before the pause and ten during it. The other object stays at its single frame, and
  // its Ticker at two: one at the start, one in that frame.
  EXPECT_EQ(kp.frames, 11);
  EXPECT_EQ(op.frames, 1);
  EXPECT_EQ(op.ticks, 2);
  w.PauseAllBut(nullptr);
  w.Frame(kFrame);
  EXPECT_EQ(op.frames, 2);
  EXPECT_EQ(op.ticks, 3);
}

}  // namespace

namespace {

TEST(WorldInputTest, KeysPressBoundButtonsOrCountAsATap) {
  tr::World w;
  tr::SceneObject& canvas = w.CreateObject("Canvas");
  canvas.AddComponent<tr::Canvas>();
  tr::SceneObject& bo = w.CreateObject("ButtonJump", &canvas);
  bo.AddComponent<tr::UiRect>();
  auto& b = bo.AddComponent<tr::UiButton>();
  int presses = 0, releases = 0;
  b.onPress = [&] { ++presses; };
  b.onRelease = [&] { ++releases; };
  w.BindKey("space", {"ButtonJump"});
  // The same key has both bindings. The button comes first, and the press counts as a tap only
  // when no active button takes it.
  w.BindKeyTap("space");
  auto key = [&](bool down) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Key;
    e.name = "space";
    e.down = down;
    w.PushInput(e);
  };
  key(true);
  key(true);  // repeat: ignored
  w.Frame(kFrame);
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(w.Tap());
  // The release also matters for the last part: without it the later press would be ignored as a
  // repeat of a held key.
  key(false);
  w.Frame(kFrame);
  EXPECT_EQ(releases, 1);
  bo.SetActive(false);  // no button to take it: a tap
  key(true);
  w.Frame(kFrame);
  EXPECT_TRUE(w.Tap());
  EXPECT_EQ(presses, 1);
}

}  // namespace

namespace {

TEST(WorldInputTest, TypingIntoAFieldPressesNoButtons) {
  tr::World w;
  tr::SceneObject& canvas = w.CreateObject("Canvas");
  canvas.AddComponent<tr::Canvas>();
  tr::SceneObject& bo = w.CreateObject("ButtonBeam", &canvas);
  bo.AddComponent<tr::UiRect>();
  int presses = 0;
  bo.AddComponent<tr::UiButton>().onPress = [&] { ++presses; };
  tr::SceneObject& field = w.CreateObject("Name", &canvas);
  field.AddComponent<tr::UiRect>();
  auto& in = field.AddComponent<tr::UiInput>();
  w.BindKey("f", {"ButtonBeam"});
  auto send = [&](tr::InputEvent::Kind kind, const char* name, const char* text) {
    tr::InputEvent e;
    e.kind = kind;
    e.name = name;
    e.down = true;
    e.text = text;
    w.PushInput(e);
  };
  in.focused = true;
  // One keystroke arrives as two events, the key and the character it types. While the field has
  // focus only the character may have an effect.
  send(tr::InputEvent::Kind::Key, "f", "");
  send(tr::InputEvent::Kind::Typed, "", "f");
  w.Frame(kFrame);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(in.text, "f");
  in.focused = false;
  // No release was sent after the first press, yet this one must reach the button: a key swallowed
  // by a focused field does not count as held down.
  send(tr::InputEvent::Kind::Key, "f", "");
  w.Frame(kFrame);
  EXPECT_EQ(presses, 1);
}

}  // namespace

namespace {

// A field that takes only some characters, shown in capitals, and one locked against every input.
TEST(WorldInputTest, AFieldKeepsItsAllowedCharactersAndALockedOneTakesNothing) {
  tr::World w;
  tr::SceneObject& canvas = w.CreateObject("Canvas");
  canvas.AddComponent<tr::Canvas>();
  tr::SceneObject& field = w.CreateObject("Name", &canvas);
  auto& rect = field.AddComponent<tr::UiRect>();
  rect.sizeDelta = {400, 80};
  auto& in = field.AddComponent<tr::UiInput>();
  in.allowedCharacters = "ABC ";
  in.upperCase = true;
  in.maxLength = 4;
  auto push = [&](tr::InputEvent::Kind kind, const std::string& text) {
    tr::InputEvent e;
    e.kind = kind;
    e.name = "Name";
    e.text = text;
    // Has to lie within the field's 400 by 80 rectangle, or the touch would not focus it.
    e.position = {640, 360};
    w.PushInput(e);
    w.Frame(kFrame);
  };
  push(tr::InputEvent::Kind::Touch, "");  // a tap on the field focuses it
  ASSERT_TRUE(in.focused);
  // The dash, the two-byte é and the z are dropped; a, b, the space and c pass because they are
  // matched as capitals. The four that remain just fill maxLength, so dropped characters use up
  // none of it. The z also ends the hex escape: a hex digit there would be read as part of it.
  push(tr::InputEvent::Kind::Typed, "a-b\xC3\xA9z c");
  // The text keeps the case that was typed; only Shown() turns it into capitals.
  EXPECT_EQ(in.text, "ab c");
  EXPECT_EQ(in.Shown(), "AB C");
  push(tr::InputEvent::Kind::Backspace, "");
  EXPECT_EQ(in.text, "ab ");

  in.interactable = false;
  // An allowed character, with three of four places taken, so nothing but the lock can refuse it.
  // The field still has focus from before.
  push(tr::InputEvent::Kind::Typed, "c");
  push(tr::InputEvent::Kind::Backspace, "");
  push(tr::InputEvent::Kind::Text, "cab");  // a script's typing too
  EXPECT_EQ(in.text, "ab ");
  // Focus is cleared by hand so that the touch has something to prove: a locked field must not
  // take it back.
  in.focused = false;
  push(tr::InputEvent::Kind::Touch, "");
  EXPECT_FALSE(in.focused);
}

}  // namespace
