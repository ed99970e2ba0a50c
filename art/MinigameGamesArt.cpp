// The five minigames' own pictures and the tap ball, at the world's pixel size: the fans with
// their faces, the record deck, the phone and the typing hand, the stage with its bras, the mail
// desk with its letters and bins, and the finger that shows what to do.
#include <cmath>
#include <string>

#include "art/ArtSets.h"
#include "art/Canvas.h"
#include "art/Pictures.h"
#include "art/WorldArtParts.h"

namespace tr::art {

namespace {

constexpr int kScreenW = 320;

// ---------------------------------------------------------------- pieces

void Add(std::vector<ArtPiece>& art, const std::string& name, int pivotX, int pivotY, const Grid& rows) {
  AddPiece(art, name, pivotX, pivotY, rows);
}

void AddCentred(std::vector<ArtPiece>& art, const std::string& name, const Grid& rows) { art.push_back(Centred(name, rows)); }

// ---------------------------------------------------------------- hand-drawn parts

const Grid& FaceWaiting() { return Picture("minigames", "fan_face_wait"); }

const Grid& FaceHappy() { return Picture("minigames", "fan_face_happy"); }

const Grid& Signature() { return Picture("minigames", "signature"); }

const Grid& Finger() { return Picture("minigames", "finger"); }

// An index finger pointing up, the hand and the green sleeve below it.
const Grid& TypingHand() { return Picture("minigames", "typing_hand"); }

// The hitting hand over the deck: a flat hand coming in from the top right.
const Grid& DjHand() { return Picture("minigames", "dj_hand"); }

const Grid& BraShape() { return Picture("minigames", "bra"); }

const Grid& HeartShape() { return Picture("minigames", "heart"); }

const Grid& DollarShape() { return Picture("minigames", "dollar"); }

// ---------------------------------------------------------------- autographs

constexpr int kFanW = 24, kFanH = 42;
constexpr int kFanPivotX = 13, kFanPivotY = 20;  // the chest: pop-ups rise from above it
constexpr int kFaceX = 8, kFaceY = 10;           // the face's top-left on the fan
constexpr int kPadX = 0, kPadY = 19;             // the notepad the fan holds out
constexpr int kPadW = 11, kPadH = 10;

// A fan facing left with a notepad held out: legs 0 stand, 1 and 2 walk; `cheer` waves the
// free arm. The face is left blank for the face pictures.
Grid Fan(int legs, bool cheer) {
  Canvas c(kFanW, kFanH);
  // legs and shoes
  const int lx[3][2] = {{10, 14}, {8, 15}, {11, 13}};
  for (int i = 0; i < 2; ++i) {
    const int x = lx[legs][i];
    c.Fill(x, 31, 3, 8, i == 0 ? 'b' : 'B');
    c.Fill(x - 1, 39, 4, 2, 'd');
  }
  // the shirt
  c.Fill(8, 20, 10, 12, 'P');
  c.Fill(16, 21, 2, 11, 'R');
  c.Fill(8, 30, 10, 2, 'b');  // the belt line of the trousers
  // the free arm: down at the side, or up waving
  if (cheer) {
    c.Fill(18, 12, 3, 10, 'P');
    c.Fill(18, 9, 3, 3, 's');
  } else {
    c.Fill(18, 21, 3, 8, 'P');
    c.Fill(18, 29, 3, 2, 's');
  }
  // the arm holding the notepad out to the left
  c.Fill(5, 22, 4, 3, 'P');
  c.Fill(3, 23, 2, 2, 's');
  // the head with its hair
  Disc(c, 13, 11, 7.5f, 's');
  Oval(c, 13, 7, 8, 5.5f, 'n');
  c.Fill(5, 7, 3, 8, 'n');
  c.Fill(18, 7, 3, 9, 'n');
  c.Fill(6, 6, 14, 3, 'n');
  Canvas out(kFanW, kFanH);
  out.Stamp(0, 0, c.Rows());
  out.Outline('k');
  // the notepad, over the hand
  Canvas pad(kPadW, kPadH);
  pad.Fill(0, 0, kPadW, kPadH, 'k');
  pad.Fill(1, 1, kPadW - 2, kPadH - 2, 'w');
  pad.Fill(1, 1, kPadW - 2, 1, 'r');
  for (int y = 4; y < kPadH - 1; y += 2) pad.Fill(2, y, kPadW - 4, 1, 'g');
  out.Stamp(kPadX, kPadY, pad.Rows());
  return out.Rows();
}

void AddFanArt(std::vector<ArtPiece>& art) {
  Add(art, "mg_fan_stand", kFanPivotX, kFanPivotY, Fan(0, false));
  Add(art, "mg_fan_walk_0", kFanPivotX, kFanPivotY, Fan(1, false));
  Add(art, "mg_fan_walk_1", kFanPivotX, kFanPivotY, Fan(2, false));
  Add(art, "mg_fan_cheer_0", kFanPivotX, kFanPivotY, Fan(1, true));
  Add(art, "mg_fan_cheer_1", kFanPivotX, kFanPivotY, Fan(0, true));
  // The faces and the autograph sit on the fan: their pivots are the fan's.
  Add(art, "mg_fan_face_wait", kFanPivotX - kFaceX, kFanPivotY - kFaceY, FaceWaiting());
  Add(art, "mg_fan_face_happy", kFanPivotX - kFaceX, kFanPivotY - kFaceY, FaceHappy());
  Add(art, "mg_fan_signature", kFanPivotX - kPadX - 1, kFanPivotY - kPadY - 4, Signature());
  // The queue: fans in their own colours, waiting.
  const std::pair<char, char> looks[3][2] = {{{'n', 'h'}, {'P', 'c'}}, {{'n', 'Y'}, {'P', 'l'}}, {{'n', 'o'}, {'P', 'y'}}};
  for (int i = 0; i < 3; ++i) {
    Grid g = Fan(0, false);
    Stamp(g, FaceWaiting(), kFaceX, kFaceY);
    g = Swap(g, {looks[i][0], looks[i][1], {'R', 'G'}});
    Add(art, "mg_fan_queue_" + std::to_string(i), kFanPivotX, kFanPivotY, g);
  }
  // Anim_fan_out: cheering at the desk, then skipping away; ResetSelf brings the next one to the
  // queue's head, who walks in as Anim_fan_in does.

  // The red carpet the fans queue on.
  Canvas floor(kScreenW, 56);
  floor.Fill(0, 0, kScreenW, 56, 'R');
  floor.Fill(0, 0, kScreenW, 2, 'y');
  floor.Fill(0, 2, kScreenW, 1, 'Y');
  for (int x = 0; x < kScreenW; x += 2) floor.Set(x, 6 + (x / 2) % 3 * 16, 'r');
  Add(art, "mg_fan_floor", kScreenW / 2, 0, floor.Rows());
}

// ---------------------------------------------------------------- music

constexpr int kDeckW = 120, kDeckTop = 36, kDeckFront = 12;

void AddMusicArt(std::vector<ArtPiece>& art) {
  // The deck seen from above at a slant: its top with the platter well and the buttons, and
  // its front. The pivot is the middle of the top's back edge.
  Canvas deck(kDeckW, kDeckTop + kDeckFront);
  Plate(deck, 0, 0, kDeckW, kDeckTop, 'n', 'i', 'N');
  Plate(deck, 0, kDeckTop - 1, kDeckW, kDeckFront + 1, 'N', 'n', 'k');
  Disc(deck, 38, 18, 17, 'k');
  Disc(deck, 38, 18, 16, 'A');
  for (int i = 0; i < 3; ++i) {  // the buttons and their lamps
    Plate(deck, 70 + i * 14, 22, 11, 8, i == 1 ? 'r' : 'l', 'w', i == 1 ? 'R' : 'e');
    deck.Fill(73 + i * 14, 6, 5, 3, 'y');
  }
  deck.Fill(70, 14, 40, 2, 'N');  // the pitch fader's track
  deck.Fill(96, 12, 6, 6, 'g');
  for (int x = 6; x < kDeckW - 6; x += 8) deck.Fill(x, kDeckTop + 4, 4, 2, 'y');
  Add(art, "mg_dj_deck", kDeckW / 2, 0, deck.Rows());

  // The record: grooves, and a label with a stripe so that its turning shows.
  Canvas disc(31, 31);
  Disc(disc, 15.5f, 15.5f, 15.5f, 'k');
  for (float r : {13.0f, 10.5f, 8.0f}) {
    Disc(disc, 15.5f, 15.5f, r, 'h');
    Disc(disc, 15.5f, 15.5f, r - 1, 'k');
  }
  Disc(disc, 15.5f, 15.5f, 5.5f, 'r');
  disc.Fill(10, 14, 6, 3, 'y');
  disc.Fill(15, 15, 1, 1, 'k');
  disc.Fill(6, 6, 3, 1, 'G');  // the shine
  disc.Fill(5, 7, 1, 3, 'G');
  AddCentred(art, "mg_dj_disc", disc.Rows());

  // The volume meter: a trough with ticks, and the bar that fills it from the bottom.
  constexpr int kBarW = 15, kBarH = 44;
  Canvas meter(kBarW + 6, kBarH + 6);
  Plate(meter, 0, 0, kBarW + 6, kBarH + 6, 'd', 'G', 'k');
  meter.Fill(3, 3, kBarW, kBarH, 'A');
  for (int y = 3; y < kBarH + 3; y += 4) meter.Fill(1, y, 2, 1, 'g');
  Add(art, "mg_dj_meter", (kBarW + 6) / 2, kBarH + 3, meter.Rows());
  Canvas bar(kBarW, kBarH);
  for (int y = 0; y < kBarH; ++y) {
    const char ch = y < kBarH / 4 ? 'r' : y < kBarH / 2 ? 'y' : 'l';
    bar.Fill(0, y, kBarW, 1, ch);
    bar.Set(0, y, 'w');
  }
  Add(art, "mg_dj_bar", kBarW / 2, kBarH - 1, bar.Rows());

  // A speaker on a stand.
  Canvas spk(34, 60);
  Plate(spk, 0, 0, 34, 60, 'N', 'n', 'k');
  Disc(spk, 17, 16, 10, 'k');
  Disc(spk, 17, 16, 8.5f, 'd');
  Disc(spk, 17, 16, 3.5f, 'G');
  Disc(spk, 17, 42, 14, 'k');
  Disc(spk, 17, 42, 12.5f, 'd');
  Disc(spk, 17, 42, 5, 'G');
  Add(art, "mg_dj_speaker", 17, 59, spk.Rows());

  // The hand: raised, then down on the record (the same picture, lower), in a short green cuff;
  // a sleeve any longer would cut across the title ribbon and the GO! burst.
  constexpr int kSleeve = 9;
  const Grid& hand = DjHand();
  const int hw = static_cast<int>(hand.front().size()), hh = static_cast<int>(hand.size());
  Canvas arm(hw + kSleeve + 4, hh + kSleeve);
  for (int k = 1; k <= kSleeve; ++k) {
    const int y = kSleeve - k, x = 12 + k;
    arm.Set(x, y, 'k');
    arm.Fill(x + 1, y, 8, 1, 'e');
    arm.Set(x + 9, y, 'E');
    arm.Set(x + 10, y, 'k');
  }
  arm.Stamp(0, kSleeve, hand);
  Add(art, "mg_dj_hand_0", hw / 3, kSleeve + hh + 6, arm.Rows());
  Add(art, "mg_dj_hand_1", hw / 3, kSleeve + hh - 2, arm.Rows());

  // The stage floor of the music and bras games.
  Canvas floor(kScreenW, 60);
  floor.Fill(0, 0, kScreenW, 60, 'n');
  floor.Fill(0, 0, kScreenW, 2, 'i');
  for (int y = 6; y < 60; y += 7) floor.Fill(0, y, kScreenW, 1, 'N');
  for (int y = 0; y < 60; y += 7)
    for (int x = (y / 7) % 2 * 23; x < kScreenW; x += 46) floor.Fill(x, y + 1, 1, 6, 'N');
  Add(art, "mg_stage_floor", kScreenW / 2, 0, floor.Rows());
}

// ---------------------------------------------------------------- phone

constexpr int kPhoneW = 88, kPhoneH = 136;
constexpr int kScreenTop = 9, kScreenBottom = 82, kKeysTop = 87;

void AddPhoneArt(std::vector<ArtPiece>& art) {
  Canvas p(kPhoneW, kPhoneH);
  Plate(p, 0, 0, kPhoneW, kPhoneH, 'd', 'G', 'k');
  p.Fill(kPhoneW / 2 - 8, 4, 16, 2, 'k');  // the earpiece
  p.Fill(4, kScreenTop - 1, kPhoneW - 8, kScreenBottom - kScreenTop + 2, 'k');
  p.Fill(5, kScreenTop, kPhoneW - 10, kScreenBottom - kScreenTop, 'i');
  p.Fill(5, kScreenTop, kPhoneW - 10, 10, 'b');  // the chat's header
  p.Fill(7, kScreenTop + 2, 6, 6, 'P');          // the manager's picture
  p.Fill(8, kScreenTop + 3, 4, 2, 's');
  // The keys: three rows and the space bar.
  for (int row = 0; row < 3; ++row) {
    const int n = row == 1 ? 8 : 9;
    const int x0 = row == 1 ? 9 : 5;
    for (int k = 0; k < n; ++k) Plate(p, x0 + k * 9, kKeysTop + row * 10, 8, 9, 'g', 'w', 'G');
  }
  Plate(p, 20, kKeysTop + 30, 48, 9, 'g', 'w', 'G');
  Plate(p, 70, kKeysTop + 30, 13, 9, 'e', 'l', 'E');  // send
  Plate(p, 5, kKeysTop + 30, 13, 9, 'G', 'g', 'd');
  p.Fill(kPhoneW / 2 - 6, kPhoneH - 6, 12, 2, 'G');
  AddCentred(art, "mg_phone", p.Rows());
  // The fingertip is 0.15 left of and 0.4 above the hand's position (where the scene puts it).
  Add(art, "mg_phone_hand", 7 + 11, 29, TypingHand());
}

// ---------------------------------------------------------------- bras

void AddBrasArt(std::vector<ArtPiece>& art) {
  const std::pair<char, char> looks[3][2] = {{{'P', 'P'}, {'R', 'm'}}, {{'P', 'c'}, {'R', 'b'}}, {{'P', 'y'}, {'R', 'o'}}};
  for (int i = 0; i < 3; ++i) AddCentred(art, "mg_bra_" + std::to_string(i), Swap(BraShape(), {looks[i][0], looks[i][1]}));

  // A bra's shadow on the boards, large: the rules draw it at a fraction of its size, growing as
  // the bra comes down to it.
  Canvas shadow(96, 24);
  Oval(shadow, 48, 12, 48, 12, 'x');
  Oval(shadow, 48, 12, 34, 8, 'X');
  AddCentred(art, "mg_bra_shadow", shadow.Rows());

  // A pool of light on the stage for each lane.
  Canvas pool(44, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 44; ++x) {
      const float dx = (x + 0.5f - 22) / 22, dy = (y + 0.5f - 6) / 6;
      const float d = dx * dx + dy * dy;
      if (d <= 1 && ((x + y) % 2 == 0 || d < 0.45f)) pool.Set(x, y, 'i');
    }
  AddCentred(art, "mg_stage_pool", pool.Rows());

  // The crowd in front of the stage: heads and raised arms in silhouette.
  Canvas crowd(kScreenW, 34);
  crowd.Fill(0, 18, kScreenW, 16, 'k');
  for (int i = 0; i < 30; ++i) {
    const int hx = 5 + i * 11 + static_cast<int>(WorldArtHash(i, 1, 5) % 4);
    const int hy = 16 + static_cast<int>(WorldArtHash(i, 2, 5) % 5);
    Disc(crowd, static_cast<float>(hx), static_cast<float>(hy), 6, 'k');
    if (i % 4 != 1) continue;
    crowd.Fill(hx - 6, hy - 12, 2, 10, 'k');
    crowd.Fill(hx + 5, hy - 12, 2, 10, 'k');
  }
  Add(art, "mg_stage_crowd", kScreenW / 2, 33, crowd.Rows());

  // A side curtain, gathered towards the floor.
  Canvas curtain(40, 140);
  for (int x = 0; x < 40; ++x) {
    const int len = 140 - x * 2;
    const char ch = x % 8 < 2 ? 'R' : (x % 8 == 2 ? 'P' : 'r');
    curtain.Fill(x, 0, 1, len, ch);
  }
  curtain.Fill(0, 0, 40, 6, 'R');
  curtain.Fill(0, 6, 40, 1, 'k');
  Add(art, "mg_stage_curtain", 0, 0, curtain.Rows());
}

// ---------------------------------------------------------------- mail

constexpr int kLetterW = 40, kLetterH = 28;

// Each pixel as two by two.
Grid Doubled(const Grid& g) {
  Grid out;
  for (const std::string& row : g) {
    std::string wide;
    for (char ch : row) wide.append(2, ch);
    out.push_back(wide);
    out.push_back(wide);
  }
  return out;
}

// An envelope: kind 1 is fan mail (pink, a heart seal), kind 0 a bill (white, a dollar stamp).
// The seals are drawn twice the size of the bins' signs: a letter is swiped at a glance.
Grid Letter(bool fanMail) {
  Canvas l(kLetterW, kLetterH);
  Plate(l, 0, 0, kLetterW, kLetterH, fanMail ? 'P' : 'w', fanMail ? 'w' : 'w', fanMail ? 'm' : 'g');
  const char fold = fanMail ? 'm' : 'G';
  for (int x = 1; x < kLetterW / 2; ++x) {
    const int y = 1 + x * 12 / (kLetterW / 2);
    l.Set(x, y, fold);
    l.Set(kLetterW - 1 - x, y, fold);
  }
  if (fanMail) {
    l.Stamp(kLetterW / 2 - 7, 8, Doubled(HeartShape()));
  } else {
    Plate(l, kLetterW - 16, 3, 14, 18, 'b', 'c', 'B');
    l.Stamp(kLetterW - 14, 5, Doubled(Swap(DollarShape(), {{'k', 'w'}})));
    l.Fill(5, 17, 16, 1, 'G');
    l.Fill(5, 20, 12, 1, 'G');
  }
  return l.Rows();
}

// A sorting bin with its sign: a heart for the fan mail, a dollar for the bills.
Grid Bin(bool fanMail) {
  Canvas b(60, 52);
  const char base = fanMail ? 'r' : 'b', light = fanMail ? 'P' : 'c', dark = fanMail ? 'R' : 'B';
  Plate(b, 2, 14, 56, 38, base, light, dark);
  Plate(b, 0, 10, 60, 8, dark, base, 'k');  // the rim
  // letters already in it
  b.Fill(12, 4, 14, 8, 'k');
  b.Fill(13, 5, 12, 7, fanMail ? 'P' : 'w');
  b.Fill(30, 2, 16, 10, 'k');
  b.Fill(31, 3, 14, 9, fanMail ? 'P' : 'w');
  Canvas sign(22, 20);
  Disc(sign, 11, 10, 10, 'k');
  Disc(sign, 11, 10, 9, 'w');
  if (fanMail) {
    sign.Stamp(7, 6, HeartShape());
  } else {
    sign.Stamp(9, 6, Swap(DollarShape(), {{'k', 'e'}}));
    sign.Stamp(8, 6, Swap(DollarShape(), {{'k', 'E'}}));
  }
  b.Stamp(19, 24, sign.Rows());
  return b.Rows();
}

void AddMailArt(std::vector<ArtPiece>& art) {
  AddCentred(art, "mg_letter_0", Letter(false));
  AddCentred(art, "mg_letter_1", Letter(true));
  Add(art, "mg_bin_fans", 30, 51, Bin(true));
  Add(art, "mg_bin_bills", 30, 51, Bin(false));

  // The sorting desk's top and front.
  Canvas desk(kScreenW, 58);
  desk.Fill(0, 0, kScreenW, 58, 'N');
  desk.Fill(0, 0, kScreenW, 14, 'n');
  desk.Fill(0, 0, kScreenW, 2, 'i');
  desk.Fill(0, 14, kScreenW, 2, 'k');
  for (int x = 20; x < kScreenW; x += 56) Plate(desk, x, 24, 36, 22, 'n', 'i', 'N');
  Add(art, "mg_mail_desk", kScreenW / 2, 0, desk.Rows());

  // The chute the letters drop from.
  Canvas chute(64, 14);
  Plate(chute, 0, 0, 64, 14, 'G', 'g', 'd');
  chute.Fill(6, 8, 52, 4, 'k');
  Add(art, "mg_mail_chute", 32, 0, chute.Rows());

  // The arrows under the signs.
  const Grid& arrow = Picture("minigames", "arrow");
  AddCentred(art, "mg_arrow_right", Outlined(arrow));
  AddCentred(art, "mg_arrow_left", Outlined(MirrorX(arrow)));
}

// ---------------------------------------------------------------- tap ball and hints

void AddTapballArt(std::vector<ArtPiece>& art) {
  // A beach ball: coloured segments round a white cap, with a shine.
  constexpr int kD = 16;
  Canvas b(kD, kD);
  const char segments[] = {'r', 'w', 'b', 'w', 'y', 'w'};
  for (int y = 0; y < kD; ++y)
    for (int x = 0; x < kD; ++x) {
      const float dx = x + 0.5f - kD / 2.0f, dy = y + 0.5f - kD / 2.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r > kD / 2.0f - 1) continue;
      const float a = std::atan2(dy, dx) + 3.14159265f;
      char ch = segments[static_cast<int>(a / (2 * 3.14159265f) * 6) % 6];
      if (r < 2) ch = 'w';
      b.Set(x, y, ch);
    }
  b.Outline('k');
  b.Set(4, 4, 'z');
  b.Set(5, 4, 'z');
  b.Set(4, 5, 'z');
  AddCentred(art, "mg_tapball", b.Rows());
  AddCentred(art, "mg_finger", Finger());
}

}  // namespace

void AddMinigameGamesArt(std::vector<ArtPiece>& art) {
  AddFanArt(art);
  AddMusicArt(art);
  AddPhoneArt(art);
  AddBrasArt(art);
  AddMailArt(art);
  AddTapballArt(art);
}

}  // namespace tr::art
