// Tamu, the hero: a young musician in a red cap with headphones round his neck, facing right.
// Frames are stamped together from hand-drawn parts so the head and body stay the same in
// every pose; the far limbs are a darker copy of the near ones.
#include "art/CharacterArtParts.h"

namespace tr::art {

namespace {
constexpr int kW = 26;
constexpr int kH = 39;
constexpr int kPivotX = 12;
constexpr int kPivotY = kH - 1;
// Where the beam leaves: 0.16 units right of and above the feet.
constexpr int kOrbX = kPivotX + 12;
constexpr int kOrbY = kPivotY - 12;
constexpr int kStarsRise = 3;
constexpr int kShadowPivotX = 11;
constexpr int kShadowPivotY = 4;

const Grid& Head() {
  static const Grid g = Picture("hero", "head");
  return g;
}

// T-shirt with the headphones resting on the collar.
const Grid& Torso() {
  static const Grid g = Picture("hero", "torso");
  return g;
}

// Legs, drawn from the hip down. Names say where the foot is.
const Grid& LegForward() {
  static const Grid g = Picture("hero", "leg_forward");
  return g;
}

const Grid& LegBack() {
  static const Grid g = Picture("hero", "leg_back");
  return g;
}

const Grid& LegUnder() {
  static const Grid g = Picture("hero", "leg_under");
  return g;
}

const Grid& LegRaised() {
  static const Grid g = Picture("hero", "leg_raised");
  return g;
}

const Grid& LegKneeUp() {
  static const Grid g = Picture("hero", "leg_knee_up");
  return g;
}

// Arms from the shoulder.
const Grid& ArmBack() {
  static const Grid g = Picture("hero", "arm_back");
  return g;
}

const Grid& ArmForward() {
  static const Grid g = Picture("hero", "arm_forward");
  return g;
}

// The near ear cup of the headphones, resting under the chin.
const Grid& Cup() {
  static const Grid g = Picture("hero", "cup");
  return g;
}

const Grid& ArmMid() {
  static const Grid g = Picture("hero", "arm_mid");
  return g;
}

// Squeezed eyes and an open mouth for the hurt pose; the same head otherwise.
const Grid& HeadHurt() {
  static const Grid g = Picture("hero", "head_hurt");
  return g;
}

// Thrown out backwards at shoulder height, for balance in the air.
const Grid& ArmOut() {
  static const Grid g = Picture("hero", "arm_out");
  return g;
}

// Both hands pushed forward at the hip, where the beam leaves.
const Grid& ArmPush() {
  static const Grid g = Picture("hero", "arm_push");
  return g;
}

// The light gathering between the hands while the beam charges.
const Grid& OrbSmall() {
  static const Grid g = Picture("hero", "orb_small");
  return g;
}

const Grid& OrbMid() {
  static const Grid g = Picture("hero", "orb_mid");
  return g;
}

const Grid& OrbBig() {
  static const Grid g = Picture("hero", "orb_big");
  return g;
}

const Grid& OrbFlash() {
  static const Grid g = Picture("hero", "orb_flash");
  return g;
}

// Knocked out: crossed eyes, mouth open.
const Grid& HeadOut() {
  static const Grid g = Picture("hero", "head_out");
  return g;
}

const Grid& Stars() {
  static const Grid g = Picture("hero", "stars");
  return g;
}

Grid Far(const Grid& g) { return Swap(g, {{'U', 'B'}, {'w', 'g'}, {'g', 'G'}, {'r', 'R'}, {'s', 'S'}, {'e', 'E'}}); }

struct Pose {
  const Grid* nearLeg;
  int nearLegX, nearLegY;
  const Grid* farLeg;
  int farLegX, farLegY;
  const Grid* nearArm;
  int nearArmX, nearArmY;
  const Grid* farArm;
  int farArmX, farArmY;
  int bob;  // body offset, positive is down
  const Grid* head = nullptr;
  int headDx = 0;
};

Grid Compose(const Pose& p) {
  Grid g = Blank(kW, kH);
  Stamp(g, Far(*p.farArm), p.farArmX, p.farArmY + p.bob);
  Stamp(g, Far(*p.farLeg), p.farLegX, p.farLegY);
  Stamp(g, *p.nearLeg, p.nearLegX, p.nearLegY);
  Stamp(g, Torso(), 5, 16 + p.bob);
  Stamp(g, p.head ? *p.head : Head(), 2 + p.headDx, 0 + p.bob);
  Stamp(g, Cup(), 13 + p.headDx / 2, 15 + p.bob);
  Stamp(g, *p.nearArm, p.nearArmX, p.nearArmY + p.bob);
  return g;
}

// The frames of a state and their gold twins ("tamu_run_0", "tamu_run_gold_0", ...).
void AddState(std::vector<ArtPiece>& art, std::string_view state, const std::vector<Grid>& frames) {
  const std::vector<std::string> names = FrameNames("tamu", state, static_cast<int>(frames.size()));
  std::vector<std::string> goldNames = FrameNames("tamu", std::string(state) + "_gold", static_cast<int>(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i) {
    AddPiece(art, names[i], kPivotX, kPivotY, frames[i]);
    AddPiece(art, goldNames[i], kPivotX, kPivotY, GoldSwap(frames[i], static_cast<int>(i)));
  }
}
}  // namespace

void AddHeroArt(std::vector<ArtPiece>& art) {
  const Grid& lf = LegForward();
  const Grid& lb = LegBack();
  const Grid& lu = LegUnder();
  const Grid& lr = LegRaised();
  const Grid& lk = LegKneeUp();
  const std::vector<Grid> run = {
      Compose({&lf, 9, 27, &lb, 4, 27, &ArmBack(), 3, 18, &ArmForward(), 13, 18, 0}),
      Compose({&lu, 9, 28, &lr, 1, 27, &ArmMid(), 8, 18, &ArmMid(), 10, 18, 1}),
      Compose({&lu, 8, 28, &lk, 10, 26, &ArmForward(), 12, 18, &ArmBack(), 3, 18, -1}),
      Compose({&lb, 4, 27, &lf, 9, 27, &ArmForward(), 13, 18, &ArmBack(), 3, 18, 0}),
      Compose({&lr, 1, 27, &lu, 9, 28, &ArmMid(), 9, 18, &ArmMid(), 8, 18, 1}),
      Compose({&lk, 10, 26, &lu, 8, 28, &ArmBack(), 3, 18, &ArmForward(), 12, 18, -1}),
  };
  AddState(art, "run", run);

  const Grid& fwd = ArmForward();
  const Grid& out = ArmOut();
  AddState(art, "jump",
           {Compose({&lk, 10, 26, &lr, 1, 26, &fwd, 13, 16, &ArmBack(), 3, 18, -1}),
            Compose({&lk, 10, 25, &lr, 1, 25, &fwd, 13, 15, &ArmBack(), 3, 17, -1})});
  AddState(art, "fall",
           {Compose({&lf, 9, 26, &lr, 2, 26, &fwd, 13, 15, &out, 1, 15, 0}),
            Compose({&lf, 9, 26, &lr, 2, 25, &fwd, 13, 16, &out, 1, 16, 0})});
  const Grid* hurtHead = &HeadHurt();
  AddState(art, "hurt",
           {Compose({&lf, 9, 26, &lr, 3, 26, &out, 0, 14, &fwd, 14, 13, 0, hurtHead, -2}),
            Compose({&lf, 9, 25, &lr, 3, 25, &out, 0, 13, &fwd, 14, 12, -1, hurtHead, -2})});

  const Grid& push = ArmPush();
  std::vector<Grid> shoot;
  const Grid* orbs[] = {&OrbSmall(), &OrbMid(), &OrbBig(), &OrbFlash()};
  const int orbSize[] = {3, 5, 7, 9};
  for (int i = 0; i < 4; ++i) {
    Grid g = Compose({&lf, 9, 27, &lb, 4, 27, &push, 12, 21, &push, 13, 20, 1});
    const int half = orbSize[i] / 2;
    Stamp(g, *orbs[i], kOrbX - half, kOrbY - half);
    shoot.push_back(std::move(g));
  }
  AddState(art, "shoot", shoot);

  const Grid dead = Trim(RotateLeft(Compose({&lu, 9, 28, &lu, 6, 28, &ArmMid(), 8, 18, &ArmMid(), 9, 18, 0, &HeadOut()})));
  const int deadPivotX = static_cast<int>(dead[0].size()) / 2;
  const int deadPivotY = static_cast<int>(dead.size()) - 1;
  AddPiece(art, "tamu_dead", deadPivotX, deadPivotY, dead);
  Grid dizzy = Blank(static_cast<int>(dead[0].size()), static_cast<int>(dead.size()) + kStarsRise);
  Stamp(dizzy, dead, 0, kStarsRise);
  Stamp(dizzy, Stars(), 0, 0);
  AddPiece(art, "tamu_dead_1", deadPivotX, deadPivotY + kStarsRise, dizzy);

  AddPiece(art, "shadow", kShadowPivotX, kShadowPivotY, Picture("hero", "shadow"));
}

}  // namespace tr::art
