// The settings, the name prompt and the profile, the rating prompts and the social login popup:
// music and sound, the language switch played through the popups on a real store, names and
// avatars, the prompt moments, the feedback e-mail, and every login result.
#include "UiFixture.h"
#include "engine/Input.h"
#include "engine/KeyInput.h"
#include "engine/SceneManager.h"
#include "engine/Url.h"
#include "locale/NumberText.h"
#include "ui/FacebookPopup.h"
#include "ui/GameFinishedPop.h"
#include "ui/GameHeadController.h"
#include "ui/GameSetPopup.h"
#include "ui/GlobalController.h"
#include "ui/HomeController.h"
#include "ui/HomeScene.h"
#include "ui/PlayerInfoPopup.h"
#include "ui/PlayerNamePopup.h"
#include "ui/PlayerNameRule.h"
#include "ui/RateForward.h"
#include "ui/RateGamePopup.h"
#include "ui/RatePop.h"
#include "ui/RateTipsPopup.h"
#include "ui/RatingPrompts.h"

namespace wp {
namespace {

// The smallest layout a popup can be opened from here: a root and a BackImage. The login test
// writes it into the test directory under the probe's name before it registers CollectProbe.
constexpr const char* kProbeLayout = R"({
  "name": "CollectProbe", "rect": [0, 0, 720, 1280],
  "children": [ { "name": "BackImage", "rect": [60, 400, 600, 400], "pivot": [0.5, 0.5] } ]
})";
// Stands in for the collect popup in the login test. It has no behaviour of its own; the lambda
// registered with it inspects the request and records the award.
struct CollectProbe : BasePopup, SingleInstance<CollectProbe> {};

// Runs the popups on a home scene loaded through a real SceneManager, or on the lighter screen
// from MakeHomeScreen where the header and the entry chain do not matter. Some tests tap through
// the hit test and others call the click handlers directly; only the former prove that a button
// can be reached.
class SettingsTest : public uitest::UiTest {
 protected:
  // The base SetUp comes first because m_assets, m_dir and m_platform are used right after it. The
  // config file has to be written before LoadGlobalConfig, since the share link and both feedback
  // addresses expected below come from it.
  void SetUp() override {
    UiTest::SetUp();
    Engine().scenes = &m_scenes;
    RegisterHomeScene(m_scenes);
    m_assets->AssetIsLoaded = true;
    m_assets->SetShowDailyGiftPanel(true);  // today's gift was taken: the chain starts at the name
    m_dir.Write("Resources/GlobalConfig.json",
                R"({"ShareUrl": "https://wordpoll.org/share", "SupportEmail": "support@wordpoll.org",
                    "ReviewSupportEmail": "feedback@wordpoll.org"})");
    m_global = std::make_unique<GlobalController>();
    m_global->LoadGlobalConfig();
    // Opened addresses are only recorded, so the rating tests can read them back from OpenedURLs
    // and no browser or mail program starts.
    m_platform.SetLaunchesURLs(false);
  }
  // Runs in reverse of SetUp: the stage's nodes go while the global controller and the base
  // services still exist, then the controller, then the base.
  void TearDown() override {
    m_scenes.Stage().DestroyChildren();
    m_global.reset();
    UiTest::TearDown();
  }

  // Loads the home scene and advances past the logo and the growing play button, with 0.05 s to
  // spare, so the entry chain has had its start. Calling it again reloads the screen, after which
  // references to popups taken before should be fetched anew.
  HomeController& EnterHome() {
    m_scenes.LoadScene(HomeController::kSceneName);
    m_loop.Advance(HomeController::kLogoSeconds + HomeController::kPlayGrowSeconds + 0.05);
    EXPECT_NE(HomeController::Instance.Get(), nullptr);
    return *HomeController::Instance;
  }
  // Presses the node's centre through real pointer input. For a 600 by 400 node the local centre
  // is (300, 200), turned into world space before the hit test. The ASSERT lines leave only this
  // helper, so the calling test continues after such a failure.
  void TapNode(Node* n) {
    ASSERT_NE(n, nullptr);
    ASSERT_TRUE(n->ActiveInHierarchy()) << n->Path();
    const Vec2 c = n->ToWorld({n->Size().x / 2, n->Size().y / 2});
    // The topmost button at that point must be this very node. A popup lying over it makes the
    // test fail with the path of what was hit, which is why several tests first silence the
    // prompts of the home screen.
    if (Node* hit = HitTestButton(m_scenes.Stage(), c); hit != n)
      ADD_FAILURE() << (hit ? hit->Path() : "nothing") << " at " << n->Path();
    PointerInput pointer(m_scenes.Stage());
    pointer.Down(c);
    pointer.Up(c);
    m_loop.Advance(1.0 / 60);
  }
  // Needs EnterHome first, because it goes through the header of the current home screen. A prompt
  // covering the header would make the tap fail here.
  GameSetPopup& OpenSettingsFromHeader() {
    TapNode(HomeController::Instance->_Head->SettingBtn.Get());
    EXPECT_NE(GameSetPopup::Instance(), nullptr);
    return *GameSetPopup::Instance();
  }
  static std::string Label(const Observer<Node>& node) { return node->Get<Text>()->text; }
  std::string HeaderCoins() { return Label(HomeController::Instance->_Head->CoinCountText); }
  std::string LevelLabel() { return Label(HomeController::Instance->LevelText); }
  int Taps() const { return Played(CustomAudioType::Tap); }
  std::vector<nlohmann::json> Clicks() { return support::AnalyticsEvents(m_dir, "pop_click"); }
  // Gives an empty string while no tip has been created. It reads the text and not the visibility,
  // so the words of an earlier tip remain readable after it has gone.
  std::string TipText() {
    SceneController* screen = HomeController::Instance.Get();
    return screen && screen->GameTipsText ? screen->GameTipsText->Get<Text>()->text : "";
  }

  // Built on the base fixture's loop, which exists by then because base members are constructed
  // before those of the derived class.
  SceneManager m_scenes{m_loop};
  std::unique_ptr<GlobalController> m_global;
};

// --- settings

TEST_F(SettingsTest, MusicAndSoundSwitchOffAndOnWithTheirPicturesFlagsAndClicks) {
  EnterHome();
  GameSetPopup& settings = OpenSettingsFromHeader();
  EXPECT_TRUE(settings.IsShowing());
  EXPECT_EQ(settings.BackImageObject->Scale().x, 1) << "shown at once, without the open animation";
  EXPECT_EQ(Label(settings.TitleText), "Settings");
  EXPECT_FALSE(settings._MusicNo->Active());

  // The stored flag is read with a default of 1, so the expected 0 can only come from a value that
  // the click wrote. The second click must bring back both the flag and the picture.
  settings.ButtonMusicClickEvent();
  EXPECT_FALSE(m_sound->MusicEnabled());
  EXPECT_EQ(m_prefs->GetInt("AppMusicEnabled", 1), 0);
  EXPECT_EQ(settings._Music->Get<Image>()->sprite, "button_round_off");
  EXPECT_TRUE(settings._MusicNo->Active());
  settings.ButtonMusicClickEvent();
  EXPECT_TRUE(m_sound->MusicEnabled());
  EXPECT_EQ(settings._Music->Get<Image>()->sprite, "button_round");
  EXPECT_FALSE(settings._MusicNo->Active());

  settings.ButtonSoundClickEvent();
  EXPECT_EQ(m_prefs->GetInt("AppSoundEnabled", 1), 0);
  EXPECT_TRUE(settings._SoundNo->Active());
  // Counted after the sound went off, so the comparison covers the close click alone.
  const int taps = Taps();
  settings.ButtonCloseClickEvent();
  EXPECT_EQ(Taps(), taps) << "with sound off the tap is silent";
  EXPECT_FALSE(settings.IsShowing()) << "hidden at once";

  // Two music clicks, one sound click and the close. Opening the popup from the header adds no
  // pop_click.
  const auto clicks = Clicks();
  ASSERT_EQ(clicks.size(), 4u);
  // Compares the whole object, so an added or missing field fails too. The reported state is the
  // one after the click: the first click turned the music off and reports false.
  EXPECT_EQ(clicks[0], (nlohmann::json{{"pop_type", "GameSettingPopup"},
                                       {"pop_level", 1},
                                       {"pop_button_content", "MusicButton"},
                                       {"music_state", false}}));
  EXPECT_EQ(clicks[1]["music_state"], true);
  EXPECT_EQ(clicks[2]["sound_state"], false);
  EXPECT_EQ(clicks[3]["pop_button_content"], "CloseButton");
}

TEST_F(SettingsTest, LanguagePanelMarksTheCurrentLanguageAndItsButtonDoesNothingAtAll) {
  // Buttons 1 and 2 map to Spanish and Portuguese. An index without a language, such as 7, falls
  // back to English, and a language without a button, such as French, marks button 0.
  EXPECT_EQ(GameSetPopup::LanguageForButton(1), LanguageType::Spain);
  EXPECT_EQ(GameSetPopup::LanguageForButton(2), LanguageType::Portugal);
  EXPECT_EQ(GameSetPopup::LanguageForButton(7), LanguageType::English);
  EXPECT_EQ(GameSetPopup::ButtonForLanguage(LanguageType::French), 0);
  EXPECT_EQ(GameSetPopup::ButtonForLanguage(LanguageType::Portugal), 2);

  EnterHome();
  GameSetPopup& settings = OpenSettingsFromHeader();
  settings.ShowLanguagePopupEvent();
  EXPECT_TRUE(settings.LanguagePanelShown());
  EXPECT_FALSE(settings.AllButtons->Active());
  EXPECT_TRUE(settings.ChooseObjects[0]->Active());
  EXPECT_FALSE(settings.ChooseObjects[1]->Active());
  const int taps = Taps();
  // Button 0 is the language already in use. A reload would leave a pending scene name, so the
  // empty name below shows that none was requested.
  settings.ButtonLanguageClickEvent(0);
  m_loop.Advance(0.1);
  EXPECT_EQ(Taps(), taps) << "not even the tap sound";
  EXPECT_EQ(m_scenes.PendingScene(), "");
  EXPECT_TRUE(settings.IsShowing());
  // Escape undoes one layer at a time: the first press leaves the settings open with the panel
  // gone, the second closes the settings.
  KeyInput::Dispatch("Escape");  // closes the panel only
  EXPECT_FALSE(settings.LanguagePanelShown());
  EXPECT_TRUE(settings.IsShowing());
  KeyInput::Dispatch("Escape");
  EXPECT_FALSE(settings.IsShowing());
}

TEST_F(SettingsTest, SwitchingToSpanishAndBackThroughThePopupsKeepsEachLanguagesProgress) {
  // Everything up to the coins prepares the English store so that no prompt of the home screen
  // covers the header, which TapNode must be able to hit. The level and the coins are the values
  // that have to survive the trip to Spanish.
  m_assets->SetGameGradeNumber(7);
  m_assets->IsShowPlayerNamePopup();  // offered before, in English
  m_assets->SetFacebookLoginAsked(true);
  m_assets->OpenGameRaceEvent();  // a race already on offer: no invitation over the header
  m_assets->SetMoneyCoin(900);
  EnterHome();
  EXPECT_EQ(LevelLabel(), "Level 7");
  EXPECT_EQ(HeaderCoins(), "900");

  GameSetPopup& settings = OpenSettingsFromHeader();
  // Real taps from here on: the language row opens the panel, and Language1 is the Spanish button.
  TapNode(settings.GetNode().Find("BackImage/AllButtons/LanguageButton"));
  TapNode(settings.GetNode().Find("BackImage/LanguagePopup/Language1"));
  EXPECT_EQ(m_localization->GetLanguageType(), LanguageType::Spain);
  // The default of -1 would show up if the switch had not been stored.
  EXPECT_EQ(m_prefs->GetInt("gp_gbl_languageType", -1), static_cast<int>(LanguageType::Spain));
  EXPECT_TRUE(m_assets->GameIsShowLoading);

  EnterHome();  // the reloaded home screen, in Spanish
  EXPECT_EQ(LevelLabel(), "Nivel 1");
  // Expected text comes from the same formatter the header uses, now in Spanish, so this compares
  // the amount without fixing how digits are grouped.
  EXPECT_EQ(HeaderCoins(), FormatNumber(1500));
  EXPECT_EQ(m_assets->MoneyCoin(), 1500) << "first use of Spanish";
  EXPECT_EQ(Label(OpenSettingsFromHeader().TitleText), "Ajustes");

  // Moves the Spanish balance away from its starting 1500, so that the last check can tell kept
  // progress from a fresh start.
  m_assets->SetMoneyCoin(1300);
  // Taken from Instance again, because the reference named settings belongs to the screen before
  // the reload.
  GameSetPopup& again = *GameSetPopup::Instance();
  again.ShowLanguagePopupEvent();
  EXPECT_TRUE(again.ChooseObjects[1]->Active());
  TapNode(again.GetNode().Find("BackImage/LanguagePopup/Language0"));
  EnterHome();
  EXPECT_EQ(LevelLabel(), "Level 7");
  EXPECT_EQ(HeaderCoins(), "900");
  // English is current again, so the Spanish balance is read straight from its language-scoped
  // key. The 900 in the header and the 1300 here show that the two languages do not share coins.
  EXPECT_EQ(m_prefs->GetInt(ScopedKey(StoreKeys::MoneyCoin, LanguageType::Spain), 0), 1300) << "Spanish progress kept";
}

TEST_F(SettingsTest, ShareReportsItsResultAndTheOtherRowsOpenTheirPopups) {
  EnterHome();
  GameSetPopup& settings = OpenSettingsFromHeader();
  // One row per share result with the tip it must produce. A cancelled share stays silent, while
  // an error that also reports a cancel counts as an error.
  struct Case {
    SocialService::ShareOutcome outcome;
    const char* tip;
  } cases[] = {
      {SocialService::ShareOutcome::Posted, "Thanks for sharing!"},
      {SocialService::ShareOutcome::ErrorAndCancelled, "Sharing did not work. Please try again."},
      {SocialService::ShareOutcome::Cancelled, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    // Reads the settings, changes one field and writes them back, so the other social settings
    // keep their values.
    SocialService::Settings social = BridgeController::Instance().Social().GetSettings();
    social.share = c.outcome;
    BridgeController::Instance().Social().SetSettings(social);
    // Clears what the previous case left behind. Without this the cancelled case would still read
    // the error text of the case before it, because TipText looks only at the words.
    if (HomeController::Instance->GameTipsText) HomeController::Instance->GameTipsText->Get<Text>()->text = "";
    settings.ButtonShareClickEvent();
    m_loop.Advance(0.5);
    EXPECT_EQ(TipText(), c.tip);
    // Together with the 0.5 s above this gives each case three seconds, which keeps one tip from
    // running into the next case.
    m_loop.Advance(2.5);
  }
  // The configured ShareUrl is extended with a language segment and an invite segment; the shares
  // were made in English.
  EXPECT_EQ(BridgeController::Instance().Social().SharedLinks().back(), "https://wordpoll.org/share/en/invite");

  settings.ButtonConnectClickEvent();
  ASSERT_NE(FacebookPopup::Instance(), nullptr);
  EXPECT_TRUE(FacebookPopup::Instance()->LoginRewardObject->Active()) << "the reward was never had";
  // Closes the login popup, and the half second lets it finish before the rating popup opens over
  // the settings.
  KeyInput::Dispatch("Escape");
  m_loop.Advance(0.5);
  settings.ButtonRateClickEvent();
  ASSERT_NE(RateGamePopup::Instance(), nullptr);
  EXPECT_TRUE(RateGamePopup::Instance()->IsShowing());
  settings.ButtonCustomizeClickEvent();
  ASSERT_NE(PlayerInfoPopup::Instance(), nullptr);
  EXPECT_TRUE(settings.IsShowing()) << "the settings stay beneath the profile";
}

// --- name prompt and profile

TEST(PlayerNameRule, OneTrimmedLineOfAtMostSixteenCharacters) {
  // Clean has three kinds of answer: a trimmed name, an empty string for blank input, and nullopt
  // for a refused one. Blank is a valid result here, so callers decide themselves whether an empty
  // name is acceptable.
  EXPECT_EQ(playername::Clean("  Ana  "), "Ana");
  EXPECT_EQ(playername::Clean("   "), "");
  EXPECT_EQ(playername::Clean(""), "");
  // The limit counts characters and not bytes: this name has 15 characters but takes 21 bytes in
  // UTF-8, and it passes a limit of 16.
  EXPECT_EQ(playername::Clean("Ñandú Çağrı São"), "Ñandú Çağrı São");
  EXPECT_EQ(playername::Clean("abcdefghijklmnop"), "abcdefghijklmnop");
  // Seventeen letters are refused as a whole, not cut down to sixteen.
  EXPECT_EQ(playername::Clean("abcdefghijklmnopq"), std::nullopt);
  EXPECT_EQ(playername::Clean("two\nlines"), std::nullopt);
  EXPECT_EQ(playername::Clean("tab\there"), std::nullopt);
  EXPECT_EQ(playername::Clean("bell\x07"), std::nullopt);
  // The two bytes are the UTF-8 form of U+0085, a control character above the ASCII range. A test
  // for single bytes below 0x20 would let it through.
  EXPECT_EQ(playername::Clean("c1\xC2\x85"), std::nullopt);
}

TEST_F(SettingsTest, NamePromptIgnoresAnEmptySaveAndStoresATrimmedName) {
  MakeHomeScreen();
  int closed = 0;
  // The third argument is the continuation, run when the prompt is done; closed counts its runs.
  PopupController::ShowGamePopupEvent(PopupKind::PlayerNamePopup, "", [&] { ++closed; });
  PlayerNamePopup& prompt = *PlayerNamePopup::Instance();
  EXPECT_EQ(prompt.NameInput()->GetText(), "Player") << "the stored default name";
  EXPECT_EQ(prompt.NameInput()->CharacterLimit(), 16);
  EXPECT_EQ(Label(prompt.NameRuleText), "Up to 16 characters, on one line.");
  // An empty name neither stores nor closes here. The profile popup treats the same input
  // differently and stores it, as the next test shows.
  prompt.NameInput()->SetText("");
  prompt.ButtonSaveClickEvent(false);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(prompt.IsShowing());

  // A refused name changes the rule label into the reason and leaves the stored name alone, so the
  // player can correct the input in place. Enter takes the same way as the save button.
  prompt.NameInput()->SetText("tab\there");
  KeyInput::Dispatch("Enter");
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(Label(prompt.NameRuleText), "A name is one line, without tabs.");
  EXPECT_EQ(m_assets->PlayerName(), "Player");

  prompt.NameInput()->SetText("  Rita ");
  KeyInput::Dispatch("Enter");
  EXPECT_EQ(closed, 1) << "the continuation runs at once";
  EXPECT_EQ(m_assets->PlayerName(), "Rita");
  EXPECT_EQ(prompt.NameInput()->placeholder, "Rita");
  // The prompt has already finished, so another save, as from a quick double press, must not run
  // the continuation twice.
  prompt.ButtonSaveClickEvent(false);
  EXPECT_EQ(closed, 1) << "latched";
}

TEST_F(SettingsTest, CustomizeHandsTheContinuationToTheProfileWhichStoresAnEmptyName) {
  MakeHomeScreen();
  int closed = 0;
  PopupController::ShowGamePopupEvent(PopupKind::PlayerNamePopup, "", [&] { ++closed; });
  // Moving on to the profile does not count as finishing the prompt: closed stays 0 until the
  // profile itself closes.
  PlayerNamePopup::Instance()->ButtonCustomizeClickEvent();
  m_loop.Advance(0.5);
  EXPECT_EQ(closed, 0);
  PlayerInfoPopup& profile = *PlayerInfoPopup::Instance();
  ASSERT_TRUE(profile.IsShowing());
  EXPECT_EQ(profile.ChoosePhotoImages.size(), 12u);
  // The avatar is stored on the click, before the profile closes. The frame marks tile 6, and tile
  // 0 shows the plain one.
  profile.ButtonPhotoClickEvent(6);
  EXPECT_EQ(m_assets->PlayerPhoto(), 6);
  EXPECT_EQ(profile.PlayerPhotoImage->Get<Image>()->sprite, "avatar_6");
  EXPECT_EQ(profile.ChoosePhotoImages[6]->Get<Image>()->sprite, "avatar_frame_on");
  EXPECT_EQ(profile.ChoosePhotoImages[0]->Get<Image>()->sprite, "avatar_frame");
  // Unlike the name prompt, the profile accepts an empty name and writes it to the store on
  // closing.
  profile.NameInput()->SetText("");
  KeyInput::Dispatch("Escape");
  EXPECT_EQ(closed, 1) << "the name prompt's continuation, when the profile closes";
  EXPECT_EQ(m_assets->PlayerName(), "");
  // The profile is closed already; a second close must not run the handed-over continuation again.
  profile.ButtonCloseClickEvent();
  EXPECT_EQ(closed, 1);
}

TEST_F(SettingsTest, TheAvatarGridOpensAtTheStoredAvatarsRow) {
  MakeHomeScreen();
  // The expected offsets follow rows of four tiles, 139 high, with one row kept above the chosen
  // one. Photo 5 is in row 1 and gives 139 - 139 = 0, photo 8 is in row 2 and gives 2 * 139 - 139
  // = 139, and row 0 is held at 0.
  struct Case {
    int photo;
    float offset;
  } cases[] = {{0, 0}, {5, 0}, {7, 0}, {8, 139}, {9, 139}, {11, 139}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.photo);
    EXPECT_EQ(PlayerInfoPopup::GridOffsetFor(c.photo), c.offset);
    m_assets->SetPlayerPhoto(c.photo);
    // The popup is shown again without being closed in between, so the scroll position has to be
    // set on each show and not just when the popup is created.
    PopupController::ShowGamePopupEvent(PopupKind::PlayerInfoPopup);
    EXPECT_FLOAT_EQ(PlayerInfoPopup::Instance()->PhotoScroll()->Offset(), c.offset);
  }
  // Photo 16 lies beyond the twelve tiles and checks only the arithmetic: row 4 gives 417.
  EXPECT_EQ(PlayerInfoPopup::GridOffsetFor(16), 4 * 139 - 139);
}

// --- rating prompts

TEST(RatingMoments, SettlementAndRewardPanelAskAtTheirPassedLevels) {
  for (int passed : {0, 1, 4, 5, 9, 10, 15, 19, 20, 21, 25, 30, 100}) {
    SCOPED_TRACE(passed);
    // Zero is divisible by five as well, so it is excluded by hand: no level passed means no
    // question.
    const bool fifth = passed > 0 && passed % 5 == 0;
    // The settlement skips the multiples from 10 to 19. After 10 or 15 passed levels only the
    // reward panel asks; after 5, 20 or 25 both may. A second argument of 1, the flag set once the
    // player was sent to the store, silences both.
    EXPECT_EQ(rating::SettlementOpensRateForward(passed, 0), fifth && (passed < 10 || passed > 19));
    EXPECT_EQ(rating::RewardPanelOpensRateForward(passed, 0), fifth);
    EXPECT_FALSE(rating::SettlementOpensRateForward(passed, 1));
    EXPECT_FALSE(rating::RewardPanelOpensRateForward(passed, 1));
  }
}

TEST_F(SettingsTest, AfterLevelsTheTipsAskOncePerLevelAndLanguageAndForwardAtFiveAndTwenty) {
  MakeHomeScreen();
  // The cases build on each other and their order matters. Grade 11 asks the first time and stays
  // quiet when repeated. At grade 21 with 20 levels passed the forward prompt would qualify too,
  // but the tips come first.
  struct Case {
    int grade, passed;
    const char* opened;  // "tips", "forward" or ""
  } cases[] = {{6, 5, "forward"}, {11, 10, "tips"}, {11, 10, ""},        {12, 11, ""}, {16, 15, ""},
               {20, 19, ""},      {21, 20, "tips"}, {26, 25, "forward"}, {1, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    m_assets->SetGameGradeNumber(c.grade);
    m_assets->SetTotalPassNum(c.passed);
    const bool opened = rating::OpenAfterSettlement();
    EXPECT_EQ(opened, std::string(c.opened) != "");
    if (std::string(c.opened) == "tips") {
      EXPECT_TRUE(RateTipsPopup::Instance()->IsShowing());
    }
    if (std::string(c.opened) == "forward") {
      EXPECT_TRUE(RateForward::Instance()->IsShowing());
    }
    // Hides whatever was opened, so that IsShowing in the next case can only be true through a new
    // opening. The null checks cover popups that no case has created yet.
    if (RateTipsPopup::Instance()) RateTipsPopup::Instance()->GetNode().SetActive(false);
    if (RateForward::Instance()) RateForward::Instance()->GetNode().SetActive(false);
  }
  m_localization->SwitchLanguage(LanguageType::Spain, false);
  // Set after the switch because the grade is kept per language; the English 11 does not carry
  // over.
  m_assets->SetGameGradeNumber(11);
  EXPECT_TRUE(rating::OpenAfterSettlement()) << "once per language";

  // Thirty passed levels would open the forward prompt from both places, so the two refusals are
  // due to the flag alone.
  m_assets->SetGuideRateGame(1);
  m_assets->SetGameGradeNumber(31);
  m_assets->SetTotalPassNum(30);
  EXPECT_FALSE(rating::OpenAfterSettlement());
  EXPECT_FALSE(rating::OpenFromRewardPanel());
}

TEST_F(SettingsTest, TheSettlementAsksOnceItsRewardIsClaimed) {
  MakeGameScreen();
  auto levels = std::make_shared<GameLevelAsset>();
  for (int grade = 1; grade <= 30; ++grade) levels->CommonLevels.push_back({grade, {}});
  m_assets->CurrentGameLevelAsset = levels;
  // The flagged pass has to come first. It must not create RateForward at all, which keeps the
  // null check on the instance below valid for the second pass as well.
  for (int guide : {1, 0}) {
    SCOPED_TRACE(guide);
    m_assets->SetGuideRateGame(guide);
    // Grade 6 with 5 levels passed is a moment at which the settlement asks, so the guide flag
    // alone decides between the two passes.
    m_assets->SetGameGradeNumber(6);
    m_assets->SetTotalPassNum(5);
    PendingSettlement::Clear();  // each pass is a new level's settlement
    PopupController::ShowGamePopupEvent(PopupKind::SettlementPop);
    m_loop.Advance(0.7);
    GameFinishedPop& settlement = *GameFinishedPop::Instance();
    settlement.GetNode().Find("BackImage/Cards/Card1")->Get<Button>()->Click();
    m_loop.Advance(0.7);
    EXPECT_EQ(RateForward::Instance(), nullptr) << "not while the cards are up";
    settlement.OnClickClaim();
    m_loop.Advance(0.7);
    EXPECT_EQ(RateForward::Instance() != nullptr && RateForward::Instance()->IsShowing(), guide == 0);
    settlement.HidePopupEvent(nullptr);
    m_loop.Advance(0.5);
  }
}

TEST_F(SettingsTest, ThreeStarsSendFeedbackFourOpenTheStoreAndSetTheFlag) {
  MakeHomeScreen();
  // Both strings appear in the body of the feedback mail and are set here so the text can be
  // compared exactly.
  m_platform.SetVersion("1.4.2");
  m_platform.SetDeviceName("Linux x86_64");
  PopupController::ShowGamePopupEvent(PopupKind::PrepositionPop);
  RateForward& forward = *RateForward::Instance();
  EXPECT_EQ(Label(forward.TitleText), "HAVING FUN?");
  EXPECT_TRUE(forward._Disk->Active());
  // Enter on the first question leads to the star popup, which starts with all five stars chosen.
  KeyInput::Dispatch("Enter");
  RatePop& stars = *RatePop::Instance();
  ASSERT_TRUE(stars.IsShowing());
  EXPECT_EQ(stars.StarCount(), 5);
  EXPECT_EQ(Label(stars.TitleText), "RATE US");

  // Star nodes count from zero: Star2 is the third star, so stars 0 to 2 are lit and star 3 is
  // dark.
  stars.GetNode().Find("BackImage/Stars/Star2")->Get<Button>()->Click();
  EXPECT_EQ(stars.StarCount(), 3);
  EXPECT_TRUE(stars.StarLit(2));
  EXPECT_FALSE(stars.StarLit(3));
  KeyInput::Dispatch("Enter");
  // Three stars lead to the mail and leave the flag at 0, so the game may ask again at a later
  // moment.
  EXPECT_EQ(m_assets->GuideRateGame(), 0);
  ASSERT_EQ(m_platform.OpenedURLs().size(), 1u);
  const std::string mail = m_platform.OpenedURLs()[0];
  // Compared in encoded form first: spaces must be %20 and not a plus sign, which a mail program
  // would show as written, and line breaks are %0A. Parsing the address back then shows that the
  // body survives the encoding.
  EXPECT_EQ(
      mail,
      "mailto:support@wordpoll.org?subject=PLAYER_FEEDBACK&body=%0A%0A%0A%2A%2A%2A%2A%2A%2A%2A%0APlease%20don%27t%20"
      "delete%20the%20important%20info%20below%21%0AVersion%3A%20%201.4.2%0APlatform%3A%20Linux%0APackageName%3A%20"
      "org.wordpoll.game%0A%0ASent%20from%20my%20Linux%20x86_64");
  auto parts = url::ParseMailTo(mail);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->body,
            "\n\n\n*******\nPlease don't delete the important info below!\nVersion:  1.4.2\nPlatform: Linux\n"
            "PackageName: org.wordpoll.game\n\nSent from my Linux x86_64");
  EXPECT_TRUE(stars.IsShowing()) << "feedback keeps the popup open";

  // Star3 makes four stars, the first count that goes to the store. This sets the flag and, unlike
  // the feedback, closes the popup.
  stars.GetNode().Find("BackImage/Stars/Star3")->Get<Button>()->Click();
  KeyInput::Dispatch("Enter");
  EXPECT_EQ(m_assets->GuideRateGame(), 1);
  ASSERT_EQ(m_platform.OpenedURLs().size(), 2u);
  EXPECT_EQ(m_platform.OpenedURLs()[1], GlobalController::StoreAddress("org.wordpoll.game"));
  m_loop.Advance(0.5);
  EXPECT_FALSE(stars.IsShowing());
}

TEST_F(SettingsTest, TheSettingsStarPopupReportsStarsAndSetsItsOwnFlag) {
  MakeHomeScreen();
  PopupController::ShowGamePopupEvent(PopupKind::RateUsPopup);
  RateGamePopup& stars = *RateGamePopup::Instance();
  // Three stars again, but this popup writes to ReviewSupportEmail, where the other one uses
  // SupportEmail.
  stars.GetNode().Find("BackImage/Stars/Star2")->Get<Button>()->Click();
  KeyInput::Dispatch("Enter");
  EXPECT_EQ(m_assets->GameCurrentIsRated(), 0);
  ASSERT_EQ(m_platform.OpenedURLs().size(), 1u);
  EXPECT_TRUE(m_platform.OpenedURLs()[0].starts_with("mailto:feedback@wordpoll.org?subject=PLAYER_FEEDBACK&body="));
  stars.GetNode().Find("BackImage/Stars/Star4")->Get<Button>()->Click();
  KeyInput::Dispatch("Enter");
  EXPECT_EQ(m_assets->GameCurrentIsRated(), 1);
  // The settings popup keeps its own rated flag. Rating from here leaves GuideRateGame at 0, so
  // the prompts after levels are not silenced by it.
  EXPECT_EQ(m_assets->GuideRateGame(), 0);
  const auto clicks = Clicks();
  // Two rounds of a star click followed by a rate click. The star event reports the number of
  // stars, 3 for Star2, and not the index of the node.
  ASSERT_EQ(clicks.size(), 4u);
  EXPECT_EQ(clicks[0], (nlohmann::json{{"pop_type", "RateGamePopup"},
                                       {"pop_level", 1},
                                       {"pop_button_content", "StarButton"},
                                       {"rate_startnum", 3}}));
  EXPECT_EQ(clicks[1]["pop_button_content"], "RateButton");
}

// --- social login

TEST_F(SettingsTest, EveryLoginResultLeavesThePopupAndTheStoreConsistent) {
  uitest::TestHomeScreen& home = MakeHomeScreen();
  m_dir.Write("layouts/CollectProbe.json", kProbeLayout);
  std::vector<std::string> collected;
  // Registers the probe under the collect popup's kind, so the login finds a popup to hand its
  // reward to. The last test but one leaves this out and gets the direct payment.
  m_popups->RegisterPopup(
      PopupKind::CollectItemsPopup,
      PopupController::EntryFor<CollectProbe>("CollectProbe", [&](CollectProbe&, const PopupRequest& r) {
        // Accepts the request only with exactly one award and keeps it as reason, item id and
        // amount. Returning false for anything else leaves nothing in collected.
        const auto* items = r.Info<std::vector<AwardItem>>(0);
        if (!items || items->size() != 1) return false;
        collected.push_back(r.showReason + " " + std::to_string((*items)[0].ID) + " " +
                            std::to_string((*items)[0].Amount));
        return true;
      }));
  // The store carries over from row to row, so the order matters: three failed logins leave the
  // reward open, the first success takes it, and the second success finds it taken and only says
  // so.
  struct Case {
    SocialService::LoginOutcome outcome;
    bool rewardHandled;
    const char* tip;
  } cases[] = {
      {SocialService::LoginOutcome::Failure, false, "You are not logged in. Please try again."},
      {SocialService::LoginOutcome::Cancel, false, "You are not logged in. Please try again."},
      {SocialService::LoginOutcome::NoResult, false, "You are not logged in. Please try again."},
      {SocialService::LoginOutcome::Success, true, ""},
      {SocialService::LoginOutcome::Success, true, "You have already received the reward!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    SocialService::Settings social = BridgeController::Instance().Social().GetSettings();
    social.login = c.outcome;
    BridgeController::Instance().Social().SetSettings(social);
    // The argument tells the popup whether to offer the reward, hence the negation: it is true as
    // long as none was received.
    PopupController::ShowGamePopupEvent(PopupKind::FacebookLoginPopup, "test", nullptr,
                                        MakeArgs(!m_assets->IsReceiveFacebookRewardCoin()));
    FacebookPopup& popup = *FacebookPopup::Instance();
    m_loop.Advance(0.7);
    // Hides the tip of an earlier case. Below, an active tip object therefore means that this
    // login raised it, and its old text cannot be mistaken for a new one.
    if (home.GameTipsObject) home.GameTipsObject->SetActive(false);
    KeyInput::Dispatch("Enter");
    m_loop.Advance(0.6);
    EXPECT_FALSE(popup.IsShowing());
    EXPECT_EQ(m_assets->IsReceiveFacebookRewardCoin(), c.rewardHandled);
    const bool tipShown = home.GameTipsObject && home.GameTipsObject->Active();
    EXPECT_EQ(tipShown ? home.GameTipsText->Get<Text>()->text : "", c.tip);
    m_loop.Advance(2.5);
  }
  // Two successes out of five logins but a single entry: 300 of item 1001.
  EXPECT_EQ(collected, (std::vector<std::string>{"FacebookLogin 1001 300"})) << "one reward, through the collect popup";
  EXPECT_EQ(m_prefs->GetInt("isrewardfacebookcoin", 0), 1);
}

TEST_F(SettingsTest, WithoutTheCollectPopupTheLoginRewardIsPaidDirectlyOnce) {
  MakeHomeScreen();
  const int coins = m_assets->MoneyCoin();
  // No collect popup is registered in this test, so the 300 coins go straight to the balance. The
  // repeated success and the call with 0 must add nothing.
  FacebookPopup::FacebookLoginEvent(1);
  EXPECT_EQ(m_assets->MoneyCoin(), coins + 300);
  FacebookPopup::FacebookLoginEvent(1);
  FacebookPopup::FacebookLoginEvent(0);
  EXPECT_EQ(m_assets->MoneyCoin(), coins + 300);
}

TEST_F(SettingsTest, TheHomeScreenInvitesToTheLoginOnceFromLevelFour) {
  // The call itself marks the name prompt as offered, so the entry chain can get past it to the
  // login invitation.
  m_assets->IsShowPlayerNamePopup();
  m_assets->SetGameGradeNumber(3);
  EnterHome();
  // Grade 3 is one below the threshold. The popup may not exist yet or may exist hidden; both
  // count as not invited.
  EXPECT_TRUE(FacebookPopup::Instance() == nullptr || !FacebookPopup::Instance()->IsShowing());
  m_assets->SetGameGradeNumber(4);
  EnterHome();
  ASSERT_NE(FacebookPopup::Instance(), nullptr);
  EXPECT_TRUE(FacebookPopup::Instance()->IsShowing());
  EXPECT_EQ(support::AnalyticsEvents(m_dir, "pop_show").back()["pop_reason"], "EnterHomeShowFacebookLogin");
  // Same grade, same store: only the remembered question keeps the invitation away this time.
  EnterHome();
  EXPECT_TRUE(!FacebookPopup::Instance() || !FacebookPopup::Instance()->IsShowing()) << "asked once";
  EXPECT_TRUE(m_assets->FacebookLoginAsked());
}

}  // namespace
}  // namespace wp
