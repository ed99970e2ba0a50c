// Short effects (puffs, flashes, sparkles, the explosion) and the beam. Every picture turns about
// its middle; every one-shot effect ends with a DeleteSelf event so the object removes itself.
#include "art/CharacterArtParts.h"

namespace tr::art {

namespace {

// A white ring opening out where a disc was picked up.
const std::vector<Grid>& CollectFrames() {
  static const std::vector<Grid> g = Frames("effects/collect");
  return g;
}

// The gold ring, with four twinkles riding it.
const std::vector<Grid>& CollectGoldFrames() {
  static const std::vector<Grid> g = Frames("effects/collect_gold");
  return g;
}

// A pink ring and two little hearts floating up.
const std::vector<Grid>& CollectHpFrames() {
  static const std::vector<Grid> g = Frames("effects/collect_hp");
  return g;
}

// The comic impact star of a stomp or a hurt.
const std::vector<Grid>& HitFrames() {
  static const std::vector<Grid> g = Frames("effects/hit");
  return g;
}

// A golden starburst that settles into a twinkling ring.
const std::vector<Grid>& GoldFrames() {
  static const std::vector<Grid> g = Frames("effects/gold");
  return g;
}

// Puffs of street dust rolling out to both sides.
const std::vector<Grid>& DustFrames() {
  static const std::vector<Grid> g = Frames("effects/dust");
  return g;
}

// A ring of air pushed down by the double jump.
const std::vector<Grid>& JumpFrames() {
  static const std::vector<Grid> g = Frames("effects/jump");
  return g;
}

// The beam bursting on what it hit.
const std::vector<Grid>& BeamHitFrames() {
  static const std::vector<Grid> g = Frames("effects/beam_hit");
  return g;
}

// Stink lines, rising and breaking up.
const std::vector<Grid>& SmellFrames() {
  static const std::vector<Grid> g = Frames("effects/smell");
  return g;
}

// Tomato juice flying out.
const std::vector<Grid>& SplatFrames() {
  static const std::vector<Grid> g = Frames("effects/splat");
  return g;
}

// The beam: a thin tail, a full glowing body and a rounded head.
const std::vector<Grid>& BeamFrames() {
  static const std::vector<Grid> g = Frames("effects/beam");
  return g;
}

// Light gathering in the hero's hands before the shot.
const std::vector<Grid>& ChargeFrames() {
  static const std::vector<Grid> g = Frames("effects/charge");
  return g;
}

// A cartoon explosion: flash, fireball, smoke, drifting puffs.
const std::vector<Grid>& ExploFrames() {
  static const std::vector<Grid> g = Frames("effects/explo");
  return g;
}

// A small gold twinkle, grown and shrunk.
const std::vector<Grid>& SparkleFrames() {
  static const std::vector<Grid> g = Frames("effects/sparkle");
  return g;
}

// A chip of debris tumbling and shrinking.
const std::vector<Grid>& ParticleFrames() {
  static const std::vector<Grid> g = Frames("effects/particle");
  return g;
}

// A spark of the beam's light, for its trail and its burst.
const std::vector<Grid>& BeamParticleFrames() {
  static const std::vector<Grid> g = Frames("effects/beam_particle");
  return g;
}

void AddEffect(std::vector<ArtPiece>& art, std::string_view name, const std::vector<Grid>& frames) {
  const std::vector<std::string> names = FrameNames("fx", name, static_cast<int>(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i) {
    const Grid& f = frames[i];
    AddPiece(art, names[i], static_cast<int>(f[0].size()) / 2, static_cast<int>(f.size()) / 2, f);
  }
}
}  // namespace

void AddEffectArt(std::vector<ArtPiece>& art) {
  AddEffect(art, "collect", CollectFrames());
  AddEffect(art, "collect_gold", CollectGoldFrames());
  AddEffect(art, "collect_hp", CollectHpFrames());
  AddEffect(art, "dust", DustFrames());
  AddEffect(art, "jump", JumpFrames());
  AddEffect(art, "hit", HitFrames());
  AddEffect(art, "sparkle", SparkleFrames());
  AddEffect(art, "gold", GoldFrames());
  AddEffect(art, "particle", ParticleFrames());
  AddEffect(art, "beam_particle", BeamParticleFrames());
  AddEffect(art, "explo", ExploFrames());
  AddEffect(art, "beamhit", BeamHitFrames());
  AddEffect(art, "splat", SplatFrames());
  AddEffect(art, "smell", SmellFrames());

  // The shot itself loops while it flies; the charge is a one-shot at the hero's hands.
  const std::vector<Grid>& beam = BeamFrames();
  std::vector<std::string> beamNames;
  for (size_t i = 0; i < beam.size(); ++i) {
    beamNames.push_back(i == 0 ? std::string("beam") : "beam_" + std::to_string(i));
    AddPiece(art, beamNames.back(), static_cast<int>(beam[i][0].size()) / 2, static_cast<int>(beam[i].size()) / 2, beam[i]);
  }
  const std::vector<Grid>& charge = ChargeFrames();
  std::vector<std::string> chargeNames = FrameNames("beam", "charge", static_cast<int>(charge.size()));
  for (size_t i = 0; i < charge.size(); ++i)
    AddPiece(art, chargeNames[i], static_cast<int>(charge[i][0].size()) / 2, static_cast<int>(charge[i].size()) / 2, charge[i]);
}

}  // namespace tr::art
