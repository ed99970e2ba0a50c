// The street's foes: the granny with her handbag, the cars (plain and with a ninja at the wheel)
// and the ninjas. They all come from the right, so they face left.
#include <algorithm>

#include "art/CharacterArtParts.h"

namespace tr::art {

namespace {
// Granny: 24 x 30, standing on her bottom centre.
constexpr int kGrannyW = 24;
constexpr int kGrannyX = 2;  // room in front of her for the shaken fist
constexpr int kGrannyH = 30;
// Ninja: 30 x 34, feet at the bottom centre. The headband says which kind it is.
constexpr int kNinjaW = 30;
constexpr int kNinjaH = 34;
constexpr int kNinjaPivotX = 15;
// Where a thrown tomato appears and where the carried one sits, from the feet (art pixels).
constexpr int kReleaseDx = -13;
constexpr int kReleaseDy = -15;
constexpr int kCarryDx = -9;
constexpr int kCarryDy = -11;
// Tomato: 9 x 9 in flight, turning about its middle.
// Cars: 88 x 36, wheels on the street line.
constexpr int kCarW = 88;
constexpr int kCarH = 36;
constexpr int kFrontWheelX = 19;
constexpr int kRearWheelX = 68;
constexpr int kWheelY = 28;
constexpr int kWheelR = 7;
constexpr char kRim = 'i';

const Grid& GrannyHead() {
  static const Grid g = Picture("foes/granny", "head");
  return g;
}

const Grid& GrannyHeadAngry() {
  static const Grid g = Picture("foes/granny", "head_angry");
  return g;
}

// Cardigan and skirt.
const Grid& GrannyBody() {
  static const Grid g = Picture("foes/granny", "body");
  return g;
}

const Grid& GrannyLegA() {
  static const Grid g = Picture("foes/granny", "leg_a");
  return g;
}

const Grid& GrannyLegB() {
  static const Grid g = Picture("foes/granny", "leg_b");
  return g;
}

const Grid& GrannyLegC() {
  static const Grid g = Picture("foes/granny", "leg_c");
  return g;
}

// The arm carrying the handbag in front of her.
const Grid& GrannyBagArm() {
  static const Grid g = Picture("foes/granny", "bag_arm");
  return g;
}

// Fist up, shaken at the hero.
const Grid& GrannyFist() {
  static const Grid g = Picture("foes/granny", "fist");
  return g;
}

Grid Granny(const Grid& head, const Grid& legs, const Grid& arm, int armX, int armY, int bob) {
  Grid g = Blank(kGrannyW, kGrannyH);
  Stamp(g, legs, kGrannyX + 6, 25);
  Stamp(g, GrannyBody(), kGrannyX + 5, 13 + bob);
  Stamp(g, head, kGrannyX + 3, 1 + bob);
  Stamp(g, arm, kGrannyX + armX, armY + bob);
  return g;
}

const Grid& NinjaHead() {
  static const Grid g = Picture("foes/ninja", "head");
  return g;
}

// The ends of the headband, fluttering behind.
const Grid& BandTails() {
  static const Grid g = Picture("foes/ninja", "band_tails");
  return g;
}

const Grid& BandTails2() {
  static const Grid g = Picture("foes/ninja", "band_tails2");
  return g;
}

const Grid& NinjaBody() {
  static const Grid g = Picture("foes/ninja", "body");
  return g;
}

const Grid& NinjaStance() {
  static const Grid g = Picture("foes/ninja", "stance");
  return g;
}

// Arms, from the shoulder. The carrying hand is where the tomato sits.
const Grid& ArmCarry() {
  static const Grid g = Picture("foes/ninja", "arm_carry");
  return g;
}

const Grid& ArmBackFist() {
  static const Grid g = Picture("foes/ninja", "arm_back_fist");
  return g;
}

const Grid& ArmWindUp() {
  static const Grid g = Picture("foes/ninja", "arm_wind_up");
  return g;
}

const Grid& ArmBackLow() {
  static const Grid g = Picture("foes/ninja", "arm_back_low");
  return g;
}

const Grid& ArmRelease() {
  static const Grid g = Picture("foes/ninja", "arm_release");
  return g;
}

const Grid& ArmFollow() {
  static const Grid g = Picture("foes/ninja", "arm_follow");
  return g;
}

const Grid& ArmsCrossed() {
  static const Grid g = Picture("foes/ninja", "arms_crossed");
  return g;
}

const Grid& ArmGuard() {
  static const Grid g = Picture("foes/ninja", "arm_guard");
  return g;
}

const Grid& Tomato() {
  static const Grid g = Picture("foes/tomato", "whole");
  return g;
}

struct NinjaParts {
  const Grid* arm;
  int armX, armY;
  const Grid* backArm;
  int backX, backY;
  int bob = 0;
  bool tomato = false;
  int tomatoX = 0, tomatoY = 0;  // top-left of the tomato grid when carried elsewhere
  bool tails2 = false;
};

// The parts are drawn in greys; the suit itself is night blue so it stands out on the asphalt.
Grid NightBlue(const Grid& g) { return Swap(g, {{'d', 'B'}, {'G', 'U'}, {'h', 'v'}}); }

Grid Ninja(const NinjaParts& p, char band, char bandShade) {
  Grid g = Blank(kNinjaW, kNinjaH);
  if (p.backArm) Stamp(g, Swap(*p.backArm, {{'d', 'h'}, {'G', 'd'}, {'s', 'S'}}), p.backX, p.backY + p.bob);
  Stamp(g, NinjaStance(), 8, 22);
  Stamp(g, NinjaBody(), 9, 12 + p.bob);
  Stamp(g, p.tails2 ? BandTails2() : BandTails(), 21, 5 + p.bob);
  Stamp(g, NinjaHead(), 7, 0 + p.bob);
  if (p.arm) Stamp(g, *p.arm, p.armX, p.armY + p.bob);
  if (p.tomato) Stamp(g, Tomato(), p.tomatoX, p.tomatoY + p.bob);
  return Swap(NightBlue(g), {{'r', band}, {'R', bandShade}});
}

// A ninja curled up for the leap, turned a quarter per frame.
const Grid& NinjaBall() {
  static const Grid g = Picture("foes/ninja", "ball");
  return g;
}

// A pale ring around the black outline, so that a foe stands out from every backdrop: the black
// line reads on the light shop fronts, the pale one on the dark towers. Nothing goes under the
// feet of a standing figure, which still stands on its last row.
Grid Rimmed(const Grid& g, bool standing = true) {
  Canvas c(static_cast<int>(g.front().size()) + 2, static_cast<int>(g.size()) + (standing ? 1 : 2));
  c.Stamp(1, 1, g);
  c.Outline(kRim);
  return c.Rows();
}

// Every frame of a foe's state, rimmed ("granny_walk_0", ...); the pivot moves with the picture.
void AddFrames(std::vector<ArtPiece>& art, std::string_view figure, std::string_view state, const std::vector<Grid>& frames,
               int pivotX, int pivotY, bool standing = true) {
  const std::vector<std::string> names = FrameNames(figure, state, static_cast<int>(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i) AddPiece(art, names[i], pivotX + 1, pivotY + 1, Rimmed(frames[i], standing));
}

void AddGranny(std::vector<ArtPiece>& art) {
  const Grid& arm = GrannyBagArm();
  const int px = kGrannyX + 11;
  const int py = kGrannyH - 1;
  AddFrames(art, "granny", "walk",
            {Granny(GrannyHead(), GrannyLegA(), arm, 2, 16, 0), Granny(GrannyHead(), GrannyLegB(), arm, 2, 17, 1),
             Granny(GrannyHead(), GrannyLegC(), arm, 2, 16, 0), Granny(GrannyHead(), GrannyLegB(), arm, 2, 15, 1)},
            px, py);
  AddFrames(art, "granny", "angry",
            {Granny(GrannyHeadAngry(), GrannyLegA(), GrannyFist(), -2, 1, 0),
             Granny(GrannyHeadAngry(), GrannyLegA(), GrannyFist(), -1, 3, 0),
             Granny(GrannyHeadAngry(), GrannyLegA(), GrannyFist(), -2, 0, 1)},
            px, py);
}
void AddNinja(std::vector<ArtPiece>& art) {
  const int px = kNinjaPivotX;
  const int py = kNinjaH - 1;
  // The carried tomato's centre sits kCarry from the feet.
  const int carryX = px + kCarryDx - 4;
  const int carryY = py + kCarryDy - 4;
  const Grid& carry = ArmCarry();
  const Grid& fist = ArmBackFist();
  AddFrames(art, "ninja", "idle",
            {Ninja({&carry, 3, 14, &fist, 18, 13, 0, true, carryX, carryY}, 'r', 'R'),
             Ninja({&carry, 3, 14, &fist, 18, 13, 1, true, carryX, carryY, true}, 'r', 'R')},
            px, py);
  const int releaseX = px + kReleaseDx;
  const int releaseY = py + kReleaseDy;
  AddFrames(art, "ninja", "throw",
            {Ninja({&ArmBackLow(), 16, 13, &fist, 6, 14, 1, true, 21, 10}, 'r', 'R'),
             Ninja({&ArmWindUp(), 18, 5, &fist, 6, 14, 0, true, 23, 0, true}, 'r', 'R'),
             Ninja({&ArmRelease(), releaseX - 1, releaseY - 2, &fist, 18, 13, 0}, 'r', 'R'),
             Ninja({&ArmFollow(), 3, 13, &fist, 19, 12, 1, false, 0, 0, true}, 'r', 'R'),
             Ninja({&ArmsCrossed(), 8, 15, nullptr, 0, 0, 0}, 'r', 'R')},
            px, py);
  const Grid& guard = ArmGuard();
  AddFrames(
      art, "ninja", "idle_alt",
      {Ninja({&guard, 5, 13, &guard, 9, 12, 0}, 'y', 'Y'), Ninja({&guard, 5, 14, &guard, 9, 13, 1, false, 0, 0, true}, 'y', 'Y')},
      px, py);
  AddFrames(art, "ninja", "plain",
            {Ninja({&ArmsCrossed(), 8, 15, nullptr, 0, 0, 0}, 'w', 'g'),
             Ninja({&ArmsCrossed(), 8, 16, nullptr, 0, 0, 1, false, 0, 0, true}, 'w', 'g')},
            px, py);
  // The leap: the curled-up ninja (yellow band) rolling forward, i.e. anticlockwise facing left.
  std::vector<Grid> flip;
  Grid ball = Swap(NightBlue(NinjaBall()), {{'r', 'y'}, {'R', 'Y'}});
  const int side = 22;
  Grid square = Blank(side, side);
  Stamp(square, ball, 0, 3);
  for (int i = 0; i < 4; ++i) {
    flip.push_back(square);
    square = RotateLeft(square);
  }
  AddFrames(art, "ninja", "jump", flip, side / 2, side - 1);
}

// Look 0: a red hatchback.
const Grid& CarBodyHatchback() {
  static const Grid g = Picture("foes/car", "body_hatchback");
  return g;
}

// Look 1: a blue saloon.
const Grid& CarBodySedan() {
  static const Grid g = Picture("foes/car", "body_sedan");
  return g;
}

// Look 2: a green delivery van with a parcel on its side (no heart: that is the health item).
const Grid& CarBodyVan() {
  static const Grid g = Picture("foes/car", "body_van");
  return g;
}

// The ninja's car: black, open-topped, a red stripe down its side.
const Grid& CarBodyOpenTop() {
  static const Grid g = Picture("foes/car", "body_open_top");
  return g;
}

// The wheels turn by swapping the bolt pattern between two frames.
const Grid& WheelA() {
  static const Grid g = Picture("foes/car", "wheel_a");
  return g;
}

const Grid& WheelB() {
  static const Grid g = Picture("foes/car", "wheel_b");
  return g;
}

const Grid& Windscreen() {
  static const Grid g = Picture("foes/car", "windscreen");
  return g;
}

const Grid& SteeringWheel() {
  static const Grid g = Picture("foes/car", "steering_wheel");
  return g;
}

// The driver above the door: shoulders and both hands on the wheel.
const Grid& DriverShoulders() {
  static const Grid g = Picture("foes/car", "driver_shoulders");
  return g;
}

const Grid& Smoke() {
  static const Grid g = Picture("foes/car", "smoke");
  return g;
}

const Grid& Smoke2() {
  static const Grid g = Picture("foes/car", "smoke2");
  return g;
}

Grid WithWheels(const Grid& body, const Grid& wheel, int bob) {
  Grid g = Blank(kCarW, kCarH);
  Stamp(g, body, 0, bob);
  for (int x : {kFrontWheelX, kRearWheelX}) Stamp(g, wheel, x - kWheelR, kWheelY - kWheelR);
  return g;
}

// The driver sits above the door line, so he can simply be drawn over the open top.
Grid NinjaCarBody() {
  Grid g = CarBodyOpenTop();
  Stamp(g, SteeringWheel(), 24, 9);
  Stamp(g, BandTails(), 41, 6);
  Stamp(g, NightBlue(DriverShoulders()), 24, 11);
  Stamp(g, NightBlue(NinjaHead()), 28, 0);
  Stamp(g, Windscreen(), 18, 7);
  return g;
}

void AddCars(std::vector<ArtPiece>& art) {
  const int px = kCarW / 2;
  const int py = kCarH - 1;
  const Grid* looks[] = {&CarBodyHatchback(), &CarBodySedan(), &CarBodyVan()};
  for (int i = 0; i < 3; ++i)
    AddFrames(art, "car", std::to_string(i), {WithWheels(*looks[i], WheelA(), 0), WithWheels(*looks[i], WheelB(), -1)}, px, py);
  const Grid ninjaCar = NinjaCarBody();
  AddFrames(art, "car", "ninja", {WithWheels(ninjaCar, WheelA(), 0), WithWheels(ninjaCar, WheelB(), -1)}, px, py);

  // The wreck: the saloon burnt out, cracked and smoking. It spins in the air, so it turns
  // about its middle.
  Grid wreck = Blank(kCarW, kCarH + 6);
  Stamp(wreck,
        WithWheels(
            Swap(CarBodySedan(),
                 {{'b', 'd'}, {'B', 'h'}, {'c', 'G'}, {'u', 'h'}, {'U', 'h'}, {'w', 'd'}, {'z', 'd'}, {'y', 'G'}, {'i', 'd'}}),
            WheelA(), 0),
        0, 6);
  // soot, a cracked screen and flames licking out of the bonnet
  Stamp(wreck, Picture("foes/car", "wreck_soot"), 30, 12);
  Stamp(wreck, Picture("foes/car", "wreck_screen_crack"), 4, 16);
  Stamp(wreck, Picture("foes/car", "wreck_flames"), 12, 25);
  Grid wreck2 = wreck;
  Stamp(wreck, Smoke(), 30, 0);
  Stamp(wreck2, Smoke2(), 32, 0);
  AddPiece(art, "car_wreck", kCarW / 2, (kCarH + 6) / 2, wreck);
  AddPiece(art, "car_wreck_1", kCarW / 2, (kCarH + 6) / 2, wreck2);
}

void AddTomato(std::vector<ArtPiece>& art) {
  // The flying tomato stands still (its animator is stopped in flight) and squashes flat once it
  // lands, then lies there.
  const Grid& t = Tomato();
  const std::vector<Grid> splat = {t, Picture("foes/tomato", "squash_1"), Picture("foes/tomato", "squash_2"),
                                   Picture("foes/tomato", "squash_3")};
  std::vector<std::string> names;
  for (size_t i = 0; i < splat.size(); ++i) {
    names.push_back("tomato_" + std::to_string(i));
    const int w = static_cast<int>(splat[i][0].size());
    AddPiece(art, names.back(), w / 2 + 1, 4 + 1, Rimmed(splat[i], false));
  }
  std::vector<Grid> spin;
  Grid turn = t;
  for (int i = 0; i < 4; ++i) {
    spin.push_back(turn);
    turn = RotateLeft(turn);
  }
  std::reverse(spin.begin() + 1, spin.end());  // clockwise, as thrown to the left
  AddFrames(art, "tomato", "spin", spin, 4, 4, false);
}
}  // namespace

void AddFoeArt(std::vector<ArtPiece>& art) {
  AddGranny(art);
  AddNinja(art);
  AddTomato(art);
  AddCars(art);
}

}  // namespace tr::art
