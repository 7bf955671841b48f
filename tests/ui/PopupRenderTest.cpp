// The popups drawn by the real renderer headless: every sprite their layouts name exists, and
// every label fits its box at the font size the layout allows. With WP_SHOTS_DIR set, the frames
// are also saved there as PNGs to look at.
#include "UiFixture.h"
#include "app/Fonts.h"
#include "app/Frontend.h"
#include "engine/TextMeasure.h"
#include "frame/Clock.h"
#include "frame/UtilityText.h"
#include "ui/CollectAwardItemsPopup.h"
#include "ui/DailyLoginPopup.h"
#include "ui/ErrorCard.h"
#include "ui/GameFinishedPop.h"
#include "ui/GameRacePopup.h"
#include "ui/GameSetPopup.h"
#include "ui/GameTipsPopup.h"
#include "ui/GetFreeCoinPop.h"
#include "ui/GetFreeGemPop.h"
#include "ui/GetRewardPop.h"
#include "ui/HelpPop.h"
#include "ui/HomeController.h"
#include "ui/HomeScene.h"
#include "ui/OpenRacePopup.h"
#include "ui/PlayerNamePopup.h"
#include "ui/RaceGiftPopup.h"
#include "ui/RatePop.h"
#include "ui/RewardGiftPanel.h"
#include "ui/VideoFailedPop.h"

#include <cstdlib>
#include <fstream>

namespace wp {
namespace {

// Puts the real fonts, text measurer and headless front end on top of the common fixture. A test
// brings a screen into some state, moves the virtual clock to a telling moment and calls Shoot,
// which draws and checks that frame.
class PopupRenderTest : public uitest::UiTest {
 protected:
  // The order follows the dependencies: the measurer uses the fonts, and the front end uses both.
  // A failed assert here makes GoogleTest skip the test body but still run TearDown.
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(fonts.Load(app::Fonts::DefaultFolders(""))) << fonts.Error();
    measurer = std::make_unique<app::TtfTextMeasurer>(fonts);
    // The engine measures labels with the real font from here on, so layout and fit checks use
    // true widths. It holds a plain pointer, so the measurer must stay alive while text is
    // measured.
    Engine().text = measurer.get();
    app::FrontendOptions options;
    options.headless = true;
    std::string error;
    frontend = app::Frontend::Open(options, fonts, *measurer, &error);
    ASSERT_TRUE(frontend) << error;
    screen = &MakeGameScreen();
    // A backdrop on the game screen's own node, so popups are drawn over a filled stage and not
    // over an empty one.
    Image& stage = screen->GetNode().Add<Image>();
    stage.sprite = "stage";
    frontend->SetRoot(m_stage.get());
  }
  // The front end lets go of the node tree and is destroyed before the base takes the tree down.
  // It may be null when SetUp stopped early.
  void TearDown() override {
    if (frontend) frontend->SetRoot(nullptr);
    frontend.reset();
    UiTest::TearDown();
  }

  // Draws the frame, checks it, and saves it when asked to.
  void Shoot(const std::string& name) {
    // Drawing comes before the check because the list of missing sprites concerns what has been
    // drawn. It is not cleared here, so a missing sprite also fails the later shots of the same
    // test.
    frontend->Draw(m_loop.Now());
    // The begin() in the message is evaluated only when the expectation fails, that is when the
    // set has an element to name.
    EXPECT_TRUE(frontend->GetRenderer().Sprites().MissingLogged().empty())
        << "unknown sprite: " << *frontend->GetRenderer().Sprites().MissingLogged().begin();
    CheckTextsFit(*m_stage);
    // Without the variable the test only checks. With it, the folder must already exist, since
    // opening the file does not create folders; a shot of the same name is overwritten.
    if (const char* dir = std::getenv("WP_SHOTS_DIR")) {
      std::vector<unsigned char> png = frontend->CapturePng(frontend->StageRect());
      std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
  }
  // Labels of shown nodes fit their box (shrinking labels at their smallest size at most).
  void CheckTextsFit(const Node& node) {
    // An inactive node ends the walk for its whole subtree, since nothing below it is shown.
    if (!node.ActiveInHierarchy()) return;
    if (const Text* text = node.Get<Text>(); text && !text->text.empty() && !text->wrap) {
      // A shrinking label is measured at its minimum size because it may get that small before it
      // overflows. Wrapping labels were left out above, as the width of a single line says nothing
      // about them.
      const float size = text->shrinkToFit ? text->minFontSize : text->fontSize;
      const Vec2 box = Engine().text->Measure(text->text, size, text->bold);
      // Half a unit is allowed for rounding: in a box 200 wide a text of 200.5 passes and one of
      // 201 fails. Only the width is compared, not the height.
      EXPECT_LE(box.x, node.Size().x + 0.5f) << node.Path() << " \"" << text->text << "\" does not fit";
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CheckTextsFit(*node.Child(i));
  }

  // Members are destroyed in reverse order, so the front end goes before the measurer and the
  // measurer before the fonts, each user ahead of what it uses.
  app::Fonts fonts;
  std::unique_ptr<app::TtfTextMeasurer> measurer;
  std::unique_ptr<app::Frontend> frontend;
  // Not owned: the screen belongs to the node tree of the base fixture. Tests use it to show the
  // floating tip or to hang an error card on it.
  uitest::TestGameScreen* screen = nullptr;
};

TEST_F(PopupRenderTest, SettlementStagesDrawCompletely) {
  auto levels = std::make_shared<GameLevelAsset>();
  // Six levels are enough for the current grade 5 and one level after it.
  for (int grade = 1; grade <= 6; ++grade) levels->CommonLevels.push_back({grade, {}});
  m_assets->CurrentGameLevelAsset = levels;

  for (LanguageType language : {LanguageType::English, LanguageType::Spain, LanguageType::Portugal}) {
    SCOPED_TRACE(static_cast<int>(language));
    m_localization->SwitchLanguage(language, false);
    m_assets->SetGameGradeNumber(5);  // progress and scores are kept per language
    m_assets->OpenGameRaceEvent();    // a race on offer: the settlement opens no invitation
    m_assets->SetRoundFirst(100);
    m_assets->SetRoundSecond(70);
    m_assets->SetRoundThird(160);
    const std::string tag = language == LanguageType::English ? "en" : language == LanguageType::Spain ? "es" : "pt";
    PopupController::ShowGamePopupEvent(PopupKind::SettlementPop, "", nullptr, {});
    // The open timeline ends at 0.645 s, so 0.7 s shows the popup settled. The other tests of this
    // class use the same wait.
    m_loop.Advance(0.7);
    Shoot("settlement-pick-" + tag);
    GameFinishedPop& popup = *GameFinishedPop::Instance();
    popup.GetNode().Find("BackImage/Cards/Card1")->Get<Button>()->Click();
    // A short step catches the card in the middle of its flip; the 0.55 s that follow let it
    // finish turning.
    m_loop.Advance(0.15);
    Shoot("settlement-flip-" + tag);
    m_loop.Advance(0.55);
    Shoot("settlement-turned-" + tag);
    popup.OnClickClaim();
    m_loop.Advance(0.6);
    Shoot("settlement-claimed-" + tag);
    // Ten coins are too few for the next level, so the click below brings up the shortage and
    // leaves the popup open. The shot is taken at once, without moving the clock.
    m_assets->SetMoneyCoin(10);
    popup.OnClickNext();
    Shoot("settlement-short-" + tag);
    popup.HidePopupEvent(nullptr);
    m_loop.Advance(0.5);
    // The balance is put back so that the next language does not start its shots with the ten
    // coins.
    m_assets->SetMoneyCoin(1500);
  }
}

TEST_F(PopupRenderTest, ErrorCardsDrawCompletelyInEveryLanguage) {
  // Pairs of title and message keys. With three buttons and three languages they make 4 x 3 x 3 =
  // 36 cards.
  const std::pair<const char*, const char*> cards[] = {
      {"ContentMissingTitle", "ContentMissingText"},
      {"ContentMissingTitle", "LevelMissingText"},
      {"BrokenTitle", "BrokenPopupText"},
      {"BrokenTitle", "BrokenSceneText"},
  };
  for (LanguageType language : {LanguageType::English, LanguageType::Spain, LanguageType::Portugal}) {
    m_localization->SwitchLanguage(language, false);
    // The damaged-store notice, in the floating tip.
    screen->ShowGameTipsObject(LocalizationController::GetLocaleTextForKey("StoreDamagedNotice", "????"));
    const Node* tip = screen->GameTipsText.Get();
    // The notice is checked with the full layout because CheckTextsFit passes over wrapping
    // labels.
    EXPECT_TRUE(LayOutText(*tip->Get<Text>(), tip->Size()).fits) << static_cast<int>(language);
    // Longer than the tip's 2 s run, so it is gone before the first card is drawn.
    m_loop.Advance(2.5);
    for (const char* button : {"ButtonHome", "OK", "Quit"}) {
      for (const auto& [title, message] : cards) {
        SCOPED_TRACE(std::string(message) + " " + button + " " + std::to_string(static_cast<int>(language)));
        auto text = [](const char* key) { return LocalizationController::GetLocaleTextForKey(key, "????"); };
        // The number goes to each message as a format argument, so a message with a placeholder is
        // measured with four digits in it.
        ErrorCard& card = ErrorCard::Show(screen->GetNode(), text(title), Utility::Text::Format(text(message), 1234),
                                          text(button), [] {});
        // The name holds neither button nor language, so each message's nine shots go to one file,
        // and the one that remains shows the last button in the last language.
        Shoot(std::string("error-") + message);
        for (const char* path : {"Panel/Title", "Panel/Message", "Panel/Button/Text"}) {
          const Node* node = card.GetNode().Find(path);
          // These labels are laid out in their own boxes, which also covers text that wraps; a
          // longer translation that overflows fails with the path of its label.
          EXPECT_TRUE(LayOutText(*node->Get<Text>(), node->Size()).fits) << path << " overflows";
        }
      }
    }
  }
}

TEST_F(PopupRenderTest, TipsDrawCompletely) {
  PopupController::ShowGamePopupEvent(PopupKind::GameTipsPopup, "", nullptr,
                                      MakeArgs(std::string("The connection was lost. Check it and try again.")));
  PopupController::ShowGameTipsEvent("", true);
  // At 0.7 s the popup has finished opening (0.645 s) and the tip is still in its 1.5 s of
  // standing still, so one frame shows both settled.
  m_loop.Advance(0.7);
  Shoot("tips");
}

TEST_F(PopupRenderTest, HomeScreenAndNoticesDrawCompletelyInEveryLanguage) {
  m_assets->AssetIsLoaded = true;
  for (LanguageType language : {LanguageType::English, LanguageType::Spain, LanguageType::Portugal}) {
    SCOPED_TRACE(static_cast<int>(language));
    m_localization->SwitchLanguage(language, false);
    const std::string tag = language == LanguageType::English ? "en" : language == LanguageType::Spain ? "es" : "pt";
    m_assets->SetGameGradeNumber(128);  // long numbers: the level, the price, the balances
    m_assets->SetMoneyCoin(1234567);
    m_assets->SetGemCoin(98765);
    m_assets->SetTotalStar(45210);
    m_assets->SetShowDailyGiftPanel(true);  // the home screen itself, without the daily gift
    // The home scene is added beside the game screen. While it lives, popups open in its layer,
    // because home takes precedence over the game.
    Node& scene = m_stage->AddChild("HomeScene");
    ASSERT_TRUE(BuildHomeScene(scene));
    m_loop.Advance(1.1);
    Shoot("home-" + tag);

    PopupController::ShowGamePopupEvent(PopupKind::TipPop);
    m_loop.Advance(0.7);
    // The shot comes before the step to the right, so the first file shows the page that opens
    // first.
    for (int page = 0; page < 5; ++page) {
      Shoot("help-" + std::to_string(page + 1) + "-" + tag);
      HelpPop::Instance()->OnClickRight();
    }
    HelpPop::Instance()->HidePop();
    m_loop.Advance(0.5);

    // The network goes down before the popup is opened, so the popup appears in the state it is
    // meant for. It comes back up right after the shot.
    m_platform.SetNetworkReachable(false);
    PopupController::ShowGamePopupEvent(PopupKind::NetworkTipsPopup, "", nullptr);
    m_loop.Advance(0.7);
    Shoot("network-" + tag);
    m_platform.SetNetworkReachable(true);

    PopupController::ShowGamePopupEvent(PopupKind::GameQuitPopup);
    m_loop.Advance(0.7);
    Shoot("quit-" + tag);

    m_assets->SetMoneyCoin(10);
    HomeController::Instance->ButtonPlayGameClickEvent();  // the not-enough-coins tip
    // The tip stands still for its first 1.5 s, so after 0.1 s it is at full opacity.
    m_loop.Advance(0.1);
    Shoot("home-short-" + tag);
    // Each language builds the scene anew, so the old one is destroyed and the loop given a moment
    // before the next pass.
    scene.Destroy();
    m_loop.Advance(0.1);
  }
}

TEST_F(PopupRenderTest, RaceScreensDrawCompletelyInEveryLanguage) {
  DateTime now = *Clock::Make(2026, 5, 4, 9, 0, 0);
  // The race reads this clock, not the loop: advancing the loop plays animations, while only a
  // change of `now` ages the race.
  Clock::SetSource([&] { return now; });
  m_assets->AssetIsLoaded = true;
  // The robots are drawn at random; a fixed seed gives the same names and numbers in every run.
  m_random.Seed(5);
  for (LanguageType language : {LanguageType::English, LanguageType::Spain, LanguageType::Portugal}) {
    SCOPED_TRACE(static_cast<int>(language));
    m_localization->SwitchLanguage(language, false);
    const std::string tag = language == LanguageType::English ? "en" : language == LanguageType::Spain ? "es" : "pt";
    m_assets->SetGameGradeNumber(25);
    m_assets->SetTotalStar(123456);
    m_assets->SetGemCoin(98765);
    // Long names, to try the width of the name labels in the slots and the standings.
    m_assets->SetPlayerName(language == LanguageType::English ? "Maximilian" : "Guilhermina");
    m_assets->SetPlayerPhoto(6);
    m_assets->SetShowDailyGiftPanel(true);
    m_assets->SetFacebookLoginAsked(true);
    m_assets->IsShowPlayerNamePopup();  // the name prompt was shown before
    Node& scene = m_stage->AddChild("HomeScene");
    ASSERT_TRUE(BuildHomeScene(scene));
    m_loop.Advance(1.2);  // the chain opens the invitation by itself
    ASSERT_TRUE(OpenRacePopup::Instance() && OpenRacePopup::Instance()->IsShowing());
    // The search flickers for 2.2 s, so this moment lies inside it. With the 2.3 s that follow,
    // the buttons are in as well, which takes until 2.75 s.
    m_loop.Advance(0.6);
    Shoot("race-invite-search-" + tag);
    m_loop.Advance(2.3);
    Shoot("race-invite-" + tag);
    OpenRacePopup::Instance()->ButtonCloseClickEvent();
    m_loop.Advance(0.5);
    Shoot("race-offer-button-" + tag);

    // A race running for five hours, the player a little behind the leaders.
    m_assets->SetGameRaceStartEvent();
    now += std::chrono::hours(5);
    m_assets->SetTotalStar(m_assets->TotalStar() + 2150);
    // Refreshed by hand after the jump in time and stars, so the widget does not depend on when
    // its countdown next looks at the clock.
    HomeController::Instance->RefreshRaceWidgets();
    m_loop.Advance(0.1);
    Shoot("race-widget-" + tag);
    PopupController::ShowGamePopupEvent(PopupKind::GameRacePopup, "", nullptr);
    m_loop.Advance(0.7);
    Shoot("race-standings-" + tag);
    GameRacePopup::Instance()->ButtonOKClickEvent();
    m_loop.Advance(0.5);

    m_assets->SetTotalStar(m_assets->GetRaceTargetStarCount());
    PopupController::ShowGamePopupEvent(PopupKind::RaceGiftPopup, "", nullptr);
    // The title group slides between 0.125 and 0.425 s, so 0.3 s catches it moving while the later
    // groups have not begun. One second later the last group has arrived too, at 1.025 s.
    m_loop.Advance(0.3);
    Shoot("race-result-sliding-" + tag);
    m_loop.Advance(1.0);
    Shoot("race-result-win-" + tag);
    RaceGiftPopup::Instance()->OnClickCollect();
    // The collected gems are still in flight, which takes about a second; the next step lets the
    // flight and the close finish.
    m_loop.Advance(0.5);
    Shoot("race-result-collect-" + tag);
    m_loop.Advance(1.0);

    m_assets->SetGameRaceStartEvent();
    // A race lasts 24 hours, so after 25 it is over without the target being reached, and the
    // popup shows the other module.
    now += std::chrono::hours(25);
    PopupController::ShowGamePopupEvent(PopupKind::RaceGiftPopup, "", nullptr);
    m_loop.Advance(1.3);
    Shoot("race-result-over-" + tag);
    RaceGiftPopup::Instance()->ButtonOKClickEvent();
    m_loop.Advance(0.5);
    scene.Destroy();
    m_loop.Advance(0.1);
  }
  // `now` is a local captured by reference, so the clock must stop reading it before the test
  // returns.
  Clock::SetSource({});
}

TEST_F(PopupRenderTest, SettingsProfileRatingAndLoginPopupsDrawCompletelyInEveryLanguage) {
  for (LanguageType language : {LanguageType::English, LanguageType::Spain, LanguageType::Portugal}) {
    SCOPED_TRACE(static_cast<int>(language));
    m_localization->SwitchLanguage(language, false);
    const std::string tag = language == LanguageType::English ? "en" : language == LanguageType::Spain ? "es" : "pt";
    // The arguments are taken by value and moved on, so a call without any passes an empty list.
    auto shoot = [&](PopupKind kind, const std::string& name, EventArgs infos = {}) {
      PopupController::ShowGamePopupEvent(kind, "", nullptr, std::move(infos));
      m_loop.Advance(0.7);
      Shoot(name + "-" + tag);
    };
    // Switches the popups off directly, without the close timeline or its continuation, so the
    // next shot shows one popup alone at no cost in time.
    auto hideAll = [&] {
      Node* layer = PopupController::CurrentPopupModule();
      for (std::size_t i = 0; layer && i < layer->ChildCount(); ++i) layer->Child(i)->SetActive(false);
    };
    shoot(PopupKind::GameSetPopup, "settings");
    m_sound->SetMusicEnabled(false);
    // The popup is still open here; opening it again makes it show the changed music setting.
    shoot(PopupKind::GameSetPopup, "settings-music-off");
    m_sound->SetMusicEnabled(true);
    GameSetPopup::Instance()->ShowLanguagePopupEvent();
    Shoot("settings-language-" + tag);
    hideAll();
    m_assets->SetPlayerName("Maximiliano Sol");
    shoot(PopupKind::PlayerNamePopup, "name");
    // A tab inside a name is not accepted, so the save is refused and the popup stays to show the
    // reason.
    PlayerNamePopup::Instance()->NameInput()->SetText("two\tparts");
    PlayerNamePopup::Instance()->ButtonSaveClickEvent(false);
    Shoot("name-refused-" + tag);
    hideAll();
    m_assets->SetPlayerPhoto(9);
    shoot(PopupKind::PlayerInfoPopup, "profile");
    hideAll();
    shoot(PopupKind::PrepositionPop, "rate-forward");
    hideAll();
    shoot(PopupKind::RateTipsPopup, "rate-tips");
    hideAll();
    shoot(PopupKind::RateGamePopup, "rate-stars");
    // The star nodes count from zero, so Star2 is the third star.
    RatePop::Instance()->GetNode().Find("BackImage/Stars/Star2")->Get<Button>()->Click();
    Shoot("rate-stars-three-" + tag);
    hideAll();
    shoot(PopupKind::FacebookLoginPopup, "login", MakeArgs(true));
    hideAll();
  }
}

TEST_F(PopupRenderTest, RewardsAndOffersDrawCompletelyInEveryLanguage) {
  m_assets->GetGameDefaultAsset();
  for (LanguageType language : {LanguageType::English, LanguageType::Spain, LanguageType::Portugal}) {
    SCOPED_TRACE(static_cast<int>(language));
    m_localization->SwitchLanguage(language, false);
    const std::string tag = language == LanguageType::English ? "en" : language == LanguageType::Spain ? "es" : "pt";
    m_assets->SetMoneyCoin(1234567);  // long numbers in every counter
    m_assets->SetGemCoin(98765);
    // Closes in the regular way and waits 0.5 s, longer than the 0.4 s close, so the popup is gone
    // before the next one is shot. A popup that was never made is passed over.
    auto close = [this](BasePopup* popup) {
      if (popup) popup->HidePopupEvent(nullptr);
      m_loop.Advance(0.5);
    };

    // The daily gift: closed boxes, then after the first pick with its countdown.
    PopupController::ShowGamePopupEvent(PopupKind::DailyLoginPopup, "", nullptr, MakeArgs(false, true));
    m_loop.Advance(0.7);
    Shoot("daily-" + tag);
    DailyLoginPopup::Instance()->OnClickGiftButton(1);
    m_loop.Advance(0.1);
    Shoot("gift-closed-" + tag);
    RewardGiftPanel::Instance()->OnClickOpenButton();
    // The shots follow the gift through its phases: the box opening at 0.9 s, and 4.6 s later the
    // offer that appears once the opening is over.
    m_loop.Advance(0.9);
    Shoot("gift-opening-" + tag);
    m_loop.Advance(4.6);
    Shoot("gift-offer-" + tag);
    RewardGiftPanel::Instance()->OnClickCollectButton();
    m_loop.Advance(0.5);
    Shoot("gift-collect-" + tag);
    m_loop.Advance(0.7);
    Shoot("daily-picked-" + tag);
    close(DailyLoginPopup::Instance());

    // The chapter gift of every tenth level.
    PopupController::ShowGamePopupEvent(PopupKind::RewardGiftPopup, "", nullptr, MakeArgs(AwardItem{1001, 500}, true));
    RewardGiftPanel::Instance()->OnClickOpenButton();
    m_loop.Advance(3);
    Shoot("gift-chapter-" + tag);
    RewardGiftPanel::Instance()->OnClickCollectButton();
    m_loop.Advance(1.2);

    // The amounts have five, three and one digits, so counters of different widths stand side by
    // side.
    PopupController::ShowGamePopupEvent(PopupKind::CollectItemsPopup, "", nullptr,
                                        MakeArgs(std::vector<AwardItem>{{1001, 12500}, {1002, 250}, {3001, 2}}));
    m_loop.Advance(0.7);
    Shoot("collect-" + tag);
    close(CollectAwardItemsPopup::Instance());

    PopupController::ShowGamePopupEvent(PopupKind::VideoGemPop, "", nullptr);
    m_loop.Advance(0.7);
    Shoot("offer-gems-" + tag);
    close(GetFreeGemPop::Instance());
    PopupController::ShowGamePopupEvent(PopupKind::VideoCoinPop, GetFreeCoinPop::kHeaderReason);
    m_loop.Advance(0.7);
    Shoot("offer-coins-" + tag);
    close(GetFreeCoinPop::Instance());

    m_assets->EnterShopType = 1;
    PopupController::ShowGamePopupEvent(PopupKind::GetRewardPop);
    m_loop.Advance(0.7);
    Shoot("thanks-" + tag);
    GetRewardPop::Instance()->OnClickClose();
    m_loop.Advance(0.5);
    Shoot("thanks-collect-" + tag);
    m_loop.Advance(1.0);

    PopupController::ShowGamePopupEvent(PopupKind::VedioFailedPop);
    m_loop.Advance(0.7);
    Shoot("video-failed-" + tag);
    close(VideoFailedPop::Instance());
  }
}

}  // namespace
}  // namespace wp
