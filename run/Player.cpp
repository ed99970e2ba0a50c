/*
 * Each frame turns the hero's state into motion: gravity or hover changes the vertical speed, a
 * ground test decides on landing, and only then is he moved and his protection counted down.
 * Button presses and contacts arrive between these steps and mostly just set speeds, timers and
 * flags for the next frame to act on. Contacts branch by collider tag into collecting, scoring,
 * stomping or being hurt. `inviFrames` and `invincibility` together tell plain protection from the
 * gold state, and `shooting` locks the animation until the pose ends or a hurt drops it.
 */
#include "run/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Master.h"
#include "game/SceneNames.h"
#include "game/Ticks.h"
#include "platform/Random.h"
#include "platform/Saturating.h"
#include "run/Effect.h"
#include "run/Item.h"
#include "run/Obstacle.h"

namespace {
// Motion. Speeds are units per tick; gravity changes them per second of game time.
constexpr PerSecond kGravity{0.18f};
constexpr Ticks kFloatTime{30};
constexpr float kDoubleJumpDivisor = 1.1f;
constexpr float kMaxHoverSpeed = 1;
constexpr Seconds kJumpHelp{0.25f};
constexpr Frames kClickWindow{20};  // counted in frames, as the presses come in them
constexpr Frames kAssistedClickWindow{40};
constexpr int kBonusPresses = 20;
constexpr int kBonusStage = 8;
constexpr float kDoubleJumpPuffBelow = 0.01f;

// Looks.
constexpr float kShadowOffsetX = 0.02f;
constexpr float kShadowShrink = 0.5f;
constexpr float kRunAnimThreshold = 0.03f;
constexpr float kRunAnimGain = 10;
constexpr int kBlinkPeriod = 5;
constexpr float kDimAlpha = 0.5f;
constexpr float kSparkleRise = 0.3f;
constexpr float kSparkleXSpeed = -0.04f;
constexpr float kSparkleYSpread = 0.02f;
const tr::Color kOpaque{1, 1, 1, 1};
const tr::Color kDimmed{1, 1, 1, kDimAlpha};

// Protection.
constexpr Ticks kAfterGoldTime{100};
constexpr Ticks kRespawnTime{200};
constexpr Ticks kGoldTime{600};
constexpr Ticks kHurtTime{100};
constexpr Ticks kOverscoreLockout{50};
constexpr Ticks kBeamLockout{50};  // no shot this soon after a hurt, unless gold

// Contacts.
constexpr int kOverscorePoints = 5;
constexpr int kHurtPoints = -5;
constexpr float kPopupX = -0.75f;
constexpr float kPopupAbove = 0.16f;
constexpr float kStompClearance = 0.2f;
constexpr float kStompDip = 0.05f;
constexpr float kStompPopupBelow = 0.2f;
constexpr float kComboRed = 0.44f;
constexpr float kComboGreenBase = 0.6f;
constexpr float kComboGreenStep = 0.1f;
constexpr int kComboCap = 8192;
constexpr float kHopSpeed = 0.04f;
constexpr float kEffectAbove = 0.01f;
constexpr float kStumble = 0.02f;
constexpr float kHurtShake = 0.03f;
constexpr float kKnockSpeed = 0.05f;
constexpr float kKnockLift = 0.1f;

const char* const kRun = "Anim_tamu_run";
const char* const kJump = "Anim_tamu_jump";
const char* const kFall = "Anim_tamu_fall";
const char* const kHurt = "Anim_tamu_hurt";
const char* const kShoot = "Anim_tamu_shoot";
// The golden twins, played while invincible.
const char* const kRunG = "Anim_tamu_runG";
const char* const kJumpG = "Anim_tamu_jumpG";
const char* const kFallG = "Anim_tamu_fallG";
const char* const kHurtG = "Anim_tamu_hurtG";
const char* const kShootG = "Anim_tamu_shootG";

// Both names must be animator states, as SwitchAnimGold compares them with the current state and
// plays the other one.
struct Twins {
  const char* plain;
  const char* gold;
};
// The states that turn gold and back as invincibility comes and goes (a hurt hero is not switched).
const Twins kTwins[] = {{kShoot, kShootG}, {kFall, kFallG}, {kJump, kJumpG}, {kRun, kRunG}};

// A state without a twin, such as the hurt pose, comes back unchanged.
std::string GoldOf(const std::string& plain) {
  for (const Twins& t : kTwins)
    if (plain == t.plain) return t.gold;
  return plain;
}

// May be null when no Master exists, so callers test the result before using it.
Master* M() { return Master::instance.get(); }
}  // namespace

// ------------------------------------------------------------------ life cycle

void Player::OnStart() {
  if (auto* a = Obj().GetComponentInChildren<tr::SpriteAnimator>()) animator = a->RefTo(a);
  if (auto* r = Obj().GetComponentInChildren<tr::SpriteRenderer>()) sr = r->RefTo(r);
  // The height he is placed at becomes the ground for every later landing test, so he has to start
  // out standing on the street.
  ystart = Obj().Position().y;
  PlayAnim(kRun);
}

void Player::MoveTo(float x, float y) { Obj().SetPosition(tr::Vec3{x, y, 0}); }

tr::SceneObject* Player::Spawn(const tr::TemplateRef& prefab, float x, float y) {
  if (!prefab) return nullptr;
  return GetWorld().Instantiate(prefab, {x, y, Obj().Position().z});
}

void Player::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  Master* m = M();
  tr::Vec3 pos = Obj().Position();

  if (shadow) {
    const tr::Vec3 sp = shadow->Position();
    // The shadow stays at its own height and shrinks as he rises: 0.4 units above it gives a scale
    // of 0.8.
    const float s = 1 - kShadowShrink * (pos.y - sp.y);
    shadow->localScale.x = s;
    shadow->localScale.y = s;
    shadow->SetPosition(tr::Vec3{pos.x - kShadowOffsetX, sp.y, 0});
  }

  if (!onGround) {
    if (jumpHeld && floatTimer > 0) {
      // Rises as usual, then hovers at speed 0 until the float runs out.
      yspeed = std::clamp(yspeed - kGravity.Over(dt), 0.0f, kMaxHoverSpeed);
      floatTimer -= TicksIn(dt);
    } else {
      yspeed -= kGravity.Over(dt);
    }
    if (yspeed < 0 && animator) {
      const std::string& st = animator->CurrentState();
      // The hurt pose is left alone so that it lasts through the fall after a knock.
      if (st != kFall && st != kHurt && st != kFallG && st != kHurtG) PlayAnim(kFall);
    }
  }

  // One sixtieth's worth of motion, whatever the frame time.
  if (pos.y + yspeed > ystart) {
    onGround = false;
  } else if (!onGround) {
    // Runs once per landing, since `onGround` was still false. The speed is cleared before the
    // move below, which would otherwise carry him under the street, and the stomp series starts
    // over.
    onGround = true;
    MoveTo(pos.x, ystart);
    yspeed = 0;
    doubleJump = true;
    PlayAnim(kRun);
    bounceCombo = 0;
    bounceTimes = 0;
    if (m) m->sound.PlaySound(sndLanding);
  }

  // Read again because a landing has just moved him; the old height would undo the snap to the
  // ground.
  pos = Obj().Position();
  MoveTo(pos.x + PerTick(finalspd, dt), pos.y + PerTick(yspeed, dt));

  // A press just before landing, still held, jumps again on touchdown.
  if (jumpHeld && jumpHelp && onGround) JumpPressed();

  if (animator) {
    const float street = m ? m->run.streetSpeed : 0;
    // The animation keeps pace with the street: a street speed of 0.05 plays it at 1.5 times its
    // normal rate.
    animator->speed = street > kRunAnimThreshold ? 1 + kRunAnimGain * street : 1;
  }

  if (inviFrames > 0) {
    inviFrames -= TicksIn(dt);
    // Truncated in float: a designer's huge value must not overflow an int.
    if (m && m->options.FewerFlashes()) {
      // No blinking: the protection shows as a steady dim, the gold state as gold.
      if (sr) sr->color = invincibility || inviFrames <= 0 ? kOpaque : kDimmed;
    } else if (std::fmod(std::trunc(inviFrames), static_cast<float>(kBlinkPeriod)) == 0 && sr) {
      // The tint flips whenever the whole ticks left are a multiple of 5, for instance at 95 and
      // again at 90. The exact comparisons work because the alpha is set only to these two values
      // here.
      if (sr->color.a == kDimAlpha || inviFrames == 0)
        sr->color = kOpaque;
      else if (sr->color.a == 1)
        sr->color = kDimmed;
    }
    if (invincibility && prefabSparkle) {
      pos = Obj().Position();
      const float rise = tr::Random::Range(0.0f, kSparkleRise);
      if (tr::SceneObject* s = Spawn(prefabSparkle, pos.x, pos.y + rise)) {
        if (auto* e = s->GetComponent<Effect>()) {
          e->xspeed = kSparkleXSpeed;
          e->yspeed = tr::Random::Range(-kSparkleYSpread, kSparkleYSpread);
        }
        // Their flicker is the fastest on screen: with fewer flashes they go undrawn.
        if (m && m->options.FewerFlashes())
          if (auto* r = s->GetComponentInChildren<tr::SpriteRenderer>()) r->color.a = 0;
      }
    }
  } else {
    // The blinking may stop on the dimmed half, so full opacity is restored here.
    if (sr) sr->color = kOpaque;
    if (invincibility) {
      invincibility = false;
      // Gold does not end in sudden exposure: 100 ticks of plain protection follow. The flag is
      // already cleared, so when these run out this branch is not entered again.
      inviFrames = kAfterGoldTime.value;
      SwitchAnimGold(false);
    }
  }

  // Every press refills the window, so a series survives as long as the gap between presses stays
  // shorter than 20 frames, or 40 in an assisted game.
  if (clickTimer > 0) {
    clickTimer -= 1;  // one frame
    if (clickTimer == 0) clickTimes = 0;
  }
}

// ------------------------------------------------------------------ jump button

void Player::JumpPressed() {
  // Also called by OnFrame for a press made shortly before touchdown, which then counts as one
  // more press in the series. A press while he is rising, or after the double jump is spent,
  // starts no jump but still opens the help window.
  Master* m = M();
  clickTimes = tr::SaturatingAdd(clickTimes, 1);
  clickTimer = m && m->options.AssistedGame() ? kAssistedClickWindow.value : kClickWindow.value;
  if (m && m->run.stage == kBonusStage && clickTimes >= kBonusPresses && !m->run.bonus) {
    m->run.bonus = true;
    m->sound.PlaySound(sndWin);
  }

  jumpHeld = true;
  StartSequence("JumpHelpTimer", JumpHelpTimer());

  if (onGround) {
    // onGround itself stays set until the next ground test.
    floatTimer = kFloatTime.value;
    yspeed = jumpSpeed;
    PlayAnim(kJump);
    // Reached only by the ground jump, which is the one that grants hover time.
    if (m) m->sound.PlaySound(sndJump);
  } else if (doubleJump && yspeed <= 0) {
    const tr::Vec3 pos = Obj().Position();
    if (prefabJump) GetWorld().Instantiate(prefabJump, {pos.x, pos.y - kDoubleJumpPuffBelow, 0});
    // Spent until the next landing or stomp. The second jump is weaker, 0.06 / 1.1 or about 0.055,
    // and has no hover.
    doubleJump = false;
    floatTimer = 0;
    yspeed = jumpSpeed / kDoubleJumpDivisor;
    PlayAnim(kJump);
    if (m) m->sound.PlaySound(sndJump2);
  }
}

void Player::JumpReleased() {
  jumpHeld = false;
  floatTimer = 0;
  // Letting go early cuts the climb, which makes a short tap a low jump: 0.04 becomes 0.02. A
  // falling hero keeps his speed.
  if (yspeed > 0) yspeed /= 2;
}

// Keeps the help window open for a quarter of a second after a press; OnFrame tests the flag on
// the ground.
tr::Sequence Player::JumpHelpTimer() {
  jumpHelp = true;
  co_await tr::Wait(kJumpHelp.value);
  jumpHelp = false;
}

// ------------------------------------------------------------------ animation

void Player::PlayAnim(const std::string& what) {
  if (shooting || !animator) return;
  animator->Play(invincibility ? GoldOf(what) : what, 0);
}

void Player::SwitchAnimGold(bool toGold) {
  if (!animator) return;
  // State and time are taken before Play changes them. The hurt pose is not in the table, so it
  // runs on untouched.
  const std::string current = animator->CurrentState();
  const float t = animator->NormalizedTime();
  for (const Twins& twins : kTwins) {
    const char* plain = twins.plain;
    const char* gold = twins.gold;
    if (current == plain && toGold) {
      animator->Play(gold, t);
      return;
    }
    if (current == gold && !toGold) {
      animator->Play(plain, t);
      return;
    }
  }
}

// ------------------------------------------------------------------ beam

void Player::Beam() {
  Master* m = M();
  if (!m || m->run.beamCooldown > 0 || shooting) return;
  // A hurt grants 100 ticks, so the beam is refused until fewer than 50 are left; after a respawn
  // with 200 the wait is about 150 ticks.
  if (inviFrames >= kBeamLockout.value && !invincibility) return;
  shooting = true;
  m->sound.PlaySound(sndBeamLoad);
  // Straight to the pose: PlayAnim refuses while shooting.
  if (animator) animator->Play(invincibility ? kShootG : kShoot, 0);
}

void Player::ShootingOver() {
  // Has to come first, because PlayAnim does nothing while the flag is set.
  shooting = false;
  PlayAnim(onGround ? kRun : kJump);
}

// ------------------------------------------------------------------ level flow

void Player::Respawn() {
  if (Master* m = M()) m->sound.PlaySound(sndWin);
  if (shadow) shadow->SetActive(true);
  inviFrames = kRespawnTime.value;
}

void Player::LevelEnd() {
  // A copy taken once: OnFrame moves him right by it, and later changes to the street speed do not
  // reach him.
  if (Master* m = M()) finalspd = m->run.streetSpeed;
}

// ------------------------------------------------------------------ contacts

void Player::OnContact(tr::Collider& other) {
  Obstacle* obstacle = other.Obj().GetComponentInParent<Obstacle>();
  const std::string& tag = other.Tag();
  Master* m = M();

  if (tag == names::kTagCollectible) {
    Item* item = other.Obj().GetComponent<Item>();
    if (item && item->Collected() == Item::kHeadphones) {
      // Replaces whatever protection was left instead of adding to it, so a second pickup restarts
      // the 600 ticks.
      inviFrames = kGoldTime.value;
      invincibility = true;
      SwitchAnimGold(true);
    }
  } else if (tag == names::kTagOverscore && inviFrames < kOverscoreLockout.value) {
    // While 50 or more protected ticks remain the branch is skipped and the collider stays
    // enabled, so it can still score later.
    other.SetEnabled(false);  // counts once
    if (m) m->AddScore(kOverscorePoints, kPopupX, Obj().Position().y + kPopupAbove, m->scoreColorDefault);
  } else if (tag == names::kTagBounce && obstacle && !obstacle->usedAlready && yspeed < 0 &&
             Obj().Position().y > obstacle->Obj().Position().y + kStompClearance) {
    Stomp(*obstacle);
  } else if (tag == names::kTagHurt && (!obstacle || !obstacle->usedAlready)) {
    // A hurting collider need not belong to an Obstacle. Without one it still hurts him, but in
    // the gold state nothing happens to it.
    if (!invincibility)
      Hurt(obstacle);
    else if (obstacle)
      obstacle->Donefor();
  }
}

void Player::Stomp(Obstacle& obstacle) {
  Master* m = M();
  // Marked before anything else, so that this obstacle's hurt collider is ignored from here on.
  obstacle.usedAlready = true;
  obstacle.yoffset = kStompDip;

  if (bounceCombo == 0) bounceCombo = 1;
  bounceTimes = tr::SaturatingAdd(bounceTimes, 1);
  const tr::Vec3 pos = Obj().Position();
  if (m) {
    m->sound.PlaySoundStomp(bounceTimes);
    // Uses the combo before doubling: the first three stomps score 1, 2 and 4 and give a green of
    // 0.7, 0.8 and 1.0.
    const tr::Color c{kComboRed, kComboGreenBase + kComboGreenStep * static_cast<float>(bounceCombo), 1, 1};
    m->AddScore(bounceCombo, pos.x, pos.y - kStompPopupBelow, c);
  }
  // Doubled and held to 0..8192 (tested before doubling so it cannot overflow).
  bounceCombo = bounceCombo >= kComboCap / 2 ? kComboCap : (bounceCombo < 0 ? 0 : 2 * bounceCombo);
  if (m) m->IncreaseBounceTimes(bounceCombo);

  PlayAnim(kJump);
  // Holding the button turns the bounce into a full jump with fresh hover time; otherwise it is a
  // small hop.
  if (jumpHeld) {
    yspeed = jumpSpeed;
    floatTimer = kFloatTime.value;
  } else {
    yspeed = kHopSpeed;
    floatTimer = 0;
  }
  Spawn(prefabDustEffect, pos.x, pos.y + kEffectAbove);
  doubleJump = true;
}

void Player::Hurt(Obstacle* obstacle) {
  Master* m = M();
  // Tested before GotHit, so an obstacle touched during protection or a transition is not used up.
  if (inviFrames > 0 || (m && m->run.transitionInProgress)) return;
  if (obstacle) obstacle->GotHit();

  tr::Vec3 pos = Obj().Position();
  if (m) {
    m->AddScore(kHurtPoints, kPopupX, pos.y + kPopupAbove, m->scoreColorHurt);
    m->LoseHp();
    if (m->run.move) m->run.streetSpeed -= kStumble;
    m->ShakeCam(kHurtShake);
    m->sound.PlaySound(sndHurt);
  }

  yspeed = kKnockSpeed;
  // In the air from now on, so gravity acts in the next frame and the landing code later restores
  // the run pose.
  onGround = false;
  MoveTo(pos.x, pos.y + kKnockLift);
  inviFrames = kHurtTime.value;
  floatTimer = 0;
  shooting = false;  // a beam being charged is dropped
  if (animator) animator->Play(kHurt, 0);

  pos = Obj().Position();
  Spawn(prefabHit, pos.x, pos.y + kEffectAbove);

  // Checked after LoseHp, so the hit that takes the last point ends the run at once.
  if (m && m->run.hp <= 0) {
    m->sound.PlaySound(sndGameOver);
    m->GameOver();
    if (prefabDead) GetWorld().Instantiate(prefabDead, pos);
    Obj().SetActive(false);
    if (shadow) shadow->SetActive(false);
  }
}

void Player::Leave() {
  if (prefabDead) GetWorld().Instantiate(prefabDead, Obj().Position());
  Obj().SetActive(false);
  if (shadow) shadow->SetActive(false);
}

// ------------------------------------------------------------------ simulator
