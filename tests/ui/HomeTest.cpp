// The home screen on the virtual clock: the logo moment and the home module, the play button's
// price and coin flight, the opening chain with its conditions (popups of later kinds stand in as
// probes), the shared header, the keys, and the coin flight's instants.
#include "UiFixture.h"
#include "engine/Input.h"
#include "engine/KeyInput.h"
#include "engine/SceneManager.h"
#include "frame/Clock.h"
#include "frame/SingleInstance.h"
#include "locale/NumberText.h"
#include "state/PendingSettlement.h"
#include "ui/CurrencyFly.h"
#include "ui/GameFinishedPop.h"
#include "ui/GameHeadController.h"
#include "ui/GetFreeCoinPop.h"
#include "ui/HelpPop.h"
#include "ui/HomeController.h"
#include "ui/HomeScene.h"
#include "ui/NetworkTipsPopup.h"
#include "ui/PlayerNamePopup.h"
#include "ui/QuitGamePopup.h"

#include <cmath>

namespace wp {
namespace {

constexpr const char* kProbeLayout = R"({
  "name": "ChainProbe", "rect": [0, 0, 720, 1280],
  "children": [ { "name": "BackImage", "rect": [60, 400, 600, 400], "pivot": [0.5, 0.5] } ]
})";

// A popup of a later kind: records that it opened and closes at once through its continuation.
template <int N>
struct ChainProbe : BasePopup, SingleInstance<ChainProbe<N>> {};

class HomeTest : public uitest::UiTest {
 protected:
  // The base set-up comes first, because the lines after it use what it provides: the layout is
  // written into `m_dir` and the loaded flag is set on `m_assets`.
  void SetUp() override {
    UiTest::SetUp();
    Engine().scenes = &m_scenes;
    RegisterHomeScene(m_scenes);
    // Stands in for the game screen: it builds nothing and reports success, so a test can count
    // level starts without a board.
    m_scenes.Register("GameScene", [this](Node&) {
      ++m_gameScenes;
      return true;
    });
    m_dir.Write("layouts/ChainProbe.json", kProbeLayout);
    m_assets->AssetIsLoaded = true;
  }
  // Runs after the test body has returned. Some clock sources capture a local `today` by
  // reference, so the source is dropped here before anything can read a dead variable. The stage
  // is emptied first, while the base fixture is still up.
  void TearDown() override {
    m_scenes.Stage().DestroyChildren();
    Clock::SetSource({});
    UiTest::TearDown();
  }

  // Registers probes for the chain's later popups; each open is noted in `m_chain`.
  void RegisterChainProbes() {
    Probe<0>(PopupKind::DailyLoginPopup, "gift");
    Probe<44>(PopupKind::VideoGemPop, "gem");
    Probe<53>(PopupKind::PlayerNamePopup, "name");
    Probe<13>(PopupKind::FacebookLoginPopup, "social");
    Probe<55>(PopupKind::OpenRacePopup, "race");
  }
  // Each N makes a separate ChainProbe type and so a separate single instance; two steps sharing
  // an N would share one. The handler calls `nextEvent` inside the open itself, so a run of probes
  // finishes within one call, with no loop time between the names.
  template <int N>
  void Probe(PopupKind kind, std::string name) {
    m_popups->RegisterPopup(kind, PopupController::EntryFor<ChainProbe<N>>(
                                      "ChainProbe", [this, name](ChainProbe<N>&, const PopupRequest& request) {
                                        m_chain.push_back(name);
                                        if (request.nextEvent) request.nextEvent();
                                        return true;
                                      }));
  }

  // The short advance lets the requested load take effect but stays within the logo moment. The
  // check is an EXPECT because ASSERT macros return without a value and so cannot be used in a
  // function that returns a reference.
  HomeController& Enter() {
    m_scenes.LoadScene(HomeController::kSceneName);
    m_loop.Advance(0.05);
    EXPECT_NE(HomeController::Instance.Get(), nullptr);
    return *HomeController::Instance;
  }
  // Waits for the logo time plus the play button's growth, so that the button can be tapped at its
  // full size and the chain has begun.
  HomeController& EnterAndShow() {
    HomeController& home = Enter();
    m_loop.Advance(HomeController::kLogoSeconds + HomeController::kPlayGrowSeconds);
    return home;
  }
  Node* At(std::string_view path) { return HomeController::Instance->GetNode().Find(path); }
  // A missing node and a node without text both give "<no text>", so a wrong path fails the
  // comparison with a readable value and no null is followed.
  std::string TextAt(std::string_view path) {
    Node* n = At(path);
    return n && n->Get<Text>() ? n->Get<Text>()->text : "<no text>";
  }
  // Presses the middle of the node through the stage's pointer input and does not call the button
  // directly, so a popup lying over the button matters. The ASSERT leaves only this helper; the
  // calling test goes on.
  void Tap(std::string_view path) {
    Node* n = At(path);
    ASSERT_NE(n, nullptr) << path;
    const Vec2 c = n->ToWorld({n->Size().x / 2, n->Size().y / 2});
    PointerInput pointer(m_scenes.Stage());
    pointer.Down(c);
    pointer.Up(c);
  }
  std::vector<nlohmann::json> Events(std::string_view name) { return support::AnalyticsEvents(m_dir, name); }

  // Built from the base fixture's loop, which exists by then because base classes are constructed
  // before members.
  SceneManager m_scenes{m_loop};
  int m_gameScenes = 0;
  std::vector<std::string> m_chain;
};

constexpr const char* kPlay = "GameHomeModule/PlayObject/PlayButton";

// --- opening sequence and play button

TEST_F(HomeTest, LogoMomentThenTheHomeModuleWithLevelOneFreeAndItsPriceHidden) {
  HomeController& home = Enter();
  EXPECT_FALSE(home.PlayObject->Active());
  EXPECT_FALSE(home.HeadObject->Active());
  EXPECT_TRUE(home._Disk->Active()) << "English shows the disk";
  EXPECT_FALSE(home.Logo->Active());
  // 0.05 s from `Enter` plus 0.5 s makes 0.55 s: the logo moment is over and the module is up. The
  // second half second below lets the button finish growing before it is tapped.
  m_loop.Advance(0.5);
  EXPECT_TRUE(home.HomeModuleShown());
  EXPECT_TRUE(home.PlayObject->Active());
  EXPECT_TRUE(home.HeadObject->Active());
  EXPECT_FALSE(home._EnterGamePrice->Active()) << "level 1 is free";
  EXPECT_EQ(TextAt("GameHomeModule/PlayObject/PlayButton/LevelText"), "Level 1");
  EXPECT_EQ(m_assets->FirstJoin(), 0);

  m_loop.Advance(0.5);
  // The balance is read just before the tap, so the comparison after it shows that the free level
  // took nothing, whatever the starting amount is.
  const int coins = m_assets->MoneyCoin();
  Tap(kPlay);
  m_loop.Advance(0.05);
  EXPECT_EQ(m_gameScenes, 1) << "level 1 starts at once";
  EXPECT_EQ(m_assets->MoneyCoin(), coins);
  EXPECT_TRUE(Events("coin_cost").empty());
}

// Covers both sides of the 200 coin price: 199 is one short and must change nothing, while 1200
// pays once and starts the level when the flight ends.
TEST_F(HomeTest, LaterLevelsPayTheirCostWithACoinFlightAndARefusedSpendStartsNothing) {
  m_assets->SetGameGradeNumber(2);
  // Called for its side effect: asking also uses up the single name prompt, so the chain will not
  // open it over the button. The result is not needed.
  m_assets->IsShowPlayerNamePopup();  // the name prompt was offered before
  m_assets->SetMoneyCoin(199);
  m_assets->SetShowDailyGiftPanel(true);  // no daily gift over the play button
  HomeController& home = EnterAndShow();
  EXPECT_TRUE(home._EnterGamePrice->Active());
  EXPECT_EQ(TextAt("GameHomeModule/PlayObject/_EnterGamePrice/CoinText"), "200");

  Tap(kPlay);
  // Longer than the 1.0 s a paid flight takes, so a level started by mistake would already have
  // been counted.
  m_loop.Advance(1.5);
  EXPECT_EQ(m_gameScenes, 0);
  EXPECT_EQ(m_assets->MoneyCoin(), 199);
  EXPECT_FALSE(home.StartingLevel());
  ASSERT_TRUE(home.GameTipsText);
  EXPECT_EQ(home.GameTipsText->Get<Text>()->text, "Not enough coins! You need 200.");
  ASSERT_TRUE(GetFreeCoinPop::Instance() && GetFreeCoinPop::Instance()->IsShowing()) << "free coins are offered";
  // The offer has to be closed, and given time to go, before the next tap can reach the play
  // button.
  GetFreeCoinPop::Instance()->OnClickDecline();
  m_loop.Advance(0.5);

  m_assets->SetMoneyCoin(1200);
  Tap(kPlay);
  Tap(kPlay);  // a second press during the flight pays nothing more
  // The price is taken at the tap, not at the landing: 1200 - 200 = 1000. If the second press had
  // paid as well, 800 would be left.
  EXPECT_EQ(m_assets->MoneyCoin(), 1000);
  EXPECT_EQ(Played(CustomAudioType::GoldLevelFlyCoin), 1);
  EXPECT_TRUE(home._GodFly->Flying());
  // 0.95 s and then 0.1 s bracket the flight's continuation at 1.0 s, which is what loads the
  // scene.
  m_loop.Advance(0.95);
  EXPECT_EQ(m_gameScenes, 0) << "the scene waits for the coins to land";
  m_loop.Advance(0.1);
  EXPECT_EQ(m_gameScenes, 1);
  // One event for the whole test: neither the refused spend nor the second press reported a cost.
  EXPECT_EQ(Events("coin_cost").size(), 1u);
}

// The same two keys mean different things depending on what is on top: with the quit popup open
// Enter answers it, and once it has closed Enter presses play again.
TEST_F(HomeTest, EnterPressesPlayAndEscapeAsksWhetherToQuit) {
  EnterAndShow();
  EXPECT_TRUE(KeyInput::Dispatch("Escape"));
  m_loop.Advance(0.7);
  ASSERT_NE(QuitGamePopup::Instance(), nullptr);
  EXPECT_TRUE(QuitGamePopup::Instance()->IsShowing());
  KeyInput::Dispatch("Enter");  // the popup on top takes Enter: "Yes"
  EXPECT_TRUE(m_platform.QuitRequested());
  const auto clicks = Events("pop_click");
  ASSERT_EQ(clicks.size(), 1u) << "pop_click is sent before the application quits";
  EXPECT_EQ(clicks[0]["pop_button_content"], "QuitButton");
  EXPECT_EQ(m_gameScenes, 0) << "Enter went to the popup, not to the play button";

  QuitGamePopup::Instance()->ButtonNOClickEvent();  // Yes does not close: a latch-free tap
  m_loop.Advance(0.5);
  EXPECT_FALSE(QuitGamePopup::Instance()->IsShowing());
  KeyInput::Dispatch("Enter");
  // A short wait is enough, since the player is on level 1 and no coin flight delays the scene.
  m_loop.Advance(0.05);
  EXPECT_EQ(m_gameScenes, 1);
}

// --- the opening chain

TEST_F(HomeTest, ChainOrderForANewPlayerAnOldPlayerAndASecondVisitTheSameDay) {
  RegisterChainProbes();
  DateTime today = *Clock::Make(2026, 3, 9, 10);
  // The source reads `today` by reference, so adding a day later moves the clock without setting a
  // new source.
  Clock::SetSource([&] { return today; });

  EnterAndShow();  // a new player on level 1: no gift, no offer, no name prompt, no race yet
  EXPECT_TRUE(m_chain.empty());

  m_chain.clear();
  // Both changes matter: the next day makes the player an old one, and level 5 is where the race
  // invitation becomes due.
  today += std::chrono::days(1);  // an old player now, on level 5
  m_assets->SetGameGradeNumber(5);
  m_scenes.LoadScene(HomeController::kSceneName);
  m_loop.Advance(0.6);
  EXPECT_EQ(m_chain, (std::vector<std::string>{"gift", "gem", "name", "social", "race"}));

  m_chain.clear();
  // Marking the gift as taken removes the gem offer too, not only the gift. The name and the race
  // were used up by the previous visit, so nothing is left to open.
  m_assets->SetShowDailyGiftPanel(true);  // today's gift was taken
  m_scenes.LoadScene(HomeController::kSceneName);
  m_loop.Advance(0.6);
  EXPECT_TRUE(m_chain.empty()) << "the name prompt and the race invitation show once per language";
}

TEST_F(HomeTest, WithoutNetworkTheNoticeComesFirstAndASuccessfulRetryContinuesTheChain) {
  RegisterChainProbes();
  // Must be set before the scene is entered, because the chain meets the network step during
  // `EnterAndShow`.
  m_platform.SetNetworkReachable(false);
  m_assets->SetGameGradeNumber(5);
  HomeController& home = EnterAndShow();
  EXPECT_TRUE(m_chain.empty());
  NetworkTipsPopup* notice = NetworkTipsPopup::Instance();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->IsShowing());
  EXPECT_TRUE(home.TestDebugModule && !home.TestDebugModule->Active()) << "debug switch off";

  notice->ButtonRetryClickEvent();
  EXPECT_TRUE(m_chain.empty()) << "still offline";
  m_platform.SetNetworkReachable(true);
  notice->ButtonRetryClickEvent();
  // No loop time passes between the retry and this check: the retry continues the chain directly
  // and the probes pass it on at once. Only the closing of the notice needs the half second below.
  EXPECT_EQ(m_chain, (std::vector<std::string>{"gift", "gem", "name", "social", "race"}));
  m_loop.Advance(0.5);
  EXPECT_FALSE(notice->IsShowing());
}

// Uses the real popups, without probes, so a step with no registered popup would show up as a
// "Home chain:" log line.
TEST_F(HomeTest, EveryStepIsBuiltSoNoneIsSkippedAndTheChainWaitsForTheNamePrompt) {
  DateTime today = *Clock::Make(2026, 3, 9, 10);
  Clock::SetSource([&] { return today; });
  // A first day of yesterday makes the player an old one. Together with level 3 and the gift
  // taken, the name prompt is the one step due, as the race needs level 5.
  m_assets->SetFirstDay(today - std::chrono::days(1));
  m_assets->SetGameGradeNumber(3);
  m_assets->SetShowDailyGiftPanel(true);  // today's gift is taken: the name step follows
  // The capture has to exist before the scene is entered, or lines logged as the chain starts
  // would be missed.
  support::LogCapture log(log::kInfo);
  EnterAndShow();
  EXPECT_EQ(log.Containing("Home chain:"), 0) << "no step of the chain is missing from this build";
  ASSERT_TRUE(PlayerNamePopup::Instance() && PlayerNamePopup::Instance()->IsShowing());
  // Closing the prompt lets the chain go on to the race step, so the log is checked a second time
  // after it.
  KeyInput::Dispatch("Escape");  // leaves the name as it is
  EXPECT_EQ(log.Containing("Home chain:"), 0) << "the race is built; below level 5 nothing is due";
  EXPECT_FALSE(m_assets->IsShowPlayerNamePopup()) << "the one name prompt was used";
}

TEST_F(HomeTest, ADamagedStoreIsToldOnceOnTheNextHomeScreen) {
  RegisterChainProbes();
  m_assets->SetGameGradeNumber(5);  // every step of the chain is due
  // The note is kept outside any home screen, so it can be made before one exists. Showing the
  // message clears it, which is why the second visit stays silent.
  AssetController::NoteStoreDamaged();
  HomeController& home = EnterAndShow();
  ASSERT_TRUE(home.GameTipsObject && home.GameTipsObject->Active());
  EXPECT_EQ(home.GameTipsText->Get<Text>()->text,
            "Your saved progress could not be read fully; what could be read was kept.");
  EXPECT_FALSE(m_assets->IsStoreDamagedNoticePending());
  EXPECT_EQ(m_chain, (std::vector<std::string>{"gift", "gem", "name", "social", "race"})) << "the chain runs as usual";

  // Gives the first message time to disappear, so that an active tips object on the second visit
  // could only be a new message.
  m_loop.Advance(3);
  HomeController& again = EnterAndShow();
  EXPECT_TRUE(!again.GameTipsObject || !again.GameTipsObject->Active()) << "told once";
}

// Restores a reward that was already paid when the game stopped, and follows it to the next
// level's charge. The saved stage is what prevents a second payment: Paid reopens the popup as
// Claimed.
TEST_F(HomeTest, ASettlementLeftPendingOpensBeforeTheChainAndLeadsToTheGameScreen) {
  RegisterChainProbes();
  auto levels = std::make_shared<GameLevelAsset>();
  // Six levels exist, so after level 3 there is a level 4 to go on to.
  for (int grade = 1; grade <= 6; ++grade) levels->CommonLevels.push_back({grade, {}});
  m_assets->CurrentGameLevelAsset = levels;
  m_assets->SetGameGradeNumber(4);
  PendingSettlement pending;
  pending.stage = PendingSettlement::Stage::Paid;
  pending.grade = 3;
  // The rounds add up to 100 + 70 + 160 = 330 points, and the picked card's multiplier of 3 gives
  // the 990 stored in `paid`. The three values must agree, because the popup is checked against
  // them below.
  pending.rounds = {100, 70, 160};
  pending.picked = 2;
  pending.multiplier = 3;
  pending.others = {1, 2};
  pending.paid = 990;
  // Has to be stored before the home screen is entered, which is when it is looked for.
  ASSERT_TRUE(pending.Save());
  const int coins = m_assets->MoneyCoin();

  EnterAndShow();
  m_loop.Advance(0.7);
  GameFinishedPop* pop = GameFinishedPop::Instance();
  ASSERT_TRUE(pop && pop->IsShowing());
  EXPECT_TRUE(m_chain.empty()) << "the settlement comes first and leaves for the game screen";
  EXPECT_EQ(pop->GetStage(), GameFinishedPop::Stage::Claimed);
  EXPECT_EQ(pop->LevelPoints(), 330);
  EXPECT_EQ(pop->PaidReward(), 990);
  EXPECT_EQ(pop->Card(2)->Multiplier(), 3);
  EXPECT_EQ(m_assets->MoneyCoin(), coins) << "a paid reward is not paid again";

  pop->OnClickNext();
  m_loop.Advance(1.2);
  ASSERT_TRUE(Ads().IsShowingAd()) << "the NextLevel interstitial";
  // The flow waits for the interstitial to close; the 200 coins for level 4 and the scene load are
  // checked only after that.
  Ads().CloseAd();
  m_loop.Advance(2);
  EXPECT_EQ(m_assets->MoneyCoin(), coins - 200);
  EXPECT_EQ(m_gameScenes, 1);
  // The record outlives the charge with its stage moved on to Charged, so it still shows that the
  // next level has been paid for.
  ASSERT_TRUE(PendingSettlement::Load().has_value());
  EXPECT_EQ(PendingSettlement::Load()->stage, PendingSettlement::Stage::Charged) << "until the next board";
}

// --- the header

TEST_F(HomeTest, HeaderCountersFollowEveryBalanceChangeInEachLanguagesDigits) {
  EnterAndShow();
  // The expected "1,700" relies on a fresh player holding 1,500 coins: 1,500 + 200. The counters
  // are read with no loop time after the change, so they must follow it at once.
  m_assets->AddPropCountEvent(AssetType::MoneyCoin, 200, "test");
  m_assets->AddPropCountEvent(AssetType::MoneyGem, 1000, "test");
  EXPECT_EQ(TextAt("Header/CoinNode/CoinCountText"), "1,700");
  EXPECT_EQ(TextAt("Header/GemNode/GemCountText"), FormatNumber(m_assets->GemCoin()));
  EXPECT_EQ(FormatNumber(1700, LanguageType::Spain), "1.700");
  // The Portuguese separator is a no-break space, not a plain one, and numbers below one thousand
  // get no separator.
  EXPECT_EQ(FormatNumber(1700, LanguageType::Portugal), "1\u00A0700");
  EXPECT_EQ(FormatNumber(200, LanguageType::Portugal), "200");
}

// Reapplying the header must replace the button's action, not add another. The event counts run
// over the whole test, so an old or doubled handler would raise them.
TEST_F(HomeTest, TheHeaderButtonRunsExactlyOneActionForItsTypeAfterReapplying) {
  HomeController& home = EnterAndShow();
  GameHeadController& head = *home._Head;
  Button& button = *head.SettingBtn->Get<Button>();
  button.Click();
  EXPECT_EQ(Events("pop_show").size(), 1u) << "settings requested";
  EXPECT_EQ(Events("pop_show")[0]["pop_type"], "GameSettingPopup");
  EXPECT_EQ(head.SettingBtn->FindChild("Icon")->Get<Image>()->sprite, "icon_settings");

  head.VisibleType = SettingVisibleType::Game;
  // Applied twice on purpose: if each call added a handler, the one click below would send two
  // pop_click events.
  head.OnShopOrGameChangeSetting(false);
  head.OnShopOrGameChangeSetting(false);
  button.Click();
  EXPECT_EQ(Events("pop_show").size(), 1u) << "no settings request any more";
  ASSERT_EQ(Events("pop_click").size(), 1u);
  EXPECT_EQ(Events("pop_click")[0]["pop_type"], "GameQuitMinusHeartPopup");
  EXPECT_EQ(head.SettingBtn->FindChild("Icon")->Get<Image>()->sprite, "icon_back");
  m_loop.Advance(0.05);
  EXPECT_EQ(m_scenes.CurrentScene(), "HomeScene") << "level 1: no interstitial, home again at once";
}

// --- the coin flight

TEST_F(HomeTest, CurrencyFlyPiecesLandAtTheirInstantsThenContinueAndReset) {
  HomeController& home = EnterAndShow();
  CurrencyFly& fly = CurrencyFly::Create(*home.PopupLayer().Parent(), "TestFly");
  const Vec2 start{100, 1000}, end{560, 50};
  int arrived = 0;
  // The true flag selects gems, as the sprite check shows. The target is compared in world
  // coordinates, while the reset at the end is checked on each piece's local position.
  fly.InitFlyGoldShow(start, end, true, [&] { ++arrived; });
  EXPECT_EQ(fly.Piece(0)->Get<Image>()->sprite, "gem");
  auto at = [&](int i) { return fly.Piece(i)->WorldPosition(); };

  m_loop.Advance(0.4);
  EXPECT_EQ(at(0), end) << "piece 0 lands at 0.4 s";
  EXPECT_NE(at(9), end);
  // 0.4 + 0.44 = 0.84 s, just before piece 9 lands at 0.85 s. The two landings fit a delay of 0.05
  // s per piece: 0.4 + 9 * 0.05 = 0.85.
  m_loop.Advance(0.44);  // 0.84 s
  EXPECT_GT(std::hypot(at(9).x - end.x, at(9).y - end.y), 1.0f);
  m_loop.Advance(0.01);
  EXPECT_EQ(at(9), end) << "piece 9 lands at 0.85 s";
  EXPECT_FLOAT_EQ(fly.Piece(9)->Scale().x, 1.0f);
  // Stops one loop tick short of 1.0 s, so the next single tick pins the continuation to its exact
  // instant.
  m_loop.Advance(0.15 - Loop::ToSeconds(1));
  EXPECT_EQ(arrived, 0);
  m_loop.Advance(Loop::ToSeconds(1));
  EXPECT_EQ(arrived, 1) << "the continuation at 1.0 s";
  // The pieces are still visible when the continuation runs; they are hidden and put back only by
  // the check at 1.1 s.
  EXPECT_TRUE(fly.Piece(5)->Active());
  m_loop.Advance(0.1);
  for (int i = 0; i < CurrencyFly::kPieces; ++i) {
    EXPECT_FALSE(fly.Piece(i)->Active());
    EXPECT_EQ(fly.Piece(i)->Position(), (Vec2{0, 0}));
  }
}

TEST_F(HomeTest, CurrencyFlyPiecesCurveThroughTheirWaypoints) {
  HomeController& home = EnterAndShow();
  CurrencyFly& fly = CurrencyFly::Create(*home.PopupLayer().Parent(), "TestFly");
  const Vec2 start{100, 1000}, end{600, 100};
  fly.InitFlyGoldShow(start, end, false, nullptr);
  // Piece 2 bends left of the straight line: its waypoint is start + d * (-0.25, 0.3).
  const Vec2 waypoint{start.x + (end.x - start.x) * -0.25f, start.y + (end.y - start.y) * 0.3f};
  // Starts far above any distance on the stage, so the first sample replaces it. The 60 steps of
  // 1/120 s cover the first 0.5 s of the flight.
  float closest = 1e9f;
  for (int step = 0; step < 60; ++step) {
    m_loop.Advance(1.0 / 120);
    const Vec2 p = fly.Piece(2)->WorldPosition();
    closest = std::min(closest, std::hypot(p.x - waypoint.x, p.y - waypoint.y));
  }
  // Here the waypoint is (100 - 125, 1000 - 270) = (-25, 730). A straight flight would pass it at
  // about 240 units, so a limit of 15 can be met only by a curved path, with some room for the
  // gaps between samples.
  EXPECT_LT(closest, 15.0f) << "sampled each frame, the path passes by the waypoint";
}

}  // namespace
}  // namespace wp
