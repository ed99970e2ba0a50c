/*
 * Checks the character art as plain data, without drawing anything: pieces are grids of characters
 * with a pivot, and animation states name pieces as their frames. Each test starts with a fixture
 * holding one set's pieces beside the full list of states. Tests go from a state's name to its
 * frame names, and from those to the rows and pivot of each piece, asserting that a lookup is not
 * null before following it. The whole library is consulted instead where a frame may belong to
 * another set or a name must be unique across sets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/ArtSets.h"
#include "art/Palette.h"

namespace tr::art {
namespace {

class CharacterArtTest : public ::testing::Test {
 protected:
  // The character pieces as their set makes them; the states are every anim line of content/.
  void SetUp() override {
    // GoogleTest builds a new fixture for each test, so art_ is empty here and the duplicate check
    // sees one copy of the set.
    AddCharacterArt(art_);
    anims_ = AllAnims();
  }

  // Searches art_ only, so a piece of another set gives null even when AllArt() has it. The
  // pointer leads into the vector and holds only while art_ is not changed.
  [[nodiscard]] const ArtPiece* Piece(const std::string& name) const {
    for (const ArtPiece& p : art_)
      if (p.name == name) return &p;
    return nullptr;
  }
  // The first match wins; a second state of the same name would go unseen here, which is why
  // uniqueness has a test of its own.
  [[nodiscard]] const AnimDef* Anim(const std::string& state) const {
    for (const AnimDef& a : anims_)
      if (a.state == state) return &a;
    return nullptr;
  }
  // Tells only that the event occurs somewhere in the state, not on which frame.
  [[nodiscard]] static bool HasEvent(const AnimDef& a, const std::string& op) {
    return std::any_of(a.events.begin(), a.events.end(), [&](const AnimEvent& e) { return e.op == op; });
  }

  std::vector<ArtPiece> art_;
  std::vector<AnimDef> anims_;
};

TEST_F(CharacterArtTest, RequiredStatesExistWithTheirLooping) {
  struct Want {
    const char* state;
    bool loop;
  };
  const Want wants[] = {
      {"Anim_tamu_run", true},        {"Anim_tamu_runG", true},    {"Anim_tamu_jump", true},
      {"Anim_tamu_jumpG", true},      {"Anim_tamu_fall", true},    {"Anim_tamu_fallG", true},
      {"Anim_tamu_hurt", true},       {"Anim_tamu_hurtG", true},   {"Anim_tamu_shoot", false},
      {"Anim_tamu_shootG", false},    {"Anim_tamu_dead", true},    {"Anim_granny_walk", true},
      {"Anim_granny_angry", true},    {"Anim_car_0", true},        {"Anim_car_1", true},
      {"Anim_car_2", true},           {"Anim_car_ninja", true},    {"Anim_car_wreck", true},
      {"Anim_ninja_idle", true},      {"Anim_ninja_throw", false}, {"Anim_ninja_jump", true},
      {"Anim_ninja_idle_alt", true},  {"Anim_ninja_plain", true},  {"Anim_tomato", false},
      {"Anim_item_disc", true},       {"Anim_item_disc2", true},   {"Anim_item_hp", true},
      {"Anim_item_headphones", true}, {"Anim_fx_collect", false},  {"Anim_fx_collect_gold", false},
      {"Anim_fx_collect_hp", false},  {"Anim_fx_dust", false},     {"Anim_fx_jump", false},
      {"Anim_fx_hit", false},         {"Anim_fx_sparkle", false},  {"Anim_fx_gold", false},
      {"Anim_fx_particle", false},    {"Anim_fx_explo", false},    {"Anim_fx_beamhit", false},
      {"Anim_fx_splat", false},       {"Anim_fx_smell", false},    {"Anim_beam", true},
      {"Anim_beam_charge", false},
  };
  for (const Want& w : wants) {
    const AnimDef* a = Anim(w.state);
    // Leaves the test at the first missing state, since the checks after it read through the
    // pointer; those let the loop go on to the next state.
    ASSERT_NE(a, nullptr) << w.state;
    EXPECT_FALSE(a->frames.empty()) << w.state;
    EXPECT_EQ(a->loop, w.loop) << w.state;
    EXPECT_GT(a->fps, 0) << w.state;
  }
  // Asked for by piece name, whether or not a state lists them as frames.
  for (const char* piece : {"tamu_dead", "shadow", "car_wreck", "beam"}) EXPECT_NE(Piece(piece), nullptr) << piece;
}

TEST_F(CharacterArtTest, StatesAndPiecesAreUniqueAndEveryFrameExists) {
  std::set<std::string> pieces;
  for (const ArtPiece& p : art_) EXPECT_TRUE(pieces.insert(p.name).second) << "duplicate piece " << p.name;
  std::set<std::string> made;
  // The states are not limited to characters, so their frames are checked against every set, not
  // just art_.
  for (const ArtPiece& p : AllArt()) made.insert(p.name);
  std::set<std::string> states;
  for (const AnimDef& a : anims_) {
    EXPECT_TRUE(states.insert(a.state).second) << "duplicate state " << a.state;
    for (const std::string& f : a.frames) EXPECT_TRUE(made.count(f)) << a.state << " misses " << f;
    // Event frames count from 0: a state of four frames admits 0 to 3, and one without frames
    // admits no event at all.
    for (const AnimEvent& e : a.events)
      EXPECT_TRUE(e.frame >= 0 && e.frame < static_cast<int>(a.frames.size())) << a.state << " " << e.op;
  }
  // No other set of the library reuses one of these names.
  const std::vector<ArtPiece>& all = AllArt();
  // Exactly one: zero would mean the set is not part of the library, two that another set took the
  // name.
  for (const std::string& name : pieces)
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const ArtPiece& p) { return p.name == name; }), 1) << name;
}

TEST_F(CharacterArtTest, EveryOneShotEffectDeletesItselfOnItsLastFrame) {
  int checked = 0;
  for (const AnimDef& a : anims_) {
    // rfind from position 0 can match only at the start, so this is a prefix test. The beam's
    // charge lacks the prefix and is added by name.
    const bool effect = a.state.rfind("Anim_fx_", 0) == 0 || a.state == "Anim_beam_charge";
    if (!effect) continue;
    ++checked;
    EXPECT_FALSE(a.loop) << a.state;
    // Six frames give 5. An effect without frames gives -1, which no event within the valid range
    // can match, so it fails too.
    const int last = static_cast<int>(a.frames.size()) - 1;
    EXPECT_TRUE(std::any_of(a.events.begin(), a.events.end(), [&](const AnimEvent& e) {
      return e.op == "DeleteSelf" && e.frame == last;
    })) << a.state;
  }
  // Without this the test would pass with nothing checked if no state matched the names above.
  EXPECT_GT(checked, 0);
}

TEST_F(CharacterArtTest, EventsThatTheBehavioursWaitFor) {
  const AnimDef* toss = Anim("Anim_ninja_throw");
  ASSERT_NE(toss, nullptr);
  EXPECT_TRUE(HasEvent(*toss, "ThrowTomato"));
  for (const char* shoot : {"Anim_tamu_shoot", "Anim_tamu_shootG"}) {
    ASSERT_NE(Anim(shoot), nullptr);
    EXPECT_TRUE(HasEvent(*Anim(shoot), "ShootBeam")) << shoot;
  }
}

TEST_F(CharacterArtTest, GridsUsePaletteCharsAndPivotsLieOnThePicture) {
  const auto& palette = Palette();
  for (const ArtPiece& p : art_) {
    ASSERT_FALSE(p.rows.empty()) << p.name;
    size_t width = 0;
    for (const std::string& row : p.rows) {
      // Rows may differ in length here; the longest one bounds the pivot.
      width = std::max(width, row.size());
      for (char c : row) {
        if (c == '.' || c == ' ') continue;
        // A plain char can be negative for bytes above 127; the cast keeps the palette index from
        // 0 to 255 before it is compared with the size.
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u < palette.size() && palette[u].a > 0) << p.name << " uses '" << c << "'";
      }
    }
    EXPECT_TRUE(p.pivotX >= 0 && p.pivotX < static_cast<int>(width)) << p.name;
    EXPECT_TRUE(p.pivotY >= 0 && p.pivotY < static_cast<int>(p.rows.size())) << p.name;
  }
}

TEST_F(CharacterArtTest, StandingFiguresStandOnTheirPivot) {
  // Characters and obstacles stand on their position: the pivot row is the picture's last row and
  // something is drawn in it.
  for (const char* state : {"Anim_tamu_run", "Anim_granny_walk", "Anim_ninja_idle", "Anim_car_0", "Anim_car_ninja"}) {
    const AnimDef* a = Anim(state);
    ASSERT_NE(a, nullptr) << state;
    for (const std::string& f : a->frames) {
      const ArtPiece* p = Piece(f);
      ASSERT_NE(p, nullptr) << f;
      // A picture of 24 rows needs its pivot in row 23.
      EXPECT_EQ(p->pivotY, static_cast<int>(p->rows.size()) - 1) << f;
      EXPECT_NE(p->rows.back().find_first_not_of(". "), std::string::npos) << f;
    }
  }
}

// Every hazard is ringed in a pale line outside its black one, so it stands out from light and
// dark backdrops alike: no dark outline pixel of a foe meets the backdrop directly, except along
// the row a standing figure stands on.
TEST_F(CharacterArtTest, FoesCarryAPaleRimOutsideTheirOutline) {
  constexpr char kRim = 'i';
  for (const char* state :
       {"Anim_granny_walk", "Anim_granny_angry", "Anim_ninja_idle", "Anim_ninja_throw", "Anim_ninja_idle_alt", "Anim_ninja_plain",
        "Anim_ninja_jump", "Anim_car_0", "Anim_car_1", "Anim_car_2", "Anim_car_ninja", "Anim_tomato_spin", "Anim_tomato"}) {
    const AnimDef* a = Anim(state);
    ASSERT_NE(a, nullptr) << state;
    for (const std::string& f : a->frames) {
      const ArtPiece* p = Piece(f);
      ASSERT_NE(p, nullptr) << f;
      const int h = static_cast<int>(p->rows.size());
      // The first row's width serves for the whole grid, so this test counts on rows of equal
      // length.
      const int w = static_cast<int>(p->rows.front().size());
      // Beyond the grid counts as backdrop, so an outline pixel on the left, right or top edge is
      // bare. A space does not count as clear here, only '.'.
      auto clear = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h || p->rows[y][x] == '.'; };
      int bare = 0;
      // Leaves out the last row, where a standing figure meets the ground. With 20 rows, rows 0 to
      // 18 are tested, though row 18 still looks down into row 19. Only the four direct neighbours
      // matter: in "i.ki" the 'k' is bare because of the '.' on its left.
      for (int y = 0; y + 1 < h; ++y)
        for (int x = 0; x < w; ++x)
          if (p->rows[y][x] == 'k' && (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1))) ++bare;
      EXPECT_EQ(bare, 0) << f << ": outline pixels with no rim outside them";
      // A picture with no outline pixels would have none bare, so the rim itself must be found as
      // well.
      EXPECT_TRUE(std::any_of(p->rows.begin(), p->rows.end(), [&](const std::string& r) {
        return r.find(kRim) != std::string::npos;
      })) << f;
    }
  }
}

TEST_F(CharacterArtTest, GoldTwinsMoveLikeThePlainStatesInGoldenColours) {
  for (const char* base : {"run", "jump", "fall", "hurt", "shoot"}) {
    const AnimDef* plain = Anim(std::string("Anim_tamu_") + base);
    const AnimDef* gold = Anim(std::string("Anim_tamu_") + base + "G");
    ASSERT_TRUE(plain && gold) << base;
    EXPECT_EQ(plain->frames.size(), gold->frames.size()) << base;
    EXPECT_EQ(plain->fps, gold->fps) << base;
    EXPECT_EQ(plain->loop, gold->loop) << base;
    // Must stop the test on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(plain->events.size(), gold->events.size()) << base;
    for (size_t i = 0; i < plain->events.size(); ++i) {
      EXPECT_EQ(plain->events[i].frame, gold->events[i].frame) << base;
      EXPECT_EQ(plain->events[i].op, gold->events[i].op) << base;
    }
    for (size_t i = 0; i < gold->frames.size(); ++i) {
      // Twins are paired by position: frame i of the gold state stands against frame i of the
      // plain one, with the same pivot so that the figure does not shift between them.
      const ArtPiece* p = Piece(gold->frames[i]);
      const ArtPiece* q = Piece(plain->frames[i]);
      ASSERT_TRUE(p && q) << gold->frames[i];
      EXPECT_EQ(p->pivotX, q->pivotX);
      EXPECT_EQ(p->pivotY, q->pivotY);
      // the cap, shirt, jeans and headphones colours are all gone
      for (const std::string& row : p->rows) EXPECT_EQ(row.find_first_of("reUbm"), std::string::npos) << p->name;
    }
  }
}

// The boss's death chain bursts many times a second: its explosion plays as long as a foe's, event
// for event, but its brightest frame lights at most half the pixels of the foe's.
TEST_F(CharacterArtTest, TheBossExplosionKeepsItsTimingWithHalfTheBrightestLight) {
  const AnimDef* foe = Anim("Anim_fx_explo");
  const AnimDef* boss = Anim("Anim_fx_boss_explo");
  ASSERT_TRUE(foe && boss);
  EXPECT_EQ(boss->fps, foe->fps);
  EXPECT_EQ(boss->loop, foe->loop);
  ASSERT_EQ(boss->frames.size(), foe->frames.size());
  ASSERT_EQ(boss->events.size(), foe->events.size());
  for (size_t i = 0; i < foe->events.size(); ++i) {
    EXPECT_EQ(boss->events[i].frame, foe->events[i].frame);
    EXPECT_EQ(boss->events[i].op, foe->events[i].op);
  }
  // The explosions' frames are looked up in the whole library, so they need not belong to the
  // character set.
  const std::vector<ArtPiece>& effects = AllArt();
  // Counts the 'w' and 'y' cells of one frame. An unknown frame is recorded as a failure and
  // counts as 0, so the peaks can still be worked out.
  auto bright = [&](const std::string& frame) {
    for (const ArtPiece& p : effects)
      if (p.name == frame) {
        int n = 0;
        for (const std::string& row : p.rows)
          n += static_cast<int>(std::count_if(row.begin(), row.end(), [](char c) { return c == 'w' || c == 'y'; }));
        return n;
      }
    ADD_FAILURE() << "no piece " << frame;
    return 0;
  };
  // The peak is the brightest single frame, not the sum over the animation.
  int foePeak = 0, bossPeak = 0;
  for (const std::string& f : foe->frames) foePeak = std::max(foePeak, bright(f));
  for (const std::string& f : boss->frames) bossPeak = std::max(bossPeak, bright(f));
  // A boss explosion with no bright pixel would meet the limit below trivially.
  EXPECT_GT(bossPeak, 0);
  // With a foe's peak of 41, a boss peak of 20 passes (40) and 21 fails (42).
  EXPECT_LE(bossPeak * 2, foePeak);
}

}  // namespace
}  // namespace tr::art
