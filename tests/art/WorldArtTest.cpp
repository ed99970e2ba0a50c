#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/ArtSets.h"
#include "art/Palette.h"

namespace tr::art {
namespace {

constexpr int kViewWidth = 320;
constexpr float kShownTileUnits = 4.8f;
constexpr float kArtPixelsPerUnit = 72;
constexpr float kNinjaPerchUnits = 0.4f;
constexpr int kHeartCell = 12;  // a heart and a pixel of room on each side

struct WorldSet {
  std::vector<ArtPiece> art;
  WorldSet() { AddWorldArt(art); }
  [[nodiscard]] const ArtPiece* Find(const std::string& name) const {
    for (const ArtPiece& p : art)
      if (p.name == name) return &p;
    return nullptr;
  }
};

const WorldSet& World() {
  static const WorldSet set;
  return set;
}

int Width(const ArtPiece& p) { return static_cast<int>(p.rows.front().size()); }
int Height(const ArtPiece& p) { return static_cast<int>(p.rows.size()); }

std::vector<std::string> RequiredNames() {
  std::vector<std::string> names = {"street",
                                    "bg_sky",
                                    "bg_far",
                                    "bg_mid",
                                    "bg_near",
                                    "decor_hydrant",
                                    "decor_bin",
                                    "decor_lamp",
                                    "decor_bench",
                                    "decor_mailbox",
                                    "decor_plant",
                                    "decor_sign",
                                    "decor_crate",
                                    "digit_minus",
                                    "hud_bonus",
                                    "hud_button_jump",
                                    "hud_button_jump_down",
                                    "hud_button_beam",
                                    "hud_button_beam_down",
                                    "hud_beambar_frame",
                                    "hud_beambar_fill",
                                    "hud_boss_warning",
                                    "hud_bossbar_frame",
                                    "hud_bossbar_fill",
                                    "hud_panel",
                                    "hud_button_ok",
                                    "white",
                                    "cover",
                                    "darken"};
  for (int d = 0; d <= 9; ++d) names.push_back("digit_" + std::to_string(d));
  for (int hp = 0; hp <= 6; ++hp) names.push_back("hud_hp_" + std::to_string(hp));
  return names;
}

TEST(WorldArt, ProvidesEveryPictureTheRunSceneAndHudUseOnce) {
  std::vector<std::string> all;
  for (const ArtPiece& p : AllArt()) all.push_back(p.name);
  for (const std::string& name : RequiredNames()) {
    EXPECT_NE(World().Find(name), nullptr) << name;
    EXPECT_EQ(std::count(all.begin(), all.end(), name), 1) << name << " clashes with another set";
  }
}

TEST(WorldArt, PiecesAreRectangularPaletteGridsWithPivotsInside) {
  const auto& palette = Palette();
  std::set<std::string> seen;
  for (const ArtPiece& p : World().art) {
    SCOPED_TRACE(p.name);
    EXPECT_TRUE(seen.insert(p.name).second) << "duplicate name";
    ASSERT_FALSE(p.rows.empty());
    for (const std::string& row : p.rows) {
      EXPECT_EQ(static_cast<int>(row.size()), Width(p));
      for (char c : row) {
        const bool clear = c == '.' || c == ' ';
        EXPECT_TRUE(clear || (static_cast<unsigned char>(c) < 128 && palette[static_cast<unsigned char>(c)].a > 0))
            << "unknown colour '" << c << "'";
      }
    }
    EXPECT_TRUE(p.pivotX >= 0 && p.pivotX <= Width(p) && p.pivotY >= 0 && p.pivotY <= Height(p));
  }
}

// The street and backdrops repeat side by side: each is one tile wide, and in every row either
// the two edge pixels match (the seam falls on a gap or a plain stretch) or the row is a dither
// that repeats every four pixels across the seam, so two copies join without a visible cut. The
// skylines are drawn as wide as they are shown (half the run's 9.6-unit row), so the lettering on
// the shops is never stretched by a column here and there; the sky and street are a view wide.
TEST(WorldArt, ScrollingLayersTileSeamlessly) {
  for (const char* name : {"street", "bg_sky", "bg_far", "bg_mid", "bg_near"}) {
    SCOPED_TRACE(name);
    const ArtPiece* p = World().Find(name);
    ASSERT_NE(p, nullptr);
    if (p->name.starts_with("bg_") && p->name != "bg_sky")
      EXPECT_NEAR(Width(*p), kShownTileUnits * kArtPixelsPerUnit, 0.5);
    else
      EXPECT_EQ(Width(*p), kViewWidth);
    EXPECT_EQ(p->pivotX, 0);
    EXPECT_EQ(p->pivotY, 0);
    for (const std::string& row : p->rows)
      EXPECT_TRUE(row.front() == row.back() || row.substr(0, 4) == row.substr(row.size() - 4)) << row;
  }
  // The sky fills the whole view; nothing of it is see-through.
  const ArtPiece* sky = World().Find("bg_sky");
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(Height(*sky), 180);
  for (const std::string& row : sky->rows) EXPECT_EQ(row.find('.'), std::string::npos);
}

TEST(WorldArt, DecorationsStandOnTheSidewalkAndPerchesFitANinja) {
  for (const ArtPiece& p : World().art) {
    if (p.name.rfind("decor_", 0) != 0) continue;
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.pivotX, Width(p) / 2);
    EXPECT_EQ(p.pivotY, Height(p) - 1);
    EXPECT_GE(Height(p), 12);
    EXPECT_LE(Height(p), 60);
  }
  for (const char* perch : {"decor_crate", "decor_bin"}) {
    const ArtPiece* p = World().Find(perch);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->pivotY, kNinjaPerchUnits * kArtPixelsPerUnit, 1.0) << perch;
  }
}

// A health flash is laid over the one heart that changes, and a level starts with the hurt flash
// already finished, so its frames are one heart's cell and the last one shows nothing.
TEST(WorldArt, HealthFlashesOverlayTheHeartsAndEndInvisible) {
  const ArtPiece* hearts = World().Find("hud_hp_6");
  ASSERT_NE(hearts, nullptr);
  for (int hp = 0; hp <= 6; ++hp) {
    const ArtPiece* p = World().Find("hud_hp_" + std::to_string(hp));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Width(*p), Width(*hearts));
    EXPECT_EQ(Height(*p), Height(*hearts));
  }
  for (const char* state : {"Anim_hudhp1", "Anim_hudhp2"}) {
    SCOPED_TRACE(state);
    const AnimDef* it = FindAnim(state);
    ASSERT_NE(it, nullptr);
    EXPECT_FALSE(it->loop);
    ASSERT_GE(it->frames.size(), 4u);
    for (const std::string& frame : it->frames) {
      const ArtPiece* p = World().Find(frame);
      ASSERT_NE(p, nullptr) << frame;
      EXPECT_EQ(Width(*p), kHeartCell);
      EXPECT_EQ(Height(*p), Height(*hearts));
      EXPECT_EQ(p->pivotX, kHeartCell / 2);
      EXPECT_EQ(p->pivotY, hearts->pivotY);
    }
    for (const std::string& row : World().Find(it->frames.back())->rows) EXPECT_EQ(row.find_first_not_of('.'), std::string::npos);
    EXPECT_NE(World().Find(it->frames.front())->rows, World().Find(it->frames.back())->rows);
  }
}

TEST(WorldArt, DigitsShareOneCellSoPopUpsLineUp) {
  const ArtPiece* zero = World().Find("digit_0");
  ASSERT_NE(zero, nullptr);
  std::vector<std::vector<std::string>> looks;
  for (int d = 0; d <= 10; ++d) {
    const ArtPiece* p = World().Find(d < 10 ? "digit_" + std::to_string(d) : "digit_minus");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Width(*p), Width(*zero));
    EXPECT_EQ(Height(*p), Height(*zero));
    EXPECT_EQ(p->pivotX, Width(*p) / 2);
    EXPECT_EQ(p->pivotY, Height(*p) / 2);
    EXPECT_EQ(std::find(looks.begin(), looks.end(), p->rows), looks.end()) << "two digits look alike";
    looks.push_back(p->rows);
  }
}

}  // namespace
}  // namespace tr::art
