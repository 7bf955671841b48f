// The race of stars on screen, on the virtual clock with a seeded generator: the invitation's
// search and start, the standings, the result and its payment, the entry points on the home
// screen and after a level, and one whole race from the invitation to the payment.
#include "UiFixture.h"
#include "engine/SceneManager.h"
#include "frame/Clock.h"
#include "ui/GameFinishedPop.h"
#include "ui/GameRaceObject.h"
#include "ui/GameRacePopup.h"
#include "ui/HomeController.h"
#include "ui/HomeScene.h"
#include "ui/OpenRacePopup.h"
#include "ui/RaceGiftPopup.h"

#include <set>

namespace wp {
namespace {

// Two clocks run side by side: m_loop plays animations, timers and videos, while `now` is the date
// the race is counted by and moves only when a test changes it. An hours-long race therefore
// passes in one assignment.
class RaceScreensTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Clock::SetSource([this] { return now; });
    Engine().scenes = &m_scenes;
    RegisterHomeScene(m_scenes);
    m_scenes.Register("GameScene", [](Node&) { return true; });
    m_assets->AssetIsLoaded = true;
    m_assets->SetGameGradeNumber(5);
    m_assets->SetPlayerName("Sam");
    // With 1000 stars at the start the race's target is 6000, and most numbers in these tests
    // follow from that pair.
    m_assets->SetTotalStar(1000);
  }
  void TearDown() override {
    // The scene's nodes go first, while the services of the base fixture still exist. The clock
    // source is dropped next, because it reads `now` through this object.
    m_scenes.Stage().DestroyChildren();
    Clock::SetSource({});
    UiTest::TearDown();
  }

  // Opens the invitation on a plain home screen and waits for the search to end.
  OpenRacePopup& Invite(std::function<void()> next = nullptr) {
    // A test that has already made a screen keeps it; a second home screen would take over the
    // popup layer.
    if (!m_stage) MakeHomeScreen();
    PopupController::ShowGamePopupEvent(PopupKind::OpenRacePopup, "", std::move(next));
    OpenRacePopup* popup = OpenRacePopup::Instance();
    EXPECT_NE(popup, nullptr);
    // The search and the entry of the buttons take 2.75 s, and taps before that are ignored.
    m_loop.Advance(2.8);
    return *popup;
  }
  // Watched to the end, the video runs its full length plus a margin before it is closed;
  // otherwise it is closed after 0.3 s, which earns nothing. The last step lets the outcome reach
  // the popup.
  void WatchVideo(bool toTheEnd) {
    ASSERT_TRUE(Ads().IsShowingAd());
    m_loop.Advance(toTheEnd ? Ads().GetSettings().adLength + 0.2 : 0.3);
    Ads().CloseAd();
    m_loop.Advance(0.2);
  }
  // A race running since `minutesAgo` with the given robots (the player's start count 1000).
  void StoreRace(int minutesAgo, std::vector<RobotInfo> robots) {
    // Writes the stored form of a race directly, under keys that begin with the language, since
    // progress is kept per language. The start time is counted back from `now`, so the race has
    // run for exactly minutesAgo minutes.
    m_prefs->SetString("Englishgameraceplaytime", Clock::ToText(now - std::chrono::minutes(minutesAgo)));
    m_prefs->SetInt("Englishgameraceplayvalue", 1);
    m_prefs->SetInt("Englishgameracestartstarcount", 1000);
    m_prefs->SetInt("Englishgameracetagetstarcount", 6000);
    m_prefs->SetString("Englishrobotsinfosjson", Race::RobotsToJson(robots));
  }
  // The path must lead to a node with a Text; nothing is checked, so a wrong path ends in a null
  // dereference.
  static std::string TextOf(const Node& root, std::string_view path) { return root.Find(path)->Get<Text>()->text; }
  std::vector<nlohmann::json> GemEvents(std::string_view reason) const {
    std::vector<nlohmann::json> found;
    for (auto& e : Events("gem_get")) {
      // An event without a change_reason counts as having an empty one, so it is passed over for
      // the reasons asked for here.
      if (e.value("change_reason", "") == reason) found.push_back(e);
    }
    return found;
  }

  DateTime now = *Clock::Make(2026, 5, 4, 9, 0, 0);
  SceneManager m_scenes{m_loop};
};

// --- the invitation

TEST_F(RaceScreensTest, TheSearchFlickersElevenTimesThenShowsTheRobotsAndTheButtonsComeIn) {
  MakeHomeScreen();
  PopupController::ShowGamePopupEvent(PopupKind::OpenRacePopup, "", nullptr);
  OpenRacePopup& popup = *OpenRacePopup::Instance();
  EXPECT_FALSE(popup.CloseButton->Active());
  EXPECT_FLOAT_EQ(popup.StartButton->Scale().x, 0);
  EXPECT_EQ(popup.SlotName(OpenRacePopup::kPlayerSlot), "Sam");
  EXPECT_EQ(m_assets->StoredRobots().size(), 4u) << "opening draws the robots";

  popup.ButtonStartClickEvent();
  EXPECT_FALSE(Ads().IsShowingAd()) << "taps wait for the search";
  std::set<std::string> seen;
  // Eleven steps of 0.2 s make the 2.2 s of the search. The name is noted before each step, so the
  // one present at the opening counts too.
  for (int fill = 0; fill < 11; ++fill) {
    seen.insert(popup.SlotName(0));
    m_loop.Advance(0.2);
  }
  EXPECT_GT(seen.size(), 3u) << "the slots flicker through names";

  // At 2.2 s: the real robots in ranking order, the player left out.
  int index = 0;
  // The call writes the player's own row into index. Leaving that row out of the five gives the
  // four robots in ranking order.
  const std::vector<RobotInfo> players = m_assets->GetRacePlayersInfo(index);
  std::vector<std::string> robots;
  for (int i = 0; i < 5; ++i) {
    if (i != index) robots.push_back(players[static_cast<std::size_t>(i)].RobotName);
  }
  // Slot 2 is missing from the list because the player sits there; the robots fill the slots
  // around it.
  EXPECT_EQ((std::vector<std::string>{popup.SlotName(0), popup.SlotName(1), popup.SlotName(3), popup.SlotName(4)}),
            robots);
  EXPECT_FALSE(popup.Ready());
  // 2.2 + 0.55 = 2.75 s: the start button has grown to full size, and only now do taps count.
  m_loop.Advance(0.55);
  EXPECT_FLOAT_EQ(popup.StartButton->Scale().x, 1);
  EXPECT_TRUE(popup.CloseButton->Active());
  EXPECT_TRUE(popup.Ready());
  EXPECT_EQ(TextOf(popup.GetNode(), "BackImage/TargetText"), "Be first to reach 6,000 stars!");
}

TEST_F(RaceScreensTest, AWatchedVideoStartsTheRaceAndOpensTheStandings) {
  int followUps = 0;
  OpenRacePopup& popup = Invite([&] { ++followUps; });
  ASSERT_TRUE(m_assets->OpenGameRaceEvent());
  popup.ButtonStartClickEvent();
  ASSERT_TRUE(Ads().IsShowingAd());
  popup.ButtonStartClickEvent();  // ignored while the video is pending
  WatchVideo(false);
  int remaining = 0;
  EXPECT_FALSE(m_assets->GetIsPlayingRace(remaining)) << "a video closed early starts nothing";
  EXPECT_TRUE(popup.IsShowing());

  m_loop.Advance(1);
  popup.ButtonStartClickEvent();  // the player may try again
  WatchVideo(true);
  EXPECT_TRUE(m_assets->GetIsPlayingRace(remaining));
  // 86400 seconds are the full 24 hours. The video took time on the loop only, so none of the
  // race's day is used up.
  EXPECT_EQ(remaining, 86400) << "the clock stood still during the video";
  EXPECT_FALSE(m_assets->GetIsShowRaceIcon());
  EXPECT_EQ(m_assets->GetRaceTargetStarCount(), 6000);
  EXPECT_EQ(followUps, 1) << "the follow-up runs as the race starts";
  // Covers the 0.4 s close of the invitation and the 0.645 s opening of the standings.
  m_loop.Advance(0.7);
  EXPECT_FALSE(popup.IsShowing());
  GameRacePopup* standings = GameRacePopup::Instance();
  ASSERT_NE(standings, nullptr);
  EXPECT_TRUE(standings->IsShowing());
  standings->ButtonOKClickEvent();
  m_loop.Advance(0.5);
  EXPECT_EQ(followUps, 2) << "and again when the standings close";
  EXPECT_FALSE(standings->IsShowing());
}

TEST_F(RaceScreensTest, WithoutAVideoTheNoticeShowsAndCloseKeepsTheRaceOnOffer) {
  int followUps = 0;
  ASSERT_TRUE(m_assets->OpenGameRaceEvent());
  OpenRacePopup& popup = Invite([&] { ++followUps; });
  LocalAdNetwork::Settings none = Ads().GetSettings();
  // A fill rate of 0 means that no ad can be had. Reset comes after the new settings, so the tap
  // below does not meet an ad from before.
  none.fillRate = 0;
  Ads().SetSettings(none);
  Ads().Reset();
  popup.ButtonStartClickEvent();
  EXPECT_FALSE(Ads().IsShowingAd());
  SceneController* home = SceneController::HomeScene();
  ASSERT_TRUE(home->GameTipsText);
  EXPECT_EQ(home->GameTipsText->Get<Text>()->text, "No video available right now. Try again later.");

  popup.ButtonCloseClickEvent();
  m_loop.Advance(0.5);
  EXPECT_FALSE(popup.IsShowing());
  EXPECT_EQ(followUps, 1);
  EXPECT_TRUE(m_assets->GetIsShowRaceIcon()) << "still on offer";
  int remaining = 0;
  EXPECT_FALSE(m_assets->GetIsPlayingRace(remaining));
}

// --- standings and result

TEST_F(RaceScreensTest, TheStandingsMarkThePlayerAndMeasureBarsFromTheStart) {
  MakeHomeScreen();
  m_assets->SetTotalStar(3500);
  // The third value is the robot's minutes from its own start to the target and the last its stars
  // at the start, which give the stars it gains per whole minute, as worked out below.
  StoreRace(90, {{"Ana", 1, 720, 1100, 1100},
                 {"Bo", 2, 2400, 1150, 1150},
                 {"Cy", 3, 1200, 1120, 1120},
                 {"Di", 4, 600, 1190, 1190}});
  PopupController::ShowGamePopupEvent(PopupKind::GameRacePopup, "", nullptr);
  m_loop.Advance(0.7);
  GameRacePopup& popup = *GameRacePopup::Instance();
  const Node& root = popup.GetNode();
  // Di: 1190 + 90 * (4810 div 600 = 8) = 1910; Ana 1100 + 90 * 6 = 1640; Cy 1120 + 90 * 4 = 1480;
  // Bo 1150 + 90 * 2 = 1330; the player 3500 leads.
  EXPECT_EQ(TextOf(root, "BackImage/Rows/Row0/Name"), "Sam");
  EXPECT_EQ(TextOf(root, "BackImage/Rows/Row1/Name"), "Di");
  EXPECT_EQ(TextOf(root, "BackImage/Rows/Row4/Name"), "Bo");
  // Rows show the stars won since the start, not the totals: 3500 - 1000 = 2500 for the player and
  // 1910 - 1000 = 910 for Di.
  EXPECT_EQ(TextOf(root, "BackImage/Rows/Row0/Stars"), "2,500");
  EXPECT_EQ(TextOf(root, "BackImage/Rows/Row1/Stars"), "910");
  // 2500 of the 5000 stars between start and target fill half of the bar.
  EXPECT_FLOAT_EQ(root.Find("BackImage/Rows/Row0/Bar/Fill")->Get<Image>()->fillAmount, 0.5f);
  EXPECT_TRUE(root.Find("BackImage/Rows/Row0/You")->Active());
  EXPECT_FALSE(root.Find("BackImage/Rows/Row1/You")->Active());
  EXPECT_EQ(root.Find("BackImage/Rows/Row1/Avatar")->Get<Image>()->sprite, "avatar_4");
  EXPECT_EQ(TextOf(root, "BackImage/TargetText"), "Be first to reach 6,000 stars!");
  EXPECT_EQ(TextOf(root, "BackImage/ToGoText"), "2,500 stars to go");
  // 24 hours less the 90 minutes already run.
  EXPECT_EQ(TextOf(root, "BackImage/TimePill/Text"), "Ends in 22:30:00");
  m_loop.Advance(0.1);
  // 61 seconds take 22:30:00 to 22:28:59 and complete the 91st minute, in which Di gains 8 stars,
  // from 910 to 918.
  now += std::chrono::seconds(61);
  m_loop.Advance(0.3);  // the countdown looks at the clock four times a second
  EXPECT_EQ(TextOf(root, "BackImage/TimePill/Text"), "Ends in 22:28:59");
  EXPECT_EQ(TextOf(root, "BackImage/Rows/Row1/Stars"), "918") << "a minute later the robots moved";
  // One star short of the target calls for the singular form of the text.
  m_assets->SetTotalStar(5999);
  popup.Refresh();
  EXPECT_EQ(TextOf(root, "BackImage/ToGoText"), "1 star to go");
  m_assets->SetTotalStar(6000);
  popup.Refresh();
  EXPECT_EQ(TextOf(root, "BackImage/ToGoText"), "Target reached!");
}

TEST_F(RaceScreensTest, ResultsPayByPlace) {
  struct Case {
    const char* name;
    int playerStars;
    int minutesAgo;
    std::vector<RobotInfo> robots;
    int place, gems;
    const char* tips;
  };
  // Robots stored with 6000 stars are at the target already and rank ahead of the player, even one
  // with 6200. In the last case the day is over at 5900 stars, and the place is 5 although only
  // one robot is stored.
  const Case cases[] = {
      {"first", 6000, 60, {{"Ana", 1, 720, 1100, 1100}, {"Bo", 2, 900, 1100, 1100}}, 1, 150, "You won the race!"},
      {"third behind two robots at the target",
       6200,
       60,
       {{"Ana", 1, 720, 6000, 1100}, {"Bo", 2, 900, 6000, 1100}, {"Cy", 3, 1200, 1100, 1100}},
       3,
       50,
       "You made the top three!"},
      {"fourth",
       6000,
       60,
       {{"Ana", 1, 720, 6000, 1100},
        {"Bo", 2, 900, 6000, 1100},
        {"Cy", 3, 1200, 6000, 1100},
        {"Di", 4, 1200, 1100, 1100}},
       4,
       0,
       "Not this time. Try the next race!"},
      {"the day ended first", 5900, 24 * 60, {{"Ana", 1, 720, 1100, 1100}}, 5, 0, "Not this time. Try the next race!"},
  };
  MakeHomeScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_assets->SetTotalStar(c.playerStars);
    StoreRace(c.minutesAgo, c.robots);
    const int gems = m_assets->GemCoin();
    int followUps = 0;
    PopupController::ShowGamePopupEvent(PopupKind::RaceGiftPopup, "", [&] { ++followUps; });
    RaceGiftPopup& popup = *RaceGiftPopup::Instance();
    // Place and payment are settled when the popup opens, before the clock moves, so leaving the
    // popup early cannot lose the gems.
    EXPECT_EQ(popup.Place(), c.place);
    EXPECT_EQ(m_assets->GemCoin(), gems + c.gems) << "paid at once";
    int remaining = 0;
    EXPECT_FALSE(m_assets->GetIsPlayingRace(remaining)) << "the race is over either way";
    m_loop.Advance(1.2);
    const Node& root = popup.GetNode();
    EXPECT_EQ(root.Find("BackImage/RewardModule")->Active(), c.gems > 0);
    const char* module = c.gems > 0 ? "BackImage/RewardModule" : "BackImage/OverModule";
    EXPECT_EQ(TextOf(root, std::string(module) + "/TipsGroup/Tips"), c.tips);
    EXPECT_EQ(root.Find(std::string(module) + "/Trophy")->Get<Image>()->sprite, "trophy_" + std::to_string(c.place));
    EXPECT_FLOAT_EQ(root.Find(std::string(module) + "/ButtonGroup")->Opacity(), 1) << "the groups are in";
    if (c.gems > 0) {
      popup.OnClickCollect();
      popup.OnClickCollect();  // one collect only
      // The follow-up runs when the gem flight ends, while the popup is still closing; the next
      // 0.35 s let it disappear.
      m_loop.Advance(1.05);
      EXPECT_EQ(followUps, 1) << "after the flight";
      m_loop.Advance(0.35);
    } else {
      popup.ButtonOKClickEvent();
      m_loop.Advance(0.5);
      EXPECT_EQ(followUps, 1);
    }
    EXPECT_FALSE(popup.IsShowing());
    EXPECT_EQ(m_assets->GemCoin(), gems + c.gems) << "nothing more on collect";
  }
  // Of the four races only the first and the third place paid, so the two others must not have
  // sent an event.
  EXPECT_EQ(GemEvents("RaceReward").size(), 2u);
}

TEST_F(RaceScreensTest, TheGroupsSlideUpAndFadeInOneAfterTheOther) {
  MakeHomeScreen();
  m_assets->SetTotalStar(6000);
  StoreRace(60, {{"Ana", 1, 720, 1100, 1100}});
  PopupController::ShowGamePopupEvent(PopupKind::RaceGiftPopup, "", nullptr);
  const Node& root = RaceGiftPopup::Instance()->GetNode();
  Node* title = root.Find("BackImage/TitleGroup");
  Node* tips = root.Find("BackImage/RewardModule/TipsGroup");
  Node* buttons = root.Find("BackImage/RewardModule/ButtonGroup");
  // The places where the groups come to rest, as the layout sets them. Each starts 100 lower,
  // which is a larger y, and slides up to its place.
  const float titleY = -34, tipsY = 256;
  EXPECT_FLOAT_EQ(title->Position().y, titleY + 100);
  // The first group waits 0.125 s and takes 0.3 s, and each next one starts when the one before
  // has arrived: they end at 0.425, 0.725 and 1.025 s.
  m_loop.Advance(0.125 + 0.3);
  EXPECT_FLOAT_EQ(title->Position().y, titleY);
  EXPECT_FLOAT_EQ(title->Opacity(), 1);
  EXPECT_FLOAT_EQ(tips->Opacity(), 0);
  EXPECT_FLOAT_EQ(buttons->Opacity(), 0);
  m_loop.Advance(0.3);
  EXPECT_FLOAT_EQ(tips->Position().y, tipsY);
  EXPECT_FLOAT_EQ(buttons->Opacity(), 0);
  m_loop.Advance(0.3);
  EXPECT_FLOAT_EQ(buttons->Opacity(), 1);
}

// --- entry points

TEST_F(RaceScreensTest, AfterALevelANewRaceIsOfferedOnceTheLastDayHasPassed) {
  MakeGameScreen();
  m_prefs->SetInt("Englishisshowopenracepopup", 1);  // the home screen offered the first one
  // Twenty hours have passed, so the day of the last race is still running; the four added below
  // make exactly 24, and that is enough for a new offer.
  m_prefs->SetString("Englishgameraceplaytime", Clock::ToText(now - std::chrono::hours(20)));
  PopupController::ShowGamePopupEvent(PopupKind::SettlementPop, "", nullptr, {});
  m_loop.Advance(1);
  EXPECT_EQ(OpenRacePopup::Instance(), nullptr) << "the last race's day still runs";

  GameFinishedPop::Instance()->HidePopupEvent(nullptr);
  m_loop.Advance(0.5);
  now += std::chrono::hours(4);
  PopupController::ShowGamePopupEvent(PopupKind::SettlementPop, "", nullptr, {});
  m_loop.Advance(1);
  ASSERT_NE(OpenRacePopup::Instance(), nullptr);
  EXPECT_TRUE(OpenRacePopup::Instance()->IsShowing());
  EXPECT_TRUE(m_assets->GetIsShowRaceIcon());
}

TEST_F(RaceScreensTest, AfterALevelThatReachesTheTargetTheResultOpens) {
  MakeGameScreen();
  m_prefs->SetInt("Englishisshowopenracepopup", 1);
  // Above the stored target of 6000, while the one robot has had only 300 minutes and is far from
  // it, so the place is 1.
  m_assets->SetTotalStar(6100);
  StoreRace(300, {{"Ana", 1, 720, 1100, 1100}});
  PopupController::ShowGamePopupEvent(PopupKind::SettlementPop, "", nullptr, {});
  m_loop.Advance(1);
  ASSERT_NE(RaceGiftPopup::Instance(), nullptr);
  EXPECT_EQ(RaceGiftPopup::Instance()->Place(), 1);
}

// --- one whole race

TEST_F(RaceScreensTest, OneWholeRaceFromTheInvitationToThePayment) {
  m_random.Seed(15);
  m_assets->SetShowDailyGiftPanel(true);               // today's gift was taken
  m_prefs->SetInt("Englishisshowplayernamepopup", 1);  // and the name chosen
  m_assets->SetFacebookLoginAsked(true);               // and the social login offered
  m_scenes.LoadScene(HomeController::kSceneName);
  m_loop.Advance(1.2);  // logo, home module, chain: the invitation opens by itself
  OpenRacePopup* invite = OpenRacePopup::Instance();
  ASSERT_NE(invite, nullptr);
  ASSERT_TRUE(invite->IsShowing());
  m_loop.Advance(2.8);
  // The stored robots are kept to compare with the next race, which must draw its own.
  const std::string robots = m_prefs->GetString("Englishrobotsinfosjson");
  invite->ButtonStartClickEvent();
  WatchVideo(true);
  m_loop.Advance(0.7);
  GameRacePopup* standings = GameRacePopup::Instance();
  ASSERT_TRUE(standings && standings->IsShowing());
  // Rows count from 0, so 4 is the last of five: the player starts level at 0 while the robots
  // have a small lead.
  EXPECT_EQ(standings->Standings().playerRow, 4) << "robots start ahead";
  standings->ButtonOKClickEvent();
  m_loop.Advance(0.5);

  HomeController& home = *HomeController::Instance;
  EXPECT_FALSE(home.OpenRaceButton->Active());
  ASSERT_TRUE(home.PlayRaceObject->Active());
  GameRaceObject& widget = *home._RaceObject;
  EXPECT_EQ(TextOf(widget.GetNode(), "TimePill/Text"), "Ends in 24:00:00");
  EXPECT_EQ(TextOf(widget.GetNode(), "ToGoText"), "5,000 stars to go");

  // Six hours and a few levels later the robots have moved and the player leads.
  now += std::chrono::hours(6);
  // 2600 of the 5000 stars are won, which leaves the 2,400 shown by the widget.
  m_assets->SetTotalStar(m_assets->TotalStar() + 2600);
  m_loop.Advance(0.3);  // the countdown looks at the clock four times a second
  const int leaderStars = widget.Standings().players[0].CurrentStarValue;
  EXPECT_GT(leaderStars, 1000 + 50);
  EXPECT_EQ(TextOf(widget.GetNode(), "ToGoText"), "2,400 stars to go");
  widget.OnClickRaceObject();
  m_loop.Advance(0.7);
  ASSERT_TRUE(GameRacePopup::Instance()->IsShowing());
  GameRacePopup::Instance()->ButtonOKClickEvent();
  m_loop.Advance(0.5);

  // The day ends while the home screen is shown: the result opens by itself.
  const int gems = m_assets->GemCoin();
  // With the six hours from before this makes 24, the end of the race. The player stands at 3600
  // of 6000 stars, so the result is the last place and no gems.
  now += std::chrono::hours(18);
  m_loop.Advance(0.3);  // the countdown looks at the clock four times a second
  RaceGiftPopup* result = RaceGiftPopup::Instance();
  ASSERT_TRUE(result && result->IsShowing());
  EXPECT_EQ(result->Place(), 5) << "the target was not reached in time";
  EXPECT_EQ(m_assets->GemCoin(), gems);
  m_loop.Advance(1.2);
  result->ButtonOKClickEvent();
  m_loop.Advance(0.5);
  EXPECT_FALSE(home.PlayRaceObject->Active());
  EXPECT_FALSE(home.OpenRaceButton->Active());

  // The next race, played to the end: reached in time, paid by place.
  ASSERT_TRUE(m_assets->OpenGameRaceEvent());
  m_assets->SetShowDailyGiftPanel(true);  // the new day's gift was taken
  // Loading the scene again replaces the home screen and its popups, so the controller is fetched
  // anew and `home` and `widget` are not used after this point.
  m_scenes.LoadScene(HomeController::kSceneName);
  m_loop.Advance(1.2);
  HomeController& again = *HomeController::Instance;
  ASSERT_TRUE(again.OpenRaceButton->Active()) << "a race on offer shows its button";
  again.ButtonOpenRaceClickEvent();
  m_loop.Advance(2.8);
  EXPECT_NE(m_prefs->GetString("Englishrobotsinfosjson"), robots) << "new robots";
  OpenRacePopup::Instance()->ButtonStartClickEvent();
  WatchVideo(true);
  m_loop.Advance(0.7);
  GameRacePopup::Instance()->ButtonOKClickEvent();
  m_loop.Advance(0.5);
  now += std::chrono::minutes(30);
  m_assets->SetTotalStar(m_assets->GetRaceTargetStarCount());
  m_scenes.LoadScene(HomeController::kSceneName);
  m_loop.Advance(1.2);
  // Fetched again for the same reason: the earlier result popup went with the earlier home screen.
  result = RaceGiftPopup::Instance();
  ASSERT_TRUE(result && result->IsShowing());
  EXPECT_EQ(result->Place(), 1) << "no robot reaches the target in half an hour";
  EXPECT_EQ(m_assets->GemCoin(), gems + 150);
  m_loop.Advance(1.2);
  result->OnClickCollect();
  m_loop.Advance(1.5);
  EXPECT_FALSE(result->IsShowing());
  // Two races have ended, but only the won one paid, so there is a single reward event.
  EXPECT_EQ(GemEvents("RaceReward").size(), 1u);
}

}  // namespace
}  // namespace wp
