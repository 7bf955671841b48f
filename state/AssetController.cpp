/*
 * Keeps the player's persistent state: progress, round counters, answer lists, balances and
 * one-time flags. Getters read the preference store on each call and setters write straight to it,
 * so there is no cached copy to keep in step. Balance writes also emit Prop so that displays
 * refresh, and gains and costs are passed to the session tally and reported. Only one instance is
 * active: a duplicate is turned away in the constructor and skips Awake, Start and the
 * unsubscribe. Level and default assets are held as shared pointers.
 */
#include "state/AssetController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "frame/EventListener.h"
#include "locale/LocalizationController.h"
#include "quiz/TextCase.h"
#include "state/PlayerAvatars.h"
#include "state/SessionTally.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace wp {
namespace {

constexpr std::string_view kTag = "AssetController";

// Splits at every ','; an empty text gives no parts.
std::vector<std::string_view> SplitList(std::string_view text) {
  // The parts are views into the given text, so callers keep that string in a local while they use
  // them. "A,,B" gives "A", an empty part and "B".
  std::vector<std::string_view> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

// "{0}" for the first entry, "{0},{1}" (old text, new entry) after that.
std::string AppendEntry(const std::string& old, std::string_view entry) {
  if (old.empty()) return std::string(entry);
  std::string out;
  // Reserves the old text, one comma and the new entry, so the string is built in a single
  // allocation.
  out.reserve(old.size() + 1 + entry.size());
  out += old;
  out += ',';
  out += entry;
  return out;
}

// The text upper-cased for a comparison. Plain ASCII with no lower-case letter is its own upper
// case in every language, which is what the record holds, so ICU is skipped for it.
std::string UpperForCompare(std::string_view text, LanguageType language) {
  // The cast matters where char is signed: bytes of accented letters would otherwise be negative
  // and pass for plain ASCII.
  const bool alreadyUpper = std::none_of(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80 || (c >= 'a' && c <= 'z'); });
  return alreadyUpper ? std::string(text) : ToUpper(std::string(text), language);
}

int ClampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

// --- lifetime

AssetController::AssetController() {
  // A second instance stops here with nothing registered, and the lifetime methods then check
  // IsDuplicate.
  if (!ClaimInstance(this, kTag)) return;
  RegisterQuizProgress();
  GameIsShowLoading = true;
  PlayerSprites = PlayerAvatarSprites();
}

AssetController::~AssetController() {
  if (!IsDuplicate()) EventListener::Instance().Off(EventKey::ON_APP_FOCUS, {this, &AssetController::HandleEvent});
}

bool AssetController::Awake() {
  if (IsDuplicate()) return false;
  GameIsShowLoading = true;
  NativeCheckVersion();
  return true;
}

void AssetController::Start() {
  if (IsDuplicate()) return;
  EventListener& bus = EventListener::Instance();
  bus.Off(EventKey::ON_APP_FOCUS, {this, &AssetController::HandleEvent});  // never subscribed twice
  bus.On(EventKey::ON_APP_FOCUS, {this, &AssetController::HandleEvent});
  Initialize();
  // Cleared before loading starts, so nothing the load sets is overwritten afterwards.
  AssetIsLoaded = false;
  StartLoadAssetBundleMainfest();
  LoadAllWords();
}

void AssetController::HandleEvent(int key, const EventArgs* args) {
  if (key != static_cast<int>(EventKey::ON_APP_FOCUS)) return;
  // The first argument tells whether focus was gained. With FirstJoin at 0 the first change only
  // sets it to 1; the next gain of focus tries the ad.
  if (ArgBool(args, 0) && FirstJoin() == 1) {
    // No ad is tried while the loading popup is up; only the video flag is cleared.
    if (IsShoeLoadingPopup) {
      SetGameIsPlayVideo(0);
    } else {
      const OwnerRef self = Ref();
      auto clear = [self] {
        // The callback may come after this controller has gone, so it checks that an instance
        // exists and that its own owner is still alive.
        if (AssetController* assets = AssetController::Instance(); assets && self.Alive())
          assets->SetGameIsPlayVideo(0);
      };
      // When no ad is shown the flag is cleared directly instead of by a callback.
      if (!ShowOhterInterstitialAds(clear, clear, "BackGame")) SetGameIsPlayVideo(0);
    }
  }
  // The home module clears FirstJoin when it shows; any focus change after that sets it again
  // (what the home screen's SetFistJoin does).
  if (FirstJoin() != 1) SetFirstJoin(1);
}

// --- store access

int AssetController::ReadInt(const StoreKey& key, int def) const {
  const Prefs* prefs = Engine().prefs;
  // Without an open store every integer reads as its default, so callers cannot tell that apart
  // from a value never written.
  return prefs ? prefs->GetInt(KeyOf(key), def) : def;
}

bool AssetController::WriteInt(const StoreKey& key, int value, bool flush) {
  Prefs* prefs = Engine().prefs;
  if (!prefs) {
    log::Error(kTag, "No store is open; \"{}\" was not written.", key.literal);
    return false;
  }
  if (!prefs->SetInt(KeyOf(key), value)) return false;
  // With flush, false can also mean that the value was set but saving failed. Without flush,
  // saving is left for later.
  return !flush || prefs->Save();
}

std::string AssetController::ReadText(const StoreKey& key) const {
  const Prefs* prefs = Engine().prefs;
  return prefs ? prefs->GetString(KeyOf(key)) : std::string();
}

bool AssetController::WriteText(const StoreKey& key, const std::string& value, bool flush) {
  Prefs* prefs = Engine().prefs;
  if (!prefs) {
    log::Error(kTag, "No store is open; \"{}\" was not written.", key.literal);
    return false;
  }
  if (!prefs->SetString(KeyOf(key), value)) return false;
  return !flush || prefs->Save();
}

std::optional<DateTime> AssetController::ReadDate(const StoreKey& key) const {
  const std::string text = ReadText(key);
  // A missing date is normal and is not logged, unlike a damaged one.
  if (text.empty()) return std::nullopt;
  std::optional<DateTime> date = Clock::Parse(text);
  if (!date) {
    // Only Clock::ToText texts are ever written, so this is damaged data: read it as "never".
    log::Error(kTag, "Stored date \"{}\" under \"{}\" cannot be parsed; reading it as never.", text, KeyOf(key));
  }
  return date;
}

// --- language and keys

LanguageType AssetController::CurrentLanguageType() const {
  const LocalizationController* localization = LocalizationController::Instance();
  return localization ? localization->GetLanguageType() : LanguageType::English;
}

std::string AssetController::LanguageTypeKeyLogo() const {
  const LanguageType language = CurrentLanguageType();
  // English has no suffix; the other languages use their type name.
  return language == LanguageType::English ? std::string() : std::string(LanguageTypeName(language));
}

std::string AssetController::GetKeyWithCountryType(std::string_view key) const {
  return ScopedKey(StoreKey{key, KeyForm::Language}, CurrentLanguageType());
}

std::optional<std::string> AssetController::GetLanguageSpriteForType(int ImageType) const {
  // Needs a live LocalizationController, unlike CurrentLanguageType, which falls back to English.
  return LocalizationController::Instance()->GetSpriteByIdx(static_cast<int>(LanguageSpriteSlot(ImageType)));
}

// --- progress

int AssetController::GameGradeNumber() const { return ReadInt(StoreKeys::GameGradeNumber, 1); }
bool AssetController::SetGameGradeNumber(int value) { return WriteInt(StoreKeys::GameGradeNumber, value); }

int AssetController::GameMaxGradeNumber() const {
  // The local shared pointer keeps this list alive even if CurrentGameLevelAsset is replaced
  // meanwhile.
  std::shared_ptr<const GameLevelAsset> levels = CurrentGameLevelAsset;
  return levels ? static_cast<int>(levels->CommonLevels.size()) : 0;
}

std::shared_ptr<const CommonLevelInfo> AssetController::GetCurrentLevelInfo() const {
  std::shared_ptr<const GameLevelAsset> levels = CurrentGameLevelAsset;
  if (!levels) return nullptr;
  const int grade = GameGradeNumber();
  // With 200 levels loaded, grade 201 gives null, which RoundPanel takes as nothing left to play.
  // No loaded list gives null too.
  if (grade > static_cast<int>(levels->CommonLevels.size())) return nullptr;
  for (const CommonLevelInfo& level : levels->CommonLevels) {
    // Points at the one level but shares ownership of the whole asset, so the result stays valid
    // for as long as the caller holds it. Levels are matched by number, so their order in the list
    // does not matter.
    if (level.GradeNumber == grade) return std::shared_ptr<const CommonLevelInfo>(levels, &level);
  }
  return nullptr;
}

int AssetController::TotalPassNum() const { return ReadInt(StoreKeys::TotalPassNum, 0); }
bool AssetController::SetTotalPassNum(int value) { return WriteInt(StoreKeys::TotalPassNum, value); }
int AssetController::TotalStar() const { return ReadInt(StoreKeys::TotalStar, 0); }
bool AssetController::SetTotalStar(int value) { return WriteInt(StoreKeys::TotalStar, value); }

// --- balances

bool AssetController::WriteBalance(const StoreKey& key, int value) {
  if (!WriteInt(key, value)) return false;
  // Sent only after a successful write, because listeners such as SessionHeader read the new value
  // back from the store.
  EventListener::Instance().Emit(EnumEvent::Prop);
  return true;
}

// 1500 coins, and 500 gems below, are what a player has until the first write; they are defaults
// on reading and are not stored.
int AssetController::MoneyCoin() const { return ReadInt(StoreKeys::MoneyCoin, 1500); }
bool AssetController::SetMoneyCoin(int value) { return WriteBalance(StoreKeys::MoneyCoin, value); }
int AssetController::GemCoin() const { return ReadInt(StoreKeys::GemCoin, 500); }
bool AssetController::SetGemCoin(int value) { return WriteBalance(StoreKeys::GemCoin, value); }

// --- round state

int AssetController::Round() const { return ReadInt(StoreKeys::Round, 0); }
bool AssetController::SetRound(int value) { return WriteInt(StoreKeys::Round, value); }
int AssetController::ErrorNum() const { return ReadInt(StoreKeys::ErrorNum, 0); }
bool AssetController::SetErrorNum(int value) { return WriteInt(StoreKeys::ErrorNum, value); }
int AssetController::CorrectNum() const { return ReadInt(StoreKeys::CorrectNum, 0); }
bool AssetController::SetCorrectNum(int value) { return WriteInt(StoreKeys::CorrectNum, value); }
int AssetController::RoundFirst() const { return ReadInt(StoreKeys::RoundFirst, 0); }
bool AssetController::SetRoundFirst(int value) { return WriteInt(StoreKeys::RoundFirst, value); }
int AssetController::RoundSecond() const { return ReadInt(StoreKeys::RoundSecond, 0); }
bool AssetController::SetRoundSecond(int value) { return WriteInt(StoreKeys::RoundSecond, value); }
int AssetController::RoundThird() const { return ReadInt(StoreKeys::RoundThird, 0); }
bool AssetController::SetRoundThird(int value) { return WriteInt(StoreKeys::RoundThird, value); }

// --- remembered lists

std::string AssetController::GetCurrentScores() const { return ReadText(StoreKeys::CurrentScore); }

bool AssetController::SetCurrentScores(int position) {
  // Adds to the list instead of replacing it: 3 followed by 7 is stored as "3,7". Duplicates are
  // not filtered out.
  return WriteText(StoreKeys::CurrentScore, AppendEntry(GetCurrentScores(), std::to_string(position)));
}

bool AssetController::ResetCurrentScores() { return WriteText(StoreKeys::CurrentScore, ""); }

bool AssetController::CheckCurrentScore(int position) const {
  const std::string text = GetCurrentScores();
  for (std::string_view part : SplitList(text)) {
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be a number; "12x" parses as 12 but stops early and is rejected. An
    // empty part fails as well.
    if (error != std::errc() || end != part.data() + part.size()) {
      // Only SetCurrentScores writes this list, so a bad part is damaged data: skip it.
      log::Error(kTag, "\"{}\" holds \"{}\", which is not a position; skipped.", KeyOf(StoreKeys::CurrentScore), part);
      continue;
    }
    if (value == position) return true;
  }
  return false;
}

std::string AssetController::GetCurrentAnswer() const { return ReadText(StoreKeys::CurrentAnswer); }

// The comma is the separator, so a spelling must not contain one or it would be read back as two
// answers.
bool AssetController::SetCurrentAnswer(const std::string& spelling) {
  return WriteText(StoreKeys::CurrentAnswer, AppendEntry(GetCurrentAnswer(), spelling));
}

bool AssetController::SetCurrentAnswers(const std::vector<std::string>& spellings) {
  if (spellings.empty()) return true;
  std::string list = GetCurrentAnswer();
  // The list is built in memory and written once, so the answers are stored together in one write.
  // SetCurrentAnswer writes once for each answer.
  for (const std::string& spelling : spellings) list = AppendEntry(list, spelling);
  return WriteText(StoreKeys::CurrentAnswer, list);
}

bool AssetController::ResetCurrentAnswer() { return WriteText(StoreKeys::CurrentAnswer, ""); }

bool AssetController::CheckIsAnswer(const std::string& word) const {
  const std::string text = GetCurrentAnswer();
  if (text.empty()) return false;
  const LanguageType language = CurrentLanguageType();
  for (std::string_view part : SplitList(text)) {
    // Only the stored side is upper-cased, so the word must already be in upper case; "cat" does
    // not match a stored "Cat", while "CAT" does.
    if (UpperForCompare(part, language) == word) return true;
  }
  return false;
}

std::string AssetController::GameRecordCurrentAnswer() const { return ReadText(StoreKeys::GameRecordCurrentAnswer); }

bool AssetController::SetGameRecordCurrentAnswer(const std::string& value) {
  return WriteText(StoreKeys::GameRecordCurrentAnswer, value);
}

bool AssetController::SetRecordAnswer(const std::string& spelling) {
  // Goes through the list version so that both share its check for duplicates.
  return SetRecordAnswers(std::vector<std::string>{spelling});
}

bool AssetController::SetRecordAnswers(const std::vector<std::string>& spellings) {
  std::string record = GameRecordCurrentAnswer();
  const LanguageType language = CurrentLanguageType();
  // Keeps the upper-cased record beside the text, so each new spelling is compared without
  // converting the whole record again.
  std::vector<std::string> upperParts;  // each recorded part upper-cased once
  for (std::string_view part : SplitList(record)) upperParts.push_back(UpperForCompare(part, language));
  bool changed = false;
  for (const std::string& spelling : spellings) {
    // The new spelling is compared as it is given, so callers pass it in upper case for repeats to
    // be recognised.
    if (std::find(upperParts.begin(), upperParts.end(), spelling) != upperParts.end()) continue;
    record += ',';
    record += spelling;
    // Added at once so that a spelling repeated within the same call is recorded only once.
    upperParts.push_back(UpperForCompare(spelling, language));
    changed = true;
  }
  // When nothing was new the store is left alone and the call still counts as a success.
  return !changed || SetGameRecordCurrentAnswer(record);
}

std::vector<std::string> AssetController::GetRecordAnswer() const {
  const std::string record = GameRecordCurrentAnswer();
  std::vector<std::string> parts;
  for (std::string_view part : SplitList(record)) parts.emplace_back(part);
  return parts;
}

// --- player

int AssetController::GameSettlementCount() const { return ReadInt(StoreKeys::GameSettlementCount, 0); }
bool AssetController::SetGameSettlementCount(int value) {
  return WriteInt(StoreKeys::GameSettlementCount, value, /*flush=*/true);
}

// Asks and marks in one step: the first call for a grade returns true and stores 1, later calls
// return false. Call it only when the prompt will really be shown.
bool AssetController::ThisGradeIsShowRate(int grade) {
  const std::string literal = StoreKeys::GradeShowedRateLiteral(grade);
  const StoreKey key{literal, KeyForm::Named};
  if (ReadInt(key, 0) == 1) return false;
  WriteInt(key, 1);
  return true;
}

std::string AssetController::PlayerName() {
  // Tests for the key, not for an empty text, so a name saved as empty is returned as it is.
  if (const Prefs* prefs = Engine().prefs; prefs && prefs->HasKey(KeyOf(StoreKeys::PlayerName))) {
    return prefs->GetString(KeyOf(StoreKeys::PlayerName));
  }
  const LocalizationController* localization = LocalizationController::Instance();
  if (!localization || localization->CurrentTableKey().empty()) {
    // No text table yet: show the fallback but keep asking, so the name is localized later.
    return "???";
  }
  std::string name = localization->GetLocaleText("PlyerName", "???");
  // Storing the localized default fixes it: a later change of language no longer alters the name.
  WriteText(StoreKeys::PlayerName, name);
  return name;
}

bool AssetController::SetPlayerName(const std::string& name) { return WriteText(StoreKeys::PlayerName, name); }
int AssetController::PlayerPhoto() const { return ReadInt(StoreKeys::PlayerPhoto, 0); }
bool AssetController::SetPlayerPhoto(int index) { return WriteInt(StoreKeys::PlayerPhoto, index); }

bool AssetController::IsShowPlayerNamePopup() {
  // True only once, and not before grade 2. Asking earlier does not use up the one chance, because
  // the mark is written only after both tests pass.
  if (ReadInt(StoreKeys::IsShowPlayerNamePopup, 0) == 1 || GameGradeNumber() < 2) return false;
  WriteInt(StoreKeys::IsShowPlayerNamePopup, 1);
  return true;
}

// --- application-wide

int AssetController::GameIsPlayVideo() const { return ReadInt(StoreKeys::GameIsPlayVideo, 0); }
bool AssetController::SetGameIsPlayVideo(int value) { return WriteInt(StoreKeys::GameIsPlayVideo, value); }

bool AssetController::ShowDailyGiftPanel() const {
  std::optional<DateTime> taken = ReadDate(StoreKeys::ShowDailyGiftPanel);
  // Compares calendar days, not elapsed hours: a gift taken late one evening is on offer again
  // after midnight. A date that is missing or cannot be read offers the gift.
  return !taken || Clock::DateOf(*taken) != Today();
}

bool AssetController::SetShowDailyGiftPanel(bool taken) {
  // Only taking the gift is recorded; passing false leaves the stored day alone and reports
  // success.
  if (!taken) return true;
  return WriteText(StoreKeys::ShowDailyGiftPanel, Clock::ToText(Today()));
}

int AssetController::LoginRewardDayCount() const { return ReadInt(StoreKeys::LoginRewardDayCount, 0); }
bool AssetController::SetLoginRewardDayCount(int value) { return WriteInt(StoreKeys::LoginRewardDayCount, value); }

bool AssetController::IsReceiveFacebookRewardCoin() const {
  return ReadInt(StoreKeys::IsReceiveFacebookRewardCoin, 0) == 1;
}

bool AssetController::SetIsReceiveFacebookRewardCoin(bool value) {
  if (!value) return true;  // once handled, it stays handled
  // Saved at once, since losing this mark would let the reward be given again.
  return WriteInt(StoreKeys::IsReceiveFacebookRewardCoin, 1, /*flush=*/true);
}

int AssetController::GuideRateGame() const { return ReadInt(StoreKeys::GuideRateGame, 0); }
int AssetController::GameCurrentIsRated() const { return ReadInt(StoreKeys::GameCurrentIsRated, 0); }
bool AssetController::SetGameCurrentIsRated(int value) {
  return WriteInt(StoreKeys::GameCurrentIsRated, value, /*flush=*/true);
}
bool AssetController::FacebookLoginAsked() const { return ReadInt(StoreKeys::FacebookLoginAsked, 0) == 1; }
bool AssetController::SetFacebookLoginAsked(bool value) {
  return WriteInt(StoreKeys::FacebookLoginAsked, value ? 1 : 0, /*flush=*/true);
}
bool AssetController::SetGuideRateGame(int value) { return WriteInt(StoreKeys::GuideRateGame, value, /*flush=*/true); }

int AssetController::FirstJoin() const { return ReadInt(StoreKeys::FirstJoin, 0); }
bool AssetController::SetFirstJoin(int value) { return WriteInt(StoreKeys::FirstJoin, value); }

std::optional<DateTime> AssetController::FirstDay() const { return ReadDate(StoreKeys::FirstDay); }
bool AssetController::SetFirstDay(DateTime day) {
  return WriteText(StoreKeys::FirstDay, Clock::ToText(day), /*flush=*/true);
}

bool AssetController::IsStoreDamagedNoticePending() const {
  const Prefs* prefs = Engine().prefs;
  return prefs && prefs->GetInt(KeyOf(StoreKeys::StoreDamagedNotice)) == 1;
}

void AssetController::AcknowledgeStoreDamaged() {
  // Writes 0 instead of removing the key, and saves at once so that the notice does not return at
  // the next start.
  if (Prefs* prefs = Engine().prefs; prefs && prefs->SetInt(KeyOf(StoreKeys::StoreDamagedNotice), 0)) prefs->Save();
}

void AssetController::NoteStoreDamaged() {
  // Uses the bare literal and not KeyOf. IsStoreDamagedNoticePending reads through KeyOf, so the
  // two agree only while this key's stored form equals its literal.
  if (Prefs* prefs = Engine().prefs; prefs && prefs->SetInt(StoreKeys::StoreDamagedNotice.literal, 1)) prefs->Save();
}

bool AssetController::IsOldPlayer() {
  std::optional<DateTime> first = FirstDay();
  if (!first) {
    // The first question also records the answer: today becomes the first day, and the player
    // counts as old from tomorrow on. An unreadable date is treated the same way.
    SetFirstDay(Today());
    return false;
  }
  return Today() > Clock::DateOf(*first);
}

// --- economy constants

std::shared_ptr<const GameDefaultAsset> AssetController::GetGameDefaultAsset() {
  // The first result is kept, even when it is the built-in defaults, so a failed load is not tried
  // again while it is held.
  if (CurrentGameDefaultAsset) return CurrentGameDefaultAsset;
  std::optional<GameDefaultAsset> loaded;
  if (const Resources* resources = Engine().resources) {
    if (std::optional<std::string> text = resources->LoadText("GameDefaultAsset")) {
      loaded = ParseGameDefaultAsset(*text, "AssetController");
    }
  }
  if (!loaded) {
    log::Write(log::kError, kTag, "GameDefaultAsset is null or load failed; using the built-in defaults.");
    // Default construction supplies the built-in values, so the method never returns null.
    loaded.emplace();
  }
  CurrentGameDefaultAsset = std::make_shared<const GameDefaultAsset>(std::move(*loaded));
  return CurrentGameDefaultAsset;
}

int AssetController::VideoGetCoin() const {
  // Does not trigger loading: the result is 0 until CurrentGameDefaultAsset has been set, for
  // example by GetGameDefaultAsset.
  return CurrentGameDefaultAsset ? CurrentGameDefaultAsset->VideoGetCoin : 0;
}

int AssetController::VideoGetGem() const { return CurrentGameDefaultAsset ? CurrentGameDefaultAsset->VideoGetGem : 0; }

// --- currencies

void AssetController::AddPropCountEvent(AssetType type, int count, const std::string& reason) {
  if (count < 0) {
    log::Error(kTag, "AddPropCountEvent({}, {}) refused: a count to add cannot be negative.", static_cast<int>(type),
               count);
    return;
  }
  int before = 0;
  int after = 0;
  // Stays null for types other than coins and gems. Those have no balance here: a gain goes to the
  // session tally alone, without a report.
  const StoreKey* balance = type == AssetType::MoneyCoin  ? &StoreKeys::MoneyCoin
                            : type == AssetType::MoneyGem ? &StoreKeys::GemCoin
                                                          : nullptr;
  if (balance) {
    before = type == AssetType::MoneyCoin ? MoneyCoin() : GemCoin();
    // Added as long long so the sum cannot overflow, then held at the int limit. A balance already
    // at INT_MAX stays there, though the report still carries the full count.
    after = ClampToInt(static_cast<long long>(before) + count);
    if (!WriteBalance(*balance, after)) return;  // the store logged why; nothing was gained
  }
  if (m_session) m_session->AddAddPropEvent(static_cast<int>(type), count);
  if (balance) ReportChange(type == AssetType::MoneyCoin ? "coin_get" : "gem_get", reason, count, before, after);
}

void AssetController::AddPropCountEvent(int type, int count, const std::string& reason) {
  // Takes the type as a plain number; one that is neither coins nor gems follows the path without
  // a balance.
  AddPropCountEvent(static_cast<AssetType>(type), count, reason);
}

bool AssetController::MinusPropCountEvent(AssetType type, int count, const std::string& reason) {
  if (count < 0) {
    log::Error(kTag, "MinusPropCountEvent({}, {}) refused: a count to spend cannot be negative.",
               static_cast<int>(type), count);
    return false;
  }
  const StoreKey* balance = type == AssetType::MoneyCoin  ? &StoreKeys::MoneyCoin
                            : type == AssetType::MoneyGem ? &StoreKeys::GemCoin
                                                          : nullptr;
  // Unlike a gain, spending a type without a balance is refused.
  if (!balance) return false;
  const int before = type == AssetType::MoneyCoin ? MoneyCoin() : GemCoin();
  // With 100 coins, spending 30 leaves 70, while spending 150 fails and changes nothing. Since the
  // count is not negative, this test also keeps the result between 0 and the old balance, so no
  // clamping is needed.
  if (before < count) return false;
  const int after = before - count;
  // False tells the caller that nothing was paid, so whatever was being bought must not be handed
  // over.
  if (!WriteBalance(*balance, after)) return false;
  if (m_session) m_session->AddMinusPropEvent(static_cast<int>(type), count);
  ReportChange(type == AssetType::MoneyCoin ? "coin_cost" : "gem_cost", reason, count, before, after);
  return true;
}

bool AssetController::MinusPropCountEvent(int type, int count, const std::string& reason) {
  return MinusPropCountEvent(static_cast<AssetType>(type), count, reason);
}

std::string AssetController::SceneName() const {
  // The home screen is tested first, so it wins when a session is still attached; "Quiz" is the
  // answer when neither is.
  if (m_homeScreen) return "Home";
  if (m_session) return "Game";
  return "Quiz";
}

}  // namespace wp
