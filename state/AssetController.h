#pragma once
// The game-state object kept across scenes: every persistent player value as a property, read
// from and written to the store (Engine().prefs) on each access, never cached; the currencies;
// the remembered answer lists of the round; the loaded content.
//
// One instance at a time, owned by the application and reached through Instance(). A second
// object created while one is live does not replace it: it reports IsDuplicate() and its owner
// destroys it without using it.
#include "engine/Owner.h"
#include "frame/Clock.h"
#include "frame/EventArgs.h"
#include "frame/LanguageType.h"
#include "frame/SingleInstance.h"
#include "frame/StoreKeys.h"
#include "quiz/LevelAsset.h"
#include "quiz/QuizProgress.h"
#include "services/RewardVideoType.h"
#include "state/AssetType.h"
#include "state/GameDefaultAsset.h"
#include "state/RaceOfStars.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class SessionTally;
class WordSuggester;

class AssetController : public Owned, public SingleInstance<AssetController>, public QuizProgress {
 public:
  AssetController();
  ~AssetController() override;
  AssetController(const AssetController&) = delete;
  AssetController& operator=(const AssetController&) = delete;

  // The live instance, or null when none exists.
  // True when another instance was live when this one was created: destroy this one unused.

  // --- life (called by the owner)
  // Right after creation: shows loading and starts the content load. False (nothing done) for a
  // duplicate.
  bool Awake();
  // When the first scene starts: Initialize, the manifest load and version check, the word lists.
  void Start();
  // Registers the dynamic analytics properties (reading this object while it lives).
  void Initialize();
  // At application shutdown: reports the player's balances as user properties, once the
  // constants are loaded.
  void OnDisable();
  // Bus handler for EventKey::ON_APP_FOCUS ([0] bool: has focus); other keys are ignored.
  // Regaining focus after leaving the home module offers the return interstitial ("BackGame").
  void HandleEvent(int key, const EventArgs* args);
  // Set while the loading popup is up: regaining focus then only clears the in-ad flag.
  bool IsShoeLoadingPopup = false;

  // --- language and keys
  // The current content language (English while no localization is running).
  LanguageType CurrentLanguageType() const override;
  // The Language-form key prefix: "" for English, else the LanguageType name.
  std::string LanguageTypeKeyLogo() const;
  // The Language-form key for `key` under the current language.
  std::string GetKeyWithCountryType(std::string_view key) const;
  // The key actually used for a table key under the current language.
  std::string KeyOf(const StoreKey& key) const { return ScopedKey(key, CurrentLanguageType()); }
  // The current language's picture for a slot: ImageType when it lies in 1..20, GameLogo
  // otherwise; nothing when the language has no picture there.
  std::optional<std::string> GetLanguageSpriteForType(int ImageType) const;

  // --- clock
  DateTime Today() const { return Clock::Today(); }
  DateTime Now() const { return Clock::Now(); }

  // --- progress (per language; setters return false when the store refused the write)
  // Current level number, 1-based.
  int GameGradeNumber() const;
  bool SetGameGradeNumber(int value);
  // Number of levels in the loaded package (0 when none is loaded).
  int GameMaxGradeNumber() const;
  // The level to play now: the first with GradeNumber == GameGradeNumber, or null when the grade
  // is beyond the package or absent from it. Shares ownership of the package it comes from.
  std::shared_ptr<const CommonLevelInfo> GetCurrentLevelInfo() const override;
  int TotalPassNum() const;
  bool SetTotalPassNum(int value);
  int TotalStar() const;
  bool SetTotalStar(int value);

  // --- balances (per language). Every successful write emits EnumEvent::Prop.
  int MoneyCoin() const;
  bool SetMoneyCoin(int value);
  int GemCoin() const;
  bool SetGemCoin(int value);

  // --- round state (per language)
  int Round() const override;
  bool SetRound(int value);
  int ErrorNum() const;
  bool SetErrorNum(int value);
  int CorrectNum() const;
  bool SetCorrectNum(int value);
  int RoundFirst() const;
  bool SetRoundFirst(int value);
  int RoundSecond() const;
  bool SetRoundSecond(int value);
  int RoundThird() const;
  bool SetRoundThird(int value);

  // --- remembered lists of the round and the level
  // "cl_cur_score": positions of the answers that scored, "3,0".
  std::string GetCurrentScores() const;
  bool SetCurrentScores(int position) override;
  bool ResetCurrentScores();
  // True if the position is in the list; a stored part that is not a number is skipped.
  bool CheckCurrentScore(int position) const override;
  // "cl_cur_answer": spellings found in the round.
  std::string GetCurrentAnswer() const;
  bool SetCurrentAnswer(const std::string& spelling);
  // SetCurrentAnswer for each spelling in order, as one store write.
  bool SetCurrentAnswers(const std::vector<std::string>& spellings) override;
  bool ResetCurrentAnswer();
  // True if `word` (already upper-cased) equals the upper-cased form of a found spelling.
  bool CheckIsAnswer(const std::string& word) const;
  // "GameRecordCurrentAnswer": every spelling matched in the level, each after a ",".
  std::string GameRecordCurrentAnswer() const;
  bool SetGameRecordCurrentAnswer(const std::string& value);
  // Appends ",spelling" unless an upper-cased part already equals it.
  bool SetRecordAnswer(const std::string& spelling);
  // SetRecordAnswer for each spelling in order, as one store write (none when nothing is new).
  bool SetRecordAnswers(const std::vector<std::string>& spellings) override;
  // The record split at ","; the first part of a non-empty record is "".
  std::vector<std::string> GetRecordAnswer() const;

  // --- player (per language)
  int GameSettlementCount() const;
  bool SetGameSettlementCount(int value);  // flushed
  // True exactly the first time it is asked for `grade` in this language; marks the level.
  bool ThisGradeIsShowRate(int grade);
  // The stored name; on first use the localized "PlyerName" ("???" without one), stored once a
  // text table is in place.
  std::string PlayerName();
  bool SetPlayerName(const std::string& name);
  int PlayerPhoto() const;
  bool SetPlayerPhoto(int index);
  // False if already shown or GameGradeNumber < 2; otherwise marks it and returns true.
  bool IsShowPlayerNamePopup();

  // --- race of stars (per language; AssetControllerRace.cpp)
  // False once the invitation was offered in this language or below level 5; otherwise
  // OpenGameRaceEvent.
  bool IsShowOpenRacePopup();
  // Puts a new race on offer: false at level 4 or below; marks the invitation offered; false
  // while the last race's day runs or a race is already on offer; else on offer, not running.
  bool OpenGameRaceEvent();
  // A race is on offer and not yet started.
  bool GetIsShowRaceIcon() const;
  // Draws four new robots with the engine's random generator and stores them.
  void RefreshRobotsInfo();
  // Starts the offered race now: target TotalStar + 5000, start count TotalStar.
  void SetGameRaceStartEvent();
  // False (remaining 0) when no race runs. A race whose day is over stops running here and
  // reports true with remaining 0; otherwise true with the whole seconds left.
  bool GetIsPlayingRace(int& remainingSeconds);
  // Seconds left of the running race without ending it (0 when none runs or its day is over).
  int RaceRemainingSeconds() const;
  int GetRaceStartStarCount() const;   // default: the current TotalStar
  int GetRaceTargetStarCount() const;  // default: 5000
  // The five participants in ranking order (robots brought up to now and stored back);
  // playerIndex is the player's place in it, 0-based.
  std::vector<RobotInfo> GetRacePlayersInfo(int& playerIndex);
  // The robots as stored, in drawing order.
  std::vector<RobotInfo> StoredRobots() const;
  // Ends the running race.
  void GameRaceOverEvent();
  // When the last race started; nothing when none did.
  std::optional<DateTime> RaceStartTime() const;

  // --- application-wide
  int GameIsPlayVideo() const;
  bool SetGameIsPlayVideo(int value);
  // True when the gift was not taken today. Setting true stores Today; false does nothing.
  bool ShowDailyGiftPanel() const;
  bool SetShowDailyGiftPanel(bool taken);
  int LoginRewardDayCount() const;
  bool SetLoginRewardDayCount(int value);
  // Reads true once stored as 1. Setting true stores 1 (flushed); false does nothing.
  bool IsReceiveFacebookRewardCoin() const;
  bool SetIsReceiveFacebookRewardCoin(bool value);
  int GuideRateGame() const;
  bool SetGuideRateGame(int value);  // flushed
  int GameCurrentIsRated() const;
  bool SetGameCurrentIsRated(int value);  // flushed
  // The home screen invites to the social login at most once.
  bool FacebookLoginAsked() const;
  bool SetFacebookLoginAsked(bool value);  // flushed
  int FirstJoin() const;
  bool SetFirstJoin(int value);
  // The first day the game was opened, or nullopt for "never".
  std::optional<DateTime> FirstDay() const;
  bool SetFirstDay(DateTime day);  // flushed
  // False on the first day (stores it on the very first call); true on any later day.
  bool IsOldPlayer();
  // The saved progress could not be read fully at some start (the store was damaged; what could
  // be read was kept). True until AcknowledgeStoreDamaged: the home screen shows the notice once,
  // then acknowledges it. NoteStoreDamaged raises it; start-up calls it when the store was
  // recovered.
  bool IsStoreDamagedNoticePending() const;
  void AcknowledgeStoreDamaged();
  static void NoteStoreDamaged();

  // --- economy constants
  // The loaded constants; loads "GameDefaultAsset" on first use and keeps built-in defaults when
  // that fails. Never null.
  std::shared_ptr<const GameDefaultAsset> GetGameDefaultAsset();
  // The video prices of the loaded constants, 0 while none are loaded.
  int VideoGetCoin() const;
  int VideoGetGem() const;

  // --- currencies
  // Adds to a balance (coins, gems) and reports it; other ids only reach the session tally.
  void AddPropCountEvent(AssetType type, int count, const std::string& reason);
  void AddPropCountEvent(int type, int count, const std::string& reason);
  // Spends from a balance; false (nothing changed or reported) when the balance is too small
  // or the id is not a currency.
  bool MinusPropCountEvent(AssetType type, int count, const std::string& reason);
  bool MinusPropCountEvent(int type, int count, const std::string& reason);
  // "Home" while the home screen exists, else "Game" while a play session exists, else "Quiz".
  std::string SceneName() const;

  // --- screens the state reports to (set by those screens)
  // The play session's tallies; null when no session exists. A SessionTally clears it itself.
  void SetPlaySession(SessionTally* session) { m_session = session; }
  SessionTally* PlaySession() const { return m_session; }
  // Set by the home screen while it exists.
  void SetHomeScreenExists(bool exists) { m_homeScreen = exists; }
  bool HomeScreenExists() const { return m_homeScreen; }

  // --- analytics
  // Properties attached to every analytics event; reads stored values only.
  nlohmann::json GetDynamicSuperProperties() const;

  // --- Ads entry points (AssetControllerAds.cpp)
  // Shows a rewarded video of this kind at its placement; true when one is shown. overEvent runs
  // when the reward is granted, failEvent when the video closes without it or fails to display,
  // each followed by "ad_video_view". False (with "ad_video_view" false, no handler) when none is
  // ready: the caller shows its own notice.
  bool ShowRewardVideoAds(RewardVideoType videoKind, std::function<void()> overEvent, std::function<void()> failEvent);
  // False below grade 4 or while GameIsPlayVideo is 1; otherwise sets it to 1 and asks for an
  // interstitial at placement adID. The flag stays 1 after a false: callers clear it.
  bool ShowInterstitialAds(std::function<void()> adCloseEvent, std::function<void()> adFailedEvent,
                           const std::string& adID);
  bool ShowOhterInterstitialAds(std::function<void()> adCloseEvent, std::function<void()> adFailedEvent,
                                const std::string& adID);
  // "gameshowinterstitialadscount": interstitials shown through the two calls above.
  int GameShowInterstitialAdsCount() const;
  bool ShowBannerAds();
  void HideBannerAds();

  // --- word lists and suggestions (implemented with the suggestion code, AssetControllerWords.cpp)
  // (Re)loads the word lists of the current language.
  void LoadAllWords();
  // The suggested word for the typed text, or "".
  std::string GetTheTipsWordEvent(const std::string& input);
  // The word with accents folded by the current language's table.
  std::string ChangeWord(const std::string& word);

  // --- content loading (implemented by the content loading code)
  void NativeCheckVersion();
  void StartLoadAssetBundleMainfest();
  void LoadStageAssetDone();

  // --- content in use (filled by the content loading code)
  std::shared_ptr<const GameDefaultAsset> CurrentGameDefaultAsset;
  std::shared_ptr<const GameLevelAsset> CurrentGameLevelAsset;
  bool AssetIsLoaded = false;
  bool GameIsShowLoading = true;
  std::string m_remoteVersion;
  std::vector<std::string> m_remoteResourceItemList;

  // --- the reward a free-coin (1) or free-gem (2) video offer has earned, for the thank-you
  // popup to pay; 0 when nothing is owed. Lives only as long as the run.
  int EnterShopType = 0;

  // --- set at creation
  std::vector<AssetType> ChooseNewProps;
  // Avatar sprite names, index = PlayerPhoto / RobotInfo::PhotoIndex; filled at creation from
  // PlayerAvatars (state/PlayerAvatars.h).
  std::vector<std::string> PlayerSprites;

 private:
  int ReadInt(const StoreKey& key, int def) const;
  bool WriteInt(const StoreKey& key, int value, bool flush = false);
  std::string ReadText(const StoreKey& key) const;
  bool WriteText(const StoreKey& key, const std::string& value, bool flush = false);
  // A stored date; "never" when empty, and (with an error line) when it cannot be parsed.
  std::optional<DateTime> ReadDate(const StoreKey& key) const;
  bool WriteBalance(const StoreKey& key, int value);
  void ReportChange(std::string_view event, std::string_view reason, int amount, int before, int after) const;

  SessionTally* m_session = nullptr;
  bool m_homeScreen = false;
  std::shared_ptr<WordSuggester> m_words;  // created by LoadAllWords
};

}  // namespace wp
