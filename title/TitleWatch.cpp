// The leaderboard page's watch buttons: the best rows' runs fetched and played back.
#include "game/LeaderboardView.h"
#include "game/Master.h"
#include "game/RunProof.h"
#include "title/Title.h"

namespace {
constexpr float kStatusSeconds = 4;
constexpr const char* kWatchButton = "ButtonWatch";
const tr::Color kGreyedOut{0.55f, 0.56f, 0.65f, 1};
}  // namespace

// Hides the button unless the row has an entry, its rank is within kWatchRows and a RunProof
// exists to play the run. A row without the button is left alone.
void Title::ArmWatchButton(tr::SceneObject& row, bool weekly, int rank, bool hasEntry) {
  tr::SceneObject* button = row.FindChild(kWatchButton);
  if (!button) return;
  const bool watchable = hasEntry && rank <= kWatchRows && game::RunProof::current;
  button->SetActive(watchable);
  if (!watchable) return;
  if (auto* b = button->GetComponent<tr::UiButton>())
    b->onClick = [self = RefTo(this), weekly, rank] {
      // The reference is tested at press time, since the title may be gone by then.
      if (self) self->ButtonWatch(weekly, rank);
    };
}

void Title::ButtonWatch(bool weekly, int rank) {
  if (watchAsked_ || !LeaderboardView::current) return;
  if (Master* m = Master::instance.get()) m->sound.PlaySound(sndButton);
  // Stays set until RunReceived clears it, so further presses on any row are dropped while a fetch
  // is pending.
  watchAsked_ = true;
  SayUnderLists("FETCHING THE RUN...");
  LeaderboardView::current->GetRun(weekly, rank, [self = RefTo(this), weekly, rank](const auto& reply) {
    if (self) self->RunReceived(weekly, rank, reply);
  });
}

// Returns the message to show, or an empty string when the run may be played. RunReceived relies
// on that: it reads "recording" as a string without testing it again.
std::string Title::WatchRefusal(const std::optional<LambdaResponse>& reply, const std::string& appVersion) {
  if (!reply) return "THE RUN COULD NOT BE FETCHED.\nCHECK THE CONNECTION AND TRY AGAIN.";
  const nlohmann::json& m = reply->message;
  if (!reply->succeed || !m.is_object() || !m.contains("recording") || !m["recording"].is_string())
    return "THERE IS NO RUN TO WATCH FOR THIS SCORE.";
  // A missing or non-text version becomes "?", so the comparison below refuses it instead of the
  // read throwing.
  const std::string version = m.contains("version") && m["version"].is_string() ? m["version"].get<std::string>() : "?";
  if (version != appVersion)
    return "NOT WATCHABLE: PLAYED ON VERSION " + version + ".\nTHIS GAME PLAYS BACK RUNS OF " + appVersion + " ONLY.";
  return {};
}

void Title::RunReceived(bool weekly, int rank, const std::optional<LambdaResponse>& reply) {
  // Cleared before the outcome is known, so a failed fetch can be tried again.
  watchAsked_ = false;
  std::string why = WatchRefusal(reply, GetWorld().device.appVersion);
  if (why.empty()) {
    const nlohmann::json& m = reply->message;
    const std::string name = m.contains("name") && m["name"].is_string() ? m["name"].get<std::string>() : std::string();
    const std::int32_t score = m.contains("score") && m["score"].is_number_integer() ? m["score"].get<std::int32_t>() : 0;
    if (game::RunProof::current && game::RunProof::current->Watch(m["recording"].get<std::string>(), name, score)) {
      SayUnderLists("");
      return;
    }
    why = "NOT WATCHABLE: THIS BUILD CANNOT PLAY THAT RUN BACK.";
  }
  SayUnderLists(why);
  // A run that cannot be watched here stays so: its button goes grey (a failed fetch may be retried).
  if (reply) {
    const tr::Ref<tr::SceneObject>& rows = weekly ? scoresWeekly : scoresAlltime;
    if (!rows) return;
    // Ranks count from 1 in child order: rank 3 greys the third child, so the rows must stay in
    // rank order.
    int n = 0;
    for (tr::SceneObject* row : rows->Children()) {
      if (++n != rank) continue;
      if (tr::SceneObject* c = row->FindChild(kWatchButton)) {
        if (auto* b = c->GetComponent<tr::UiButton>()) b->interactable = false;
        if (auto* t = c->GetComponent<tr::UiText>()) t->color = kGreyedOut;
      }
    }
  }
}

void Title::SayUnderLists(const std::string& text) {
  if (!textWatchStatus) return;
  // Without this, a message shown 3 seconds after another would be hidden by the older timer after
  // 1 second instead of 4.
  StopSequence("HideStatusLater");
  textWatchStatus->text = text;
  textWatchStatus->Obj().SetActive(!text.empty());
  if (!text.empty()) StartSequence("HideStatusLater", HideStatusLater());
}

tr::Sequence Title::HideStatusLater() {
  co_await tr::Wait(kStatusSeconds);
  // Tested again because the text may have been destroyed during the wait.
  if (textWatchStatus) textWatchStatus->Obj().SetActive(false);
}
