// The music game: a record deck between two speakers on a stage, its record, the hand that hits
// it, and the volume meter the taps fill.
#include "minigames/MinigameMaster.h"
#include "minigames/MinigamePlaymusic.h"
#include "platform/KeyTouch.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/MinigameParts.h"
#include "scenes/Scenes.h"

namespace scenes::minigame {

namespace {
constexpr float kFloorTop = -0.45f;
constexpr tr::Vec2 kMachineAt{-0.2f, -0.1f};  // the deck's top back edge; it bumps from here
// Relative to the deck, in art pixels over 72: about 0.31 left and 0.25 down.
constexpr tr::Vec2 kDiscOnDeck{-22.0f / 72, -18.0f / 72};
constexpr tr::Vec2 kMeterAt{1.1f, -0.78f};  // the bar's foot
constexpr float kSpeakerX = 1.8f, kSpeakerY = -0.5f;
}  // namespace

tr::SceneObject& BuildMusicGame(const Frame& f, const Game& game) {
  tr::World& w = f.w;
  tr::SceneObject* canvas = nullptr;
  tr::SceneObject& root = GameRoot(f, game.behaviour, canvas);
  // The behaviour sits on the root; the references it works with are filled in below as each piece
  // is made.
  auto& mp = root.AddComponent<MinigamePlaymusic>();
  mp.minigameMaster = f.mm.RefTo(&f.mm);
  mp.sndScore = SoundFor("mg_scratch");

  AddSprite(w, root, "Stage", "mg_stage_floor", {0, kFloorTop}, layer::kMinigameFloor);
  for (float side : {-1.0f, 1.0f}) {
    auto& s = AddSprite(w, root, "Speaker", "mg_dj_speaker", {side * kSpeakerX, kSpeakerY}, layer::kMinigameBack);
    s.flipX = side > 0;
  }
  auto& deck = AddSprite(w, root, "Machine", "mg_dj_deck", kMachineAt, layer::kMinigameProp);
  mp.machine = deck.Obj().RefTo();
  // The key sits on the deck itself, so its tap lands wherever the deck is.
  AddKey(deck.Obj(), "space", tr::KeyTouch::Gesture::Tap);
  // A child of the deck, so the record moves along when the deck bumps.
  auto& disc = AddSprite(w, deck.Obj(), "Disc", "mg_dj_disc", kDiscOnDeck, layer::kMinigameProp + 1);
  mp.disc = disc.Obj().RefTo();

  // The hand hangs from the root, not the deck, so the two offsets are added: about (-0.51,
  // -0.35).
  const tr::Vec2 discAt{kMachineAt.x + kDiscOnDeck.x, kMachineAt.y + kDiscOnDeck.y};
  auto& hand = AddSprite(w, root, "Hand", "mg_dj_hand_0", discAt, layer::kMinigameOver);
  // The animator starts in the first state listed, so the idle one must stay in front.
  auto& anim = AddAnimator(hand.Obj(), {"Anim_dj_hand_idle", MinigamePlaymusic::kAnimHand});
  mp.hand1 = anim.RefTo(&anim);

  AddSprite(w, root, "Meter", "mg_dj_meter", kMeterAt, layer::kMinigameProp);
  auto& bar = AddSprite(w, root, "VolumeBar", "mg_dj_bar", kMeterAt, layer::kMinigameProp + 1);
  // Only the renderer is switched off: the bar is hidden at the start, while its object stays in
  // place on the meter's foot.
  bar.SetEnabled(false);
  mp.volumeBar = bar.RefTo(&bar);
  // Measured from the meter's foot, so the label stays 0.12 above the full volume if kVolumeMax
  // changes.
  const tr::Vec2 label = CanvasAt({kMeterAt.x, kMeterAt.y + MinigamePlaymusic::kVolumeMax + 0.12f});
  AddLabel(w, *canvas, "VolumeLabel", "VOLUME", label, {200, 40}, 3, {1, 1, 1, 1});

  const tr::Vec2 disc2 = CanvasAt(discAt);
  // The finger starts a little right of and below the record's middle and dips 18 canvas units,
  // which shows a tap.
  AddHint(f, *canvas, game.hint, {tr::kCanvasWidth / 2, kHintY}, {disc2.x + 30, disc2.y - 20}, {0, -18});
  return root;
}

}  // namespace scenes::minigame
