#pragma once
// How a game proves its score: the leaderboard client hands out the run ticket it fetched ahead
// of time, the loop that drives the game plays the next GO with the ticket's seed and keeps that
// game's inputs, and the client sends them with the score. The leaderboard page asks it to play a
// stored run back. The app's loop implements this view and fills `current` before the title
// loads; absent (a bare test world), games are played unproven and nothing can be watched.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

// A ticket of the service: it proves one game played with `seed`.
struct RunTicket {
  std::string id;
  std::uint64_t seed = 0;
};

// A game that reached its final statistics.
struct FinishedRun {
  std::string ticket;     // empty: played with the game's own seed, so it cannot be proven
  std::string recording;  // the recording's text, as `tamurun play --record` writes it
  std::int32_t score = 0;
  bool assisted = false;  // played with an assist option on: never listed
};

class RunProof {
 public:
  static RunProof* current;

  virtual ~RunProof() = default;
  // A ticket for the next game; replaces one at hand. Taken (and forgotten) at GO.
  virtual void OfferTicket(const RunTicket& ticket) = 0;
  [[nodiscard]] virtual bool HasTicket() const = 0;
  // The last game that reached its final statistics, until the next GO; empty before.
  [[nodiscard]] virtual std::optional<FinishedRun> LastRun() const = 0;
  // Plays a stored run back in place of the title, then returns to the leaderboard page.
  // False (and nothing happens) when this build cannot replay it faithfully.
  virtual bool Watch(const std::string& recording, const std::string& name, std::int32_t score) = 0;

  // Called by the game itself: GO on the title started a game (the transition to its first comic
  // is under way), and that game's final statistics fixed its `score` (the bonuses are added; what
  // the player may send). Both inside a frame.
  virtual void GameStarts() {}
  virtual void GameEnds(std::int32_t score) { (void)score; }
};

}  // namespace game
