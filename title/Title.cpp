/*
 * Start-up goes straight to the menus or shows the loading dots until the winner reply arrives;
 * WinnerInfoReceived then opens the menus, with the secret page for a winner, or the update
 * notice. Three named sequences (the dots, the wait for a tap and the credits roll) run beside the
 * frame step, and ShowPage stops all three before it changes the page. Flags in Master carry the
 * outcome to later visits, which skip the check. The leaderboard's reply passes through ReadList,
 * and its two lists become rows only if both can be read.
 */
#include "title/Title.h"

#include <algorithm>
#include <cstddef>

#include "game/Master.h"
#include "game/RunProof.h"
#include "game/SceneNames.h"
#include "game/Transition.h"
#include "platform/ColorUtil.h"
#include "platform/Device.h"
#include "title/HighscoreText.h"

#ifndef TR_STORE_URL
#error "TR_STORE_URL comes from the build (title/CMakeLists.txt)"
#endif

namespace {
constexpr float kDotStep = 0.5f;  // seconds per loading dot
constexpr std::size_t kLoadingMaxLength = 9;
constexpr const char* kLoading = "LOADING";
constexpr float kClickSettle = 0.5f;
constexpr float kIdleBeforeCredits = 60;
constexpr float kCreditsTop = 2000;
constexpr float kCreditsStep = 5;
constexpr float kCreditsWait = 0.01f;
constexpr float kSpentShade = 0.55f;

constexpr const char* kSeqLoading = "LoadingScreen";
constexpr const char* kSeqWaitForClick = "WaitForClick";
constexpr const char* kSeqCredits = "Credits";

// Looked up afresh at each use and may be null, so callers test the result before using it.
Master* M() { return Master::instance.get(); }

// Takes a reference to a component and switches the whole object it sits on, where Title::Show
// takes the object itself. Both skip a reference that is not set.
template <class T>
void SetShown(const tr::Ref<T>& c, bool on) {
  if (c) c->Obj().SetActive(on);
}

// A list entry's part as the row shows it. A name is anyone's text: its '<' becomes '(' so that
// it cannot open or close the row's colour markup.
std::string AsText(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) return {};
  if (it->is_number()) return it->dump();
  if (!it->is_string()) return {};
  std::string t = it->get<std::string>();
  // Only '<' is replaced, and only in the copy: a name sent as "A<B" is shown as "A(B".
  std::replace(t.begin(), t.end(), '<', '(');
  return t;
}
}  // namespace

const char* Title::StorePage() { return TR_STORE_URL; }

int Title::MenuShown() const {
  // If more than one page is active, the lowest number is returned.
  for (std::size_t i = 0; i < allMenus.size(); ++i)
    if (allMenus[i] && allMenus[i]->ActiveInHierarchy()) return static_cast<int>(i);
  return -1;
}

void Title::Show(const tr::Ref<tr::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// ------------------------------------------------------------------ start-up and the winner check

void Title::OnStart() {
  Show(canvasLoading, true);
  Show(canvasNormal, false);
  Master* m = M();
  const bool dev = m && m->title.IN_DEV_MODE;
  if (m && m->title.loadingScreenDone) {
    Show(canvasLoading, false);
    Show(canvasNormal, true);
  } else {
    StartSequence(kSeqLoading, LoadingScreen());
    // A dev build sends no winner request. The dots started just above are stopped again before
    // the menus open.
    if (dev) {
      if (m) m->title.loadingScreenDone = true;
      Show(buttonSecret, false);
      StopSequence(kSeqLoading);
      Show(canvasLoading, false);
      Show(canvasNormal, true);
      StartSequence(kSeqCredits, Credits());
    } else if (LeaderboardView::current) {
      // The reply may come after this scene has gone.
      LeaderboardView::current->GetWinnerInfo(GetWorld().device.deviceId, [self = RefTo(this)](const auto& reply) {
        if (self) self->WinnerInfoReceived(reply);
      });
    } else {
      // With no leaderboard service, an empty reply takes the same path as a failed request, so
      // the loading screen still ends.
      WinnerInfoReceived(std::nullopt);
    }
  }
  Show(textDevBuild, dev);
}

void Title::WinnerInfoReceived(const std::optional<LambdaResponse>& reply) {
  Master* m = M();
  // A reply without a text message is as good as none: the plain menus.
  const bool usable = reply && reply->message.is_string();
  // This text is matched whatever `succeed` says, and it must be tested before the winner branch:
  // a successful reply carrying it would otherwise be stored as the secret code.
  if (usable && reply->message.get<std::string>() == kOldVersion) {
    if (m) {
      m->title.oldVersion = true;
      // Marking the loading screen as done here keeps a later visit from showing the notice again.
      // The oldVersion flag stays set, and LoadHighscores reads it.
      m->title.loadingScreenDone = true;
    }
    Show(buttonSecret, false);
    SetShown(runningTamu, false);
    SetShown(loadingString, false);
    SetShown(oldversionString, true);
    // The loading canvas stays up after this return; WaitForClick opens the menus once the player
    // has tapped.
    StartSequence(kSeqWaitForClick, WaitForClick());
    return;
  }
  if (usable && reply->succeed) {
    if (m) {
      m->title.secretKey = reply->message.get<std::string>();
      m->title.secretWinner = true;
    }
    // This has to run before the ShowMenus call below: ShowPage stops the credits sequence, so in
    // the other order it would cancel the countdown that ShowMenus starts.
    ShowPage(Page::kSecret);
  } else {
    Show(buttonSecret, false);
  }
  if (m) m->title.loadingScreenDone = true;
  StopSequence(kSeqLoading);
  ShowMenus();
}

void Title::ShowMenus() {
  Show(canvasLoading, false);
  Show(canvasNormal, true);
  StartSequence(kSeqCredits, Credits());
}

// Adds a dot every half second. From "LOADING" (7 characters) the text grows to 10 with three
// dots; 10 is over the limit of 9, so the next step restores the bare word. The loop has no end of
// its own and runs until its sequence is stopped.
tr::Sequence Title::LoadingScreen() {
  for (;;) {
    if (loadingString) {
      std::string& t = loadingString->text;
      if (t.size() > kLoadingMaxLength)
        t = kLoading;
      else
        t += ".";
    }
    co_await tr::Wait(kDotStep);
  }
}

tr::Sequence Title::WaitForClick() {
  while (!GetWorld().Tap()) co_await tr::NextFrame();
  // The hook for opening a page may be unset; the menus then follow without it.
  if (GetWorld().device.openUrl) GetWorld().device.openUrl(StorePage());
  co_await tr::Wait(kClickSettle);
  ShowMenus();
}

tr::Sequence Title::Credits() {
  // The roll starts only if this wait runs out, as ShowPage stops the sequence. From y = 0 it
  // would take 2000 / 5 = 400 steps to reach the top.
  co_await tr::Wait(kIdleBeforeCredits);
  SetShown(logo, false);
  while (credits && credits->anchoredPosition.y < kCreditsTop) {
    credits->anchoredPosition.y += kCreditsStep;
    co_await tr::Wait(kCreditsWait);
  }
  SetShown(logo, true);
}

// ------------------------------------------------------------------ every frame

void Title::OnFrame() {
  Master* m = M();
  if (!m) return;
  if (textPersonalBest)
    textPersonalBest->text = "PERSONAL BEST: <color=#" + tr::ColorToHex(m->scoreColorDefault) + ">" +
                             std::to_string(m->options.prefsPreviousScore) + "</color>";
  // The option's value is itself the index, so 0 and 1 pick the two icons. A negative value or one
  // past the end gives an empty sprite.
  auto icon = [this](int value) {
    return value >= 0 && static_cast<std::size_t>(value) < optionsIcons.size() ? optionsIcons[static_cast<std::size_t>(value)]
                                                                               : tr::SpriteRef();
  };
  if (optionsTickSounds) optionsTickSounds->sprite = icon(m->options.optionsSounds);
  if (optionsTickMusic) optionsTickMusic->sprite = icon(m->options.optionsMusic);
  if (textVersion) textVersion->text = "VER. " + GetWorld().device.appVersion;
  // Read from Master every frame, so the button and the code follow the winner flag on later
  // visits too, when no request is made.
  if (m->title.secretWinner) {
    Show(buttonSecret, true);
    if (secretText) secretText->text = m->title.secretKey;
  } else {
    Show(buttonSecret, false);
  }
}

// ------------------------------------------------------------------ menu buttons

void Title::ShowPage(Page which) {
  if (credits) credits->Obj().SetActive(false);
  // The credits sequence hides the logo while it rolls and brings it back only at its end.
  // Stopping it midway would leave the logo hidden, so it is shown again here.
  SetShown(logo, true);
  StopSequence(kSeqLoading);
  StopSequence(kSeqWaitForClick);
  StopSequence(kSeqCredits);
  if (Master* m = M()) m->sound.PlaySound(sndButton);
  for (auto& page : allMenus) Show(page, false);
  // The reset dialog is not one of the pages, so hiding those does not close it.
  Show(resetConfirm, false);
  Show(Menu(which), true);
  if (which == Page::kLeaderboard && !highscoresLoaded) {
    // Set before the request goes out, so coming back to the page while the reply is pending does
    // not ask twice. It also stays set after a failure, so ShowPage asks only once in this
    // object's life.
    highscoresLoaded = true;
    LoadHighscores();
  }
}

void Title::ButtonGo() {
  if (Master* m = M()) m->sound.PlaySound(sndButton);
  if (!Transition::instance) return;
  // A GO while a transition runs is dropped, and starts no game.
  const bool was = Transition::instance->Running();
  Transition::instance->Action(names::kSceneCutscene, "", false);
  // The state is read again after Action, so GameStarts is called only if this press took the
  // transition from idle to running.
  if (!was && Transition::instance->Running() && game::RunProof::current) game::RunProof::current->GameStarts();
}

void Title::ButtonMinigames() {
  if (Master* m = M()) m->sound.PlaySound(sndButton);
  if (Transition::instance) Transition::instance->Action(names::kSceneMinigame, "", false);
}

void Title::ButtonAskReset() {
  if (Master* m = M()) m->sound.PlaySound(sndButton);
  Show(resetConfirm, true);
}

void Title::ButtonCancelReset() {
  if (Master* m = M()) m->sound.PlaySound(sndButton);
  Show(resetConfirm, false);
}

void Title::ButtonResetData() {
  Show(resetConfirm, false);
  Master* m = M();
  if (m) m->sound.PlaySound(sndReset);
  // Only the saved best is deleted; the sound, music and other option keys stay stored.
  GetWorld().settings.DeleteKey(Options::kPrefBest);
  if (m) m->LoadPrefs();
  if (optionsButtonReset) {
    optionsButtonReset->interactable = false;
    // Dimmed, so that it looks as spent as it is.
    if (auto* img = optionsButtonReset->Obj().GetComponent<tr::UiImage>()) {
      // Each colour channel is scaled and the alpha kept, so a channel of 1.0 becomes 0.55.
      img->color = {img->color.r * kSpentShade, img->color.g * kSpentShade, img->color.b * kSpentShade, img->color.a};
    }
  }
}

void Title::ButtonOptionsSounds() { ToggleOption(&Options::optionsSounds, Options::kPrefSounds); }

void Title::ButtonOptionsMusic() { ToggleOption(&Options::optionsMusic, Options::kPrefMusic); }

// 1 becomes 0, anything else 1, stored at once; the click after it is heard only with sounds on.
void Title::ToggleOption(int Options::*option, const char* key) {
  Master* m = M();
  if (!m) return;
  // A reference to the field inside Master, so the assignment below changes the live option and
  // not a copy. The member pointer lets both switches share this code.
  int& value = m->options.*option;
  value = value == 1 ? 0 : 1;
  GetWorld().settings.SetInt(key, value);
  m->sound.PlaySound(sndButton);
}

void Title::ButtonInfoNext() {
  // Past this line there is at least one page, which the fallback to index 0 below relies on.
  if (allInfos.empty()) return;
  const auto count = static_cast<int>(allInfos.size());
  if (infoIndex >= 0 && infoIndex < count) Show(allInfos[static_cast<std::size_t>(infoIndex)], false);
  // With three pages the index goes 0, 1, 2, 0. An index out of range hides nothing above and
  // restarts at 0.
  infoIndex = infoIndex >= 0 && infoIndex < count - 1 ? infoIndex + 1 : 0;
  Show(allInfos[static_cast<std::size_t>(infoIndex)], true);
  if (Master* m = M()) m->sound.PlaySound(sndInfopage);
}

void Title::ButtonSendCode() {
  const std::string code = M() ? M()->title.secretKey : std::string();
  // A device without a share hook counts as Failed, so the status line asks the player to write
  // the code down.
  const tr::ShareOutcome outcome =
      GetWorld().device.share ? GetWorld().device.share(kShareTitle, kShareSubject, code) : tr::ShareOutcome::Failed;
  if (textShareStatus) textShareStatus->text = ShareStatus(outcome);
  Show(shareNote, false);
}

const char* Title::ShareStatus(tr::ShareOutcome outcome) {
  switch (outcome) {
    case tr::ShareOutcome::Sheet:
      return "SHARE SHEET OPENED";
    case tr::ShareOutcome::Copied:
      return "COPIED - NO MAIL APP OPENED";
    case tr::ShareOutcome::MailOpened:
      return "MAIL OPENED";
    case tr::ShareOutcome::CopiedAndMailOpened:
      return "COPIED AND MAIL OPENED";
    case tr::ShareOutcome::Failed:
      // Failed leaves the switch for the closing line, which also serves a value outside the enum.
      // With no default case, a compiler can warn when a new outcome is not handled.
      break;
  }
  return "COULD NOT COPY IT OR OPEN A MAIL:\nPLEASE WRITE THE CODE DOWN";
}

// ------------------------------------------------------------------ the leaderboard page

void Title::LoadHighscores() {
  Master* m = M();
  // An old version sends no request for the lists: the update prompt takes the place of the
  // spinner and both lists.
  if (m && m->title.oldVersion) {
    Show(loadingIcon, false);
    Show(scoresAlltime, false);
    Show(scoresWeekly, false);
    Show(textUpdatePrompt, true);
    return;
  }
  if (LeaderboardView::current) {
    LeaderboardView::current->GetTopTen([self = RefTo(this)](const auto& reply) {
      if (self) self->HighscoresReceived(reply);
    });
  } else {
    HighscoresReceived(std::nullopt);
  }
}

std::optional<std::vector<Title::Entry>> Title::ReadList(const nlohmann::json& list) {
  if (!list.is_array()) return std::nullopt;
  std::vector<Entry> out;
  out.reserve(std::min<std::size_t>(list.size(), kRowsPerList));
  for (const auto& e : list) {
    // One entry that is not an object rejects the whole list, even beyond the rows that are kept.
    // Of 120 entries the first 100 are kept, but a bad 110th still gives no list.
    if (!e.is_object()) return std::nullopt;
    if (out.size() < kRowsPerList) out.push_back({AsText(e, "name"), AsText(e, "score")});
  }
  return out;
}

// For rank 3, "ACE" and "900" the player sees "3. ACE 900", with the rank and score in their own
// colours; without an entry, just "3.". The rank's colour is still open after the first statement,
// and each return closes it.
std::string Title::RowText(int rank, tr::Color rankColour, const Entry* entry, tr::Color scoreColour) {
  std::string t = "<color=#" + tr::ColorToHex(rankColour) + ">" + std::to_string(rank);
  if (!entry) return t + ".</color>";
  return t + ".</color> " + entry->name + " <color=#" + tr::ColorToHex(scoreColour) + ">" + entry->score + "</color>";
}

void Title::ListFailed() {
  Show(loadingIcon, false);
  if (textScoresStatus) {
    textScoresStatus->text = kNoLists;
    textScoresStatus->Obj().SetActive(true);
  }
}

void Title::HighscoresReceived(const std::optional<LambdaResponse>& reply) {
  if (!reply) return ListFailed();
  const auto alltime = ReadList(reply->message);
  const auto weekly = ReadList(reply->message2);
  // Both lists must be readable before a row is made, so a bad weekly list cannot leave the
  // all-time one filled by itself.
  if (!alltime || !weekly) return ListFailed();
  Master* m = M();
  const tr::Color scoreColour = m ? m->scoreColorDefault : tr::Color{};
  tr::World& w = GetWorld();
  const tr::Vec3 at = scoreRefPos ? tr::Vec3{scoreRefPos->Position().x, scoreRefPos->Position().y, 0} : tr::Vec3{};
  auto addRow = [&](const tr::Ref<tr::SceneObject>& parent, const std::vector<Entry>& list, int rank, tr::Color colour) {
    if (!prefabHighscore) return;
    tr::SceneObject* row = w.Instantiate(prefabHighscore, at);
    if (!row) return;
    if (parent) {
      // The world position is read before the parent changes and set again after, so the row stays
      // at the reference point under its new parent.
      const tr::Vec3 world = row->Position();
      row->SetParent(parent.get());
      row->SetPosition(world);
    }
    // Rank n reads element n - 1. With three entries, rank 4 gets a null entry and shows its rank
    // alone, so a short list still fills its rows.
    if (auto* txt = row->GetComponent<tr::UiText>())
      txt->text = RowText(rank, colour,
                          static_cast<std::size_t>(rank) <= list.size() ? &list[static_cast<std::size_t>(rank - 1)] : nullptr,
                          scoreColour);
    if (auto* ht = row->GetComponent<HighscoreText>()) ht->refPos = scoreRefPos;
  };
  // Rows are made in rank order because ScoreList places its children by their index.
  for (int n = 1; n <= kRowsPerList; ++n) {
    // The colours repeat when there are fewer than rows: with three, rank 4 takes (4 - 1) % 3 = 0,
    // the first. The empty case is split off because a remainder by zero is undefined.
    const tr::Color colour =
        highscoreColours.empty() ? tr::Color{} : highscoreColours[static_cast<std::size_t>(n - 1) % highscoreColours.size()];
    addRow(scoresAlltime, *alltime, n, colour);
    addRow(scoresWeekly, *weekly, n, colour);
  }
  Show(loadingIcon, false);
  for (const auto& c : scoresControls) Show(c, true);
}

void Title::ButtonSwitchScores(int to) {
  // 1 chooses the all-time list and 0 the weekly one; another number is dropped before the click
  // sounds.
  if (to != 0 && to != 1) return;
  if (Master* m = M()) m->sound.PlaySound(sndButton);
  auto look = [](const tr::Ref<tr::UiButton>& b, const tr::SpriteRef& s) {
    if (!b) return;
    if (auto* img = b->Obj().GetComponent<tr::UiImage>()) img->sprite = s;
  };
  look(buttonAlltime, to == 1 ? buttonBlue : buttonRed);
  look(buttonWeekly, to == 1 ? buttonRed : buttonBlue);
  auto mark = [](const tr::Ref<tr::UiButton>& b, bool chosen) {
    if (!b) return;
    if (tr::SceneObject* m = b->Obj().FindChild(kTabChosenMark)) m->SetActive(chosen);
  };
  mark(buttonAlltime, to == 1);
  mark(buttonWeekly, to == 0);
  Show(scoresAlltimeParent, to == 1);
  Show(scoresWeeklyParent, to == 0);
}
