#pragma once
// The drawing layers (sorting orders) of every scene, back to front: a higher layer is drawn over
// a lower one. World sprites and screen canvases sort separately; canvases are drawn over the world.
namespace scenes::layer {

// The street scene's world, back to front.
inline constexpr int kSky = -100;
inline constexpr int kFarSkyline = -90;
inline constexpr int kMidSkyline = -80;
inline constexpr int kNearSkyline = -70;
inline constexpr int kRoad = -61;  // plain asphalt below the street picture
inline constexpr int kStreet = -60;
inline constexpr int kDecoration = -50;
inline constexpr int kMinigameBackdrop = -10;
inline constexpr int kShadow = 10;
inline constexpr int kItem = 26;
inline constexpr int kFigure = 28;  // foes and cars
inline constexpr int kBoss = kFigure;
inline constexpr int kBossPiece = kFigure + 1;  // the beaten boss falling apart
inline constexpr int kHero = 30;
inline constexpr int kRemains = kHero - 1;  // just behind where the hero was drawn
inline constexpr int kCannonball = 32;      // in front of the hero it hits
inline constexpr int kTomato = 33;
inline constexpr int kShot = 34;  // the beam, in front of what it hits
inline constexpr int kPuff = 35;  // dust and jump puffs
inline constexpr int kSplat = 36;
inline constexpr int kSmell = 37;
inline constexpr int kScorePopup = 40;
inline constexpr int kWreck = 41;
inline constexpr int kParticle = 44;
inline constexpr int kFlash = 45;  // hits, sparkles, pick-ups
inline constexpr int kBlast = 46;  // explosions and beam hits

// The minigames' world, over the frame's backdrop. A thrown bra that can hit is drawn at 17
// (the rules' number), in front of the hero.
inline constexpr int kMinigameFloor = 0;
inline constexpr int kMinigameBack = 2;   // furniture behind the players
inline constexpr int kMinigameProp = 5;   // the desk, the deck, the phone, the bins, a rising bra
inline constexpr int kMinigameFront = 8;  // the crowd, the curtains, the chute
inline constexpr int kMinigamePlayer = 10;
inline constexpr int kMinigameOver = 12;  // on the players: faces, autographs, hands
inline constexpr int kTapball = 20;       // over any backdrop it plays on

// Screen canvases, back to front.
inline constexpr int kMinigameCanvas = -1;  // a minigame's texts, under the frame's ribbon and prompt
inline constexpr int kCanvas = 0;
inline constexpr int kPause = 900;  // under the transition, which a give-up runs over the pause
inline constexpr int kTransition = 1000;
inline constexpr int kAdScreen = 1100;
inline constexpr int kReplay = 1200;  // a stored run's band, over everything it plays

}  // namespace scenes::layer
