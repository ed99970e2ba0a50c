#pragma once
// What the game needs from an advertising service: start it for this game, ask whether a
// placement can be shown, get its content, and show a video with or without a finish call.
//
// The client of a world is the first live component that implements this interface (AdMaster
// looks it up at its first activation). Every call is made on the main thread and returns at
// once; a finish call runs later on the main thread, inside a frame (never from within Show).
#include <functional>
#include <optional>
#include <string>

class AdClient {
 public:
  // "finished" (watched to its end), "skipped" (closed early) or "failed" (could not be shown).
  using FinishCall = std::function<void(const std::string& result)>;

  enum class ContentKind {
    Video,  // can be shown
    Other,  // anything else a placement may hold; the game shows nothing for it
  };
  // What a placement holds right now.
  struct Content {
    std::string placement;
    ContentKind kind = ContentKind::Video;
  };

  virtual ~AdClient() = default;

  // Starts the service for `gameId`; later calls are ignored. Placements load afterwards.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  // Whether `placement` can be shown now; false before Initialize and for unknown placements.
  [[nodiscard]] virtual bool IsReady(const std::string& placement) const = 0;
  // The placement's content, or none when it is not ready.
  [[nodiscard]] virtual std::optional<Content> ContentOf(const std::string& placement) const = 0;
  // Shows a video content. With `onFinish`, its result is delivered once when the video ends;
  // without, nobody is told. A content that is not a ready video reports "failed".
  virtual void Show(const Content& content, FinishCall onFinish) = 0;

 protected:
  AdClient() = default;
  AdClient(const AdClient&) = default;
  AdClient& operator=(const AdClient&) = default;
};
