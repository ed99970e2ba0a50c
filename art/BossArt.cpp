// The boss of every tenth level, the comic's robot at street size: its five parts (they fall
// apart when it is beaten), the walking frames composed from them, its cannonball and shadows.
#include <string>
#include <vector>

#include "art/ArtSets.h"
#include "art/Canvas.h"
#include "art/Pictures.h"

namespace tr::art {

namespace {
const char* const kSheet = "boss/robot";

// The composed boss: 84 x 112 art pixels, its position at (42, 88), its feet on row 109.
constexpr int kFrameW = 84;
constexpr int kFrameH = 112;
constexpr int kPivotX = 42;
constexpr int kPivotY = 88;
constexpr int kLegTop = 76;
constexpr int kBodyTop = 14;
constexpr int kArmTop = 30;
constexpr int kNearArmX = 3, kFarArmX = 65;
constexpr int kNearLegX = 23, kFarLegX = 41;
constexpr int kBodyX = 16;
constexpr int kLift = 3;                            // a raised foot
constexpr int kBallCentreX = 9, kBallCentreY = 13;  // the ball's middle, under its fuse

struct Pose {
  int nearLeg, farLeg, bob, nearArm, farArm;  // rows up (legs) or down (bob, arms)
};
// One stride: a foot up, both down (a step lands), the other foot up, both down.
constexpr Pose kStride[] = {{kLift, 0, 0, 1, -1}, {0, 0, 1, 0, 0}, {0, kLift, 0, -1, 1}, {0, 0, 1, 0, 0}};

Grid Frame(const Pose& p) {
  const Grid &body = Picture(kSheet, "body"), &arm = Picture(kSheet, "arm"), &leg = Picture(kSheet, "leg");
  Grid g = Blank(kFrameW, kFrameH);
  Stamp(g, arm, kFarArmX, kArmTop + p.bob + p.farArm);
  Stamp(g, leg, kFarLegX, kLegTop - p.farLeg);
  Stamp(g, leg, kNearLegX, kLegTop - p.nearLeg);
  Stamp(g, body, kBodyX, kBodyTop + p.bob);
  Stamp(g, arm, kNearArmX, kArmTop + p.bob + p.nearArm);
  return g;
}

void AddCentred(std::vector<ArtPiece>& art, const std::string& name, const char* grid) {
  Grid g = Picture(kSheet, grid);
  const int w = static_cast<int>(g.front().size()), h = static_cast<int>(g.size());
  AddPiece(art, name, w / 2, h / 2, std::move(g));
}
}  // namespace

void AddBossArt(std::vector<ArtPiece>& art) {
  AddCentred(art, "boss_body", "body");
  AddCentred(art, "boss_arm", "arm");
  AddCentred(art, "boss_leg", "leg");
  // The three kinds of ball, told apart from the moment they show: a skipper that stays low (red,
  // jump it), a hopper of middle height (gold, jump it) and a lobber that sails high (blue, stay
  // under it). Their animations are in the content sheet.
  struct Kind {
    const char* name;
    std::initializer_list<std::pair<char, char>> inks;
  };
  const Kind kinds[] = {{"low", {{'d', 'R'}, {'G', 'r'}, {'g', 'P'}}},
                        {"mid", {{'d', 'Y'}, {'G', 'y'}, {'g', 'i'}}},
                        {"high", {{'d', 'B'}, {'G', 'b'}, {'g', 'c'}}}};
  for (const Kind& k : kinds) {
    const std::string base = std::string("boss_ball_") + k.name;
    AddPiece(art, base + "_0", kBallCentreX, kBallCentreY, Swap(Picture(kSheet, "ball"), k.inks));
    AddPiece(art, base + "_1", kBallCentreX, kBallCentreY, Swap(Picture(kSheet, "ball_spark"), k.inks));
  }
  AddCentred(art, "boss_ball_shadow", "ball_shadow");
  AddCentred(art, "boss_shadow", "shadow");

  const int n = static_cast<int>(std::size(kStride));
  const std::vector<std::string> walk = FrameNames("boss", "walk", n);
  // Anim_boss_back plays the stride in reverse: standing its ground on a moving street.
  for (int i = 0; i < n; ++i) AddPiece(art, walk[static_cast<size_t>(i)], kPivotX, kPivotY, Frame(kStride[i]));
}

}  // namespace tr::art
