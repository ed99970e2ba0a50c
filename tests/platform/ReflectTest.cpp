// A class's one list of fields and operations: what each kind of entry shows, what can be written,
// and which operations answer to their names.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Reflect.h"
#include "platform/World.h"

namespace {

// A component with one member for each kind of entry the reflection list accepts. The tests look
// at it only through Reflect, HasOperation and CallOperation, then check the members directly to
// see what a write or a call really did.
class Gadget : public tr::Behaviour {
 public:
  int count = 3;
  float speed = 1.5f;
  bool on = true;
  std::string label = "a,b";
  std::vector<int> steps = {1, 2};
  tr::Vec2 size{2, 4};
  tr::Vec2 anchored{5, 6};
  tr::Ref<tr::SceneObject> target;
  tr::Ref<tr::SpriteRenderer> renderer;
  std::vector<tr::Ref<tr::SceneObject>> crowd;
  std::vector<std::string> looks = {"red", "blue"};
  std::function<void()> onDone;
  [[nodiscard]] float Level() const { return level_; }
  // Caps the value at 10 and counts every call, even one that leaves the level as it was. The cap
  // shows that a write went through here rather than straight to level_, and the count exposes
  // needless writes.
  void SetLevel(float l) {
    level_ = std::min(l, 10.0f);
    ++levelWrites;
  }
  [[nodiscard]] std::string Mood() const { return on ? "busy" : "idle"; }
  void Ping() { log += "ping;"; }
  // Returns the log's new length, so that an operation with a result is covered too; CallOperation
  // reports only whether the name was found.
  int Pong() { return static_cast<int>((log += "pong;").size()); }
  void Shout(bool loud) { log += loud ? "SHOUT;" : "shout;"; }

  // Entries are reported in the order listed here, which the expected table and its indexes rely
  // on. A bare name shows the member itself, a pair gives a name to an expression, and a third
  // item adds a setter. A Vec2 splits into X and Y entries, and busy_ appears without its
  // underscore. Shout needs an argument, so its entry fixes it to true.
  TR_REFLECT(Gadget,
             TR_FIELDS(count, speed, on, label, steps, size, (anchoredX, anchored.x), target, renderer, crowd, looks, onDone,
                       (mood, Mood()), (level, Level(), SetLevel), busy_),
             TR_OPS(Ping, Pong, (Shout, Shout(true))));

  // Not in the list above, so neither of these two shows up as a field; they only record what was
  // called.
  std::string log;
  int levelWrites = 0;

 private:
  float level_ = 2;
  bool busy_ = false;
};

// Lists every field as name=kind:value; writes `writeTo` to the float or int named `write`.
class Lister : public tr::FieldVisitor {
 public:
  std::vector<std::string> seen;
  std::string write;
  float writeTo = 0;
  // The write happens before the value is recorded, so the list shows what was written. For a
  // property with a setter this can differ from the final state: writing 42 to level lists 42,
  // while Level() then gives 10.
  void Field(std::string_view n, int& v) override {
    if (n == write) v = static_cast<int>(writeTo);
    seen.push_back(std::string(n) + "=int:" + std::to_string(v));
  }
  void Field(std::string_view n, float& v) override {
    if (n == write) v = writeTo;
    seen.push_back(std::string(n) + "=float:" + std::to_string(v));
  }
  void Field(std::string_view n, bool& v) override { seen.push_back(std::string(n) + "=bool:" + (v ? "true" : "false")); }
  void Field(std::string_view n, std::string& v) override { seen.push_back(std::string(n) + "=string:" + v); }
  void Field(std::string_view n, tr::Color& v) override { seen.push_back(std::string(n) + "=color:" + std::to_string(v.r)); }
  void Field(std::string_view n, std::vector<int>& v) override {
    seen.push_back(std::string(n) + "=ints:" + std::to_string(v.size()));
  }
  // The value arrives as const, so entries shown this way can't be written: references, string
  // lists, callbacks and computed text such as mood.
  void Label(std::string_view n, const std::string& v) override { seen.push_back(std::string(n) + "=label:" + v); }
};

// Builds a fresh world for each test. The scene's builder captures this and fills in the pointers
// while LoadScene runs, so g is usable once the constructor ends, and a Rig must not be copied or
// moved.
struct Rig {
  tr::World world;
  Gadget* g = nullptr;
  tr::SceneObject* friendObj = nullptr;
  Rig() {
    world.RegisterScene("S", [this](tr::World& w) {
      g = &w.CreateObject("Gadget").AddComponent<Gadget>();
      friendObj = &w.CreateObject("Friend");
      auto& sr = w.CreateObject("Body").AddComponent<tr::SpriteRenderer>();
      g->target = friendObj->RefTo();
      g->renderer = sr.RefTo(&sr);
      // The empty reference in the middle checks that a gap keeps its place, giving "Friend,,Body"
      // rather than a shorter list.
      g->crowd = {friendObj->RefTo(), {}, sr.Obj().RefTo()};
    });
    world.LoadScene("S");
  }
  // Makes one pass over the fields and returns what was seen. The default name matches no field,
  // so a plain call only reads.
  std::vector<std::string> List(const std::string& write = "", float value = 0) {
    Lister l;
    l.write = write;
    l.writeTo = value;
    g->Reflect(l);
    return l.seen;
  }
};

TEST(ReflectTest, EachEntryShowsAsItsTypeUnderItsName) {
  Rig r;
  EXPECT_STREQ(r.g->ClassName(), "Gadget");
  const std::vector<std::string> expected = {"count=int:3",
                                             "speed=float:1.500000",
                                             "on=bool:true",
                                             "label=string:a,b",
                                             "steps=ints:2",
                                             "sizeX=float:2.000000",
                                             "sizeY=float:4.000000",
                                             "anchoredX=float:5.000000",
                                             "target=label:Friend",
                                             "renderer=label:Body",
                                             "crowd=label:Friend,,Body",
                                             "looks=label:red,blue",
                                             "onDone=label:",
                                             "mood=label:busy",
                                             "level=float:2.000000",
                                             "busy=bool:false"};
  EXPECT_EQ(r.List(), expected);

  // Absent and destroyed targets show empty; a callback shows that it is set.
  r.g->onDone = [] {};
  r.world.Destroy(r.friendObj);
  // A frame runs between Destroy and the second listing, so this test says nothing about what a
  // reference shows in between.
  r.world.Frame(16666667);
  const auto after = r.List();
  // The indexes are positions in the expected list above, so adding a field before onDone shifts
  // them.
  EXPECT_EQ(after[8], "target=label:");
  EXPECT_EQ(after[10], "crowd=label:,,Body");
  EXPECT_EQ(after[12], "onDone=label:set");
}

TEST(ReflectTest, WritesReachTheMemberOrTheSetter) {
  Rig r;
  (void)r.List("count", 9);
  (void)r.List("sizeY", 7);
  (void)r.List("anchoredX", -1);
  EXPECT_EQ(r.g->count, 9);
  EXPECT_EQ(r.g->size.y, 7);
  EXPECT_EQ(r.g->anchored.x, -1);

  // A property is written through its setter, and only when the value changed.
  (void)r.List();
  // A pass that leaves level at 2 must not reach the setter, or merely viewing the fields would
  // have side effects.
  EXPECT_EQ(r.g->levelWrites, 0);
  (void)r.List("level", 42);
  EXPECT_EQ(r.g->Level(), 10);  // the setter's own rule applies
  EXPECT_EQ(r.g->levelWrites, 1);
}

TEST(ReflectTest, OperationsAnswerToTheirNamesOnly) {
  Rig r;
  // Names match exactly, case included. Level is a method of the class, but it isn't listed as an
  // operation, so it isn't found.
  for (const char* op : {"Ping", "Pong", "Shout"}) EXPECT_TRUE(r.g->HasOperation(op)) << op;
  EXPECT_FALSE(r.g->HasOperation("ping"));
  EXPECT_FALSE(r.g->HasOperation("Level"));
  EXPECT_EQ(r.g->log, "");  // asking calls nothing
  EXPECT_TRUE(r.g->CallOperation("Ping"));
  EXPECT_TRUE(r.g->CallOperation("Pong"));
  EXPECT_TRUE(r.g->CallOperation("Shout"));
  EXPECT_FALSE(r.g->CallOperation("ping"));
  EXPECT_FALSE(r.g->CallOperation("Level"));
  // Checks the order of the calls and also that the two refused names ran nothing. The capitals
  // show that Shout got its fixed argument.
  EXPECT_EQ(r.g->log, "ping;pong;SHOUT;");
}

}  // namespace
