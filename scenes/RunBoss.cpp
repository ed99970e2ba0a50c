// The boss of a tenth level: the robot, asleep off the right edge until the warning ends, its
// cannonballs (rolled towards the hero by their template), its five falling pieces, and the HUD's
// warning and health bar. Every run scene has it; only a boss level wakes it.
#include "scenes/RunBoss.h"

#include "boss/Boss.h"
#include "boss/BossDead.h"
#include "boss/BossFlash.h"
#include "boss/Cannonball.h"
#include "boss/CannonballRoll.h"
#include "game/SceneNames.h"
#include "hud/Statdrawer.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/RunParts.h"
#include "scenes/Scenes.h"

namespace scenes::run {

namespace {
constexpr float kArtPixel = 1.0f / 72;

// The robot: its position sits 22 art pixels above its feet (see the boss art).
constexpr float kBossStartX = 3.0f;  // out of sight, far enough right to arrive with a full bar
constexpr float kBossY = kGround + 22 * kArtPixel;
constexpr tr::Vec2 kBossBody{0.1f, 0.45f};  // the cannon's charge gathers at its left woofer
constexpr tr::Vec2 kHitBox{0.62f, 1.2f};
constexpr tr::Vec2 kHitBoxOffset{0, 0.3f};

// A cannonball's template root is made at the boss's position + (-0.2, -0.05); its ball rolls
// on the street line and its shadow lies on it.
constexpr float kBallRoot = kBossY - 0.05f;
constexpr float kBallRadius = 8 * kArtPixel;
constexpr float kBallHitRadius = 0.095f;
constexpr float kMuzzleX = -0.2f;  // where a ball leaves the boss, and how far above the street
constexpr float kBallDrop = 0.5f;  // it starts, as the ball's own start-up places it
// The three kinds of ball by launch speed (low, middle, high), and their charge particles' tints.
const char* const kBallStates[] = {"Anim_boss_ball_low", "Anim_boss_ball_mid", "Anim_boss_ball_high"};
const tr::Color kBallTints[] = {{1, 0.35f, 0.35f, 1}, {1, 0.9f, 0.35f, 1}, {0.45f, 0.7f, 1, 1}};

// The HUD: the warning in the upper middle, the bar under the top edge, both on the 1280x720 canvas.
constexpr float kWarnY = 0.64f;
constexpr float kPlateAbove = 72;
constexpr float kBarTop = -28;
constexpr float kFrameW = 100, kFrameH = 10;  // the frame art, in art pixels
constexpr float kTroughX = 10, kTroughW = 88, kTroughH = 4;
constexpr float kFillW = 181, kFillH = 9;  // the fill's size at a full bar, as the boss sets it
// Red starts at 0: the warning flashes from near black to full red four times.
const tr::Color kWarnColour{0, 0.12f, 0.14f, 1};
const tr::Color kWarnBand{0.96f, 0.93f, 0.86f, 0.8f};
constexpr float kWarnW = 840, kWarnH = 88;

void BuildPiece(tr::SceneObject& root) {
  root.AddComponent<tr::SpriteRenderer>().sortingOrder = layer::kBossPiece;
  root.AddComponent<BossDead>();
}

// A shadow on the street under `owner`, whose position is `ownerY` high.
tr::SceneObject& Shadow(tr::SceneObject& owner, const char* name, const char* piece, float ownerY) {
  tr::SceneObject& shadow = owner.GetWorld().CreateObject(name, &owner);
  shadow.localPosition = {0, kGround - ownerY, 0};
  auto& sr = shadow.AddComponent<tr::SpriteRenderer>();
  sr.sprite = SpriteFor(piece);
  sr.sortingOrder = layer::kShadow;
  return shadow;
}

void BuildCannonball(tr::SceneObject& root) {
  tr::World& w = root.GetWorld();
  root.AddComponent<CannonballRoll>();
  tr::SceneObject& shadow = Shadow(root, "BallShadow", "boss_ball_shadow", kBallRoot);

  tr::SceneObject& ball = w.CreateObject("Ball", &root);
  ball.tag = names::kTagHurt;
  ball.localPosition = {0, kGround + kBallRadius - kBallRoot, 0};
  ball.AddComponent<tr::SpriteRenderer>().sortingOrder = layer::kCannonball;
  AddAnimator(ball, {kBallStates[0], kBallStates[1], kBallStates[2]});
  auto& col = ball.AddComponent<tr::Collider>();
  col.shape = tr::Collider::Shape::Circle;
  col.radius = kBallHitRadius;
  auto& cb = ball.AddComponent<Cannonball>();
  cb.shadow = shadow.RefTo();
  cb.prefabDustEffect = EffectTemplate("dust");
  cb.sndBounce = SoundFor("bounce");
}

tr::TemplateRef PieceTemplate() {
  static tr::TemplateRef t = std::make_shared<tr::Template>(tr::Template{"BossPiece", BuildPiece});
  return t;
}

tr::TemplateRef CannonballTemplate() {
  static tr::TemplateRef t = std::make_shared<tr::Template>(tr::Template{"Cannonball", BuildCannonball});
  return t;
}

// The warning and the bar, hidden until the boss introduction shows them; returns the fill.
tr::UiImage& BuildBossHud(tr::World& w, tr::SceneObject& hud, Statdrawer& sd) {
  tr::SceneObject& warn = AddUi(w, hud, "BossPrompt", {0.5f, kWarnY}, {0, 0}, {kWarnW, kWarnH});
  // A dark band behind the letters, so they read at the black end of each flash too.
  warn.AddComponent<tr::UiImage>().color = kWarnBand;
  auto& wt = AddText(warn, 8, kWarnColour);
  wt.text = "BLAND-BOT AHEAD!";
  tr::SceneObject& plate =
      AddUi(w, warn, "BossPromptPlate", {0.5f, 0.5f}, {0, kPlateAbove}, {80 * kCanvasPerArtPixel, 16 * kCanvasPerArtPixel});
  plate.AddComponent<tr::UiImage>().sprite = SpriteFor("hud_boss_warning");
  warn.SetActive(false);
  sd.bossPrompt = wt.RefTo(&wt);

  tr::SceneObject& frame = AddUi(w, hud, "BossHpBar", {0.5f, 1}, {0, kBarTop},
                                 {kFrameW * kCanvasPerArtPixel, kFrameH * kCanvasPerArtPixel}, {0.5f, 1});
  auto& fi = frame.AddComponent<tr::UiImage>();
  fi.sprite = SpriteFor("hud_bossbar_frame");
  frame.SetActive(false);
  sd.bossHpBar = fi.RefTo(&fi);

  // The fill grows from the trough's left end; scaled so a full bar fills the trough exactly.
  tr::SceneObject& fill = AddUi(w, frame, "BossHpFill", {0, 0.5f}, {kTroughX * kCanvasPerArtPixel, 0}, {0, kFillH}, {0, 0.5f});
  fill.localScale = {kTroughW * kCanvasPerArtPixel / kFillW, kTroughH * kCanvasPerArtPixel / kFillH, 1};
  auto& img = fill.AddComponent<tr::UiImage>();
  img.sprite = SpriteFor("hud_bossbar_fill");
  return img;
}
}  // namespace

void BuildBoss(tr::World& w) {
  tr::SceneObject& o = w.CreateObject("Boss");
  o.localPosition = {kBossStartX, kBossY, 0};
  auto& r = o.AddComponent<tr::SpriteRenderer>();
  r.sortingOrder = layer::kBoss;
  AddAnimator(o, {"Anim_boss_walk", "Anim_boss_back"});

  Shadow(o, "BossShadow", "boss_shadow", kBossY);

  tr::SceneObject& body = w.CreateObject("BossBody", &o);
  body.localPosition = {kBossBody.x, kBossBody.y, 0};

  tr::SceneObject& hit = w.CreateObject("BossHitbox", &o);
  hit.tag = names::kTagBoss;
  auto& col = hit.AddComponent<tr::Collider>();
  col.size = kHitBox;
  col.offset = kHitBoxOffset;

  o.AddComponent<BossFlash>();
  auto& b = o.AddComponent<Boss>();
  b.body = body.RefTo();
  b.prefabParticle = EffectTemplate("particle");
  b.prefabDead = PieceTemplate();
  b.prefabCannonball = CannonballTemplate();
  b.prefabExplo = EffectTemplate("boss_explo");
  b.sndHurt = SoundFor("boss_hurt");
  b.sndExplo = SoundFor("boss_blast");
  b.sndRoar = SoundFor("roar");
  b.sndLoad = SoundFor("boss_charge");
  b.sndShoot = SoundFor("shoot");
  b.sndStep = SoundFor("step");
  b.spriteBody = SpriteFor("boss_body");
  b.spriteArm = SpriteFor("boss_arm");
  b.spriteLeg = SpriteFor("boss_leg");
  // The charge pose: the coming ball shows in the cannon's mouth, where it will leave from.
  tr::SceneObject& charge = w.CreateObject("BossChargeBall", &o);
  charge.localPosition = {kMuzzleX, kGround + kBallRadius + kBallDrop - kBossY, 0};
  charge.AddComponent<tr::SpriteRenderer>().sortingOrder = layer::kCannonball;
  auto& chargeLook = AddAnimator(charge, {kBallStates[0], kBallStates[1], kBallStates[2]});
  b.chargeBall = chargeLook.RefTo(&chargeLook);
  for (int i = 0; i < 3; ++i) {
    b.ballStates.emplace_back(kBallStates[i]);
    b.ballTints.push_back(kBallTints[i]);
  }
  o.SetActive(false);

  if (auto* sd = w.FindFirst<Statdrawer>()) {
    tr::UiImage& fill = BuildBossHud(w, sd->Obj(), *sd);
    b.hpBar = fill.RefTo(&fill);
    sd->bossItself = b.RefTo(&b);
  }
}

}  // namespace scenes::run
