#pragma once
// The title scene's behaviour: the loading screen of the first visit with the service's version
// and winner check, then the menus (start, a minigame, the leaderboard, options, info pages, the
// idle credits roll and, for a contest winner, the secret code page), and the leaderboard's two
// top lists.
//
// What lasts between title visits lives in Master (loadingScreenDone, oldVersion, secretWinner,
// secretKey, the options and the personal best). The winner is asked once per app launch and the
// top lists once per title visit, through LeaderboardView::current; a request that gets no reply
// leads to the plain menus, and the leaderboard page then says the lists could not be loaded.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/LeaderboardView.h"
#include "game/Master.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/ColorUtil.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "platform/World.h"

class Title : public tr::Behaviour {
 public:
  // The menu pages by name; `menuShown` traces a page by its number in this order.
  enum class Page { kMain, kLeaderboard, kOptions, kHowTo, kSecret };
  // The child of the chosen tab button that marks it besides its colour.
  static constexpr const char* kTabChosenMark = "Chosen";
  static constexpr int kPageCount = 5;
  static constexpr int kRowsPerList = 100;
  static constexpr const char* kOldVersion = "oldversion";
  static constexpr const char* kShareTitle = "SEND THE CODE WITH AN EMAIL APP OF CHOICE";
  static constexpr const char* kShareSubject = "HERE IS THE SECRET CODE!";
  static constexpr const char* kNoLists = "OFFLINE: THE LISTS COULD NOT BE LOADED.\nCHECK THE CONNECTION AND COME BACK LATER.";

  // Fields in declaration order; all but highscoresLoaded are set by the scene.
  tr::Ref<tr::SceneObject> canvasLoading;
  tr::Ref<tr::SceneObject> canvasNormal;
  tr::Ref<tr::UiImage> runningTamu;
  tr::Ref<tr::UiText> loadingString;
  tr::Ref<tr::UiText> oldversionString;
  tr::Ref<tr::UiText> textPersonalBest;
  std::array<tr::Ref<tr::SceneObject>, kPageCount> allMenus;  // scene: by Page, through Menu()
  tr::Ref<tr::UiRect> credits;
  tr::Ref<tr::UiImage> logo;
  tr::Ref<tr::SceneObject> buttonSecret;
  tr::Ref<tr::SceneObject> textDevBuild;
  tr::Ref<tr::UiText> secretText;
  tr::Ref<tr::UiText> textShareStatus;   // what SEND CODE managed, empty until pressed
  tr::Ref<tr::SceneObject> shareNote;    // what SEND CODE will do; its status line takes its place
  tr::Ref<tr::SceneObject> loadingIcon;  // the spinner's object
  tr::Ref<tr::SceneObject> textUpdatePrompt;
  tr::TemplateRef prefabHighscore;
  tr::Ref<tr::SceneObject> scoreRefPos;
  tr::Ref<tr::SceneObject> scoresAlltime, scoresWeekly;
  tr::Ref<tr::SceneObject> scoresAlltimeParent, scoresWeeklyParent;
  tr::Ref<tr::UiButton> buttonAlltime, buttonWeekly;
  tr::SpriteRef buttonBlue, buttonRed;  // the selected and the unselected tab
  std::vector<tr::Color> highscoreColours;
  tr::Ref<tr::UiImage> optionsTickSounds, optionsTickMusic;
  std::vector<tr::SpriteRef> optionsIcons;  // [0] off, [1] on
  tr::Ref<tr::UiButton> optionsButtonReset;
  tr::Ref<tr::SceneObject> resetConfirm;  // the dialog that asks before the personal best goes
  tr::Ref<tr::UiText> textVersion;
  std::vector<tr::Ref<tr::SceneObject>> allInfos;
  int infoIndex = 0;
  tr::SoundClip sndButton;
  tr::SoundClip sndReset;
  tr::SoundClip sndInfopage;
  bool highscoresLoaded = false;
  // The leaderboard page's line for lists that could not be loaded (hidden until then).
  tr::Ref<tr::UiText> textScoresStatus;
  // The tabs and the scroll buttons: shown only once there are lists to switch and scroll.
  std::vector<tr::Ref<tr::SceneObject>> scoresControls;

  void OnStart() override;
  void OnFrame() override;

  [[nodiscard]] tr::Ref<tr::SceneObject>& Menu(Page p) { return allMenus[static_cast<std::size_t>(p)]; }
  // Shows that page alone (the first visit to the leaderboard asks for its lists).
  void ShowPage(Page which);
  void ButtonGo();
  void ButtonMinigames();
  void ButtonResetData();    // the dialog's yes: forgets the personal best
  void ButtonAskReset();     // RESET DATA: asks first
  void ButtonCancelReset();  // the dialog's no
  void ButtonOptionsSounds();
  void ButtonOptionsMusic();
  void ButtonInfoNext();
  void ButtonSendCode();
  void ButtonSwitchScores(int to);
  void LoadHighscores();
  void WinnerInfoReceived(const std::optional<LambdaResponse>& reply);
  void HighscoresReceived(const std::optional<LambdaResponse>& reply);

  tr::Sequence LoadingScreen();
  tr::Sequence WaitForClick();
  tr::Sequence Credits();

  // An entry of a top list, both parts as text.
  struct Entry {
    std::string name, score;
  };
  // The list in a reply payload, or none when it is not an array of objects. A name or score that
  // is a string is taken as it is (a '<' in it shown as '('), a number by its digits, anything else
  // (missing) as empty.
  [[nodiscard]] static std::optional<std::vector<Entry>> ReadList(const nlohmann::json& list);
  // The text of the row of rank n (from 1): with an entry, its name and score; without, the rank alone.
  [[nodiscard]] static std::string RowText(int rank, tr::Color rankColour, const Entry* entry, tr::Color scoreColour);
  // The number of the menu page shown (-1: none), for traces.
  [[nodiscard]] int MenuShown() const;
  // The line SEND CODE leaves on the secret code page.
  [[nodiscard]] static const char* ShareStatus(tr::ShareOutcome outcome);
  // The store page the update request opens (a build setting).
  [[nodiscard]] static const char* StorePage();

  TR_REFLECT(Title,
             TR_FIELDS(canvasLoading, canvasNormal, runningTamu, loadingString, oldversionString, textPersonalBest,
                       (allMenus, std::vector<tr::Ref<tr::SceneObject>>(allMenus.begin(), allMenus.end())), credits, logo,
                       buttonSecret, textDevBuild, secretText, textShareStatus, shareNote, loadingIcon, textUpdatePrompt,
                       prefabHighscore, scoreRefPos, scoresAlltime, scoresWeekly, scoresAlltimeParent, scoresWeeklyParent,
                       buttonAlltime, buttonWeekly, buttonBlue, buttonRed,
                       (highscoreColours, tr::Joined(highscoreColours, ",", tr::ColorToHex)), optionsTickSounds, optionsTickMusic,
                       optionsIcons, optionsButtonReset, resetConfirm, textVersion, allInfos, (infoIndex, infoIndex, 0, 63),
                       sndButton, sndReset, sndInfopage, highscoresLoaded, textScoresStatus, scoresControls,
                       (menuShown, std::to_string(MenuShown()))),
             TR_OPS(ButtonGo, ButtonMinigames, ButtonResetData, ButtonAskReset, ButtonCancelReset, ButtonOptionsSounds,
                    ButtonOptionsMusic, ButtonInfoNext, ButtonSendCode, LoadHighscores, (ShowMainPage, ShowPage(Page::kMain)),
                    (ShowLeaderboardPage, ShowPage(Page::kLeaderboard)), (ShowOptionsPage, ShowPage(Page::kOptions)),
                    (ShowHowToPage, ShowPage(Page::kHowTo)), (ShowSecretPage, ShowPage(Page::kSecret)),
                    (ButtonSwitchScores0, ButtonSwitchScores(0)), (ButtonSwitchScores1, ButtonSwitchScores(1))));

 private:
  void ShowMenus();
  void Show(const tr::Ref<tr::SceneObject>& o, bool on);
  void ListFailed();
  void ToggleOption(int Options::*option, const char* key);
};
