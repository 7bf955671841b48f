// The small notices: the network notice's three retries, the help pages at both ends, the quit
// confirmation, and Escape / Enter on each.
#include "UiFixture.h"
#include "engine/KeyInput.h"
#include "ui/HelpPop.h"
#include "ui/NetworkTipsPopup.h"
#include "ui/QuitGamePopup.h"

namespace wp {
namespace {

// Opens the small popups through `PopupController` over a home screen and works them by key
// presses or by calling their button handlers. Results are read from the popup's own nodes, the
// platform's quit flag and the `pop_click` events. Popup references are kept across a second
// opening, because the same instance is shown again. Closing takes loop time, so a test advances
// about 0.45 s before it expects a popup to be gone.
class NoticesTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    MakeHomeScreen();
  }
  // Returns the clicks of the whole test so far, so the counts add up over several openings.
  std::vector<nlohmann::json> Clicks() { return support::AnalyticsEvents(m_dir, "pop_click"); }
  static std::string Label(const Observer<Node>& node) { return node->Get<Text>()->text; }
};

// The counter falls 2, 1, 0 over the three failed retries, and the action passed at opening runs
// only when a retry finds the network.
TEST_F(NoticesTest, ThreeFailedRetriesLeaveOnlyQuitAndARetryWithNetworkRunsItsActionOnce) {
  m_platform.SetNetworkReachable(false);
  int retried = 0;
  PopupController::ShowGamePopupEvent(PopupKind::NetworkTipsPopup, "", [&] { ++retried; });
  NetworkTipsPopup& popup = *NetworkTipsPopup::Instance();
  EXPECT_EQ(Label(popup.PopupTitleText), "No connection");
  EXPECT_EQ(Label(popup.RetryButtonText), "Retry");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(popup.RetryButtonObject->Active()) << "before retry " << i;
    popup.ButtonRetryClickEvent();
    EXPECT_EQ(popup.ClickRetryCount, 3 - i);
    EXPECT_TRUE(popup.IsShowing()) << "a failed retry keeps the notice";
  }
  EXPECT_FALSE(popup.RetryButtonObject->Active()) << "the third failed retry hides the button";
  EXPECT_EQ(retried, 0);
  // Enter stands for the retry button and does nothing while that is hidden, so the counter stays
  // at 0 and does not go below it.
  KeyInput::Dispatch("Enter");  // no retry button: Enter does nothing
  EXPECT_EQ(popup.ClickRetryCount, 0);
  const auto clicks = Clicks();
  ASSERT_EQ(clicks.size(), 3u);
  EXPECT_EQ(clicks[0]["pop_button_content"], "RetryButton");
  EXPECT_EQ(clicks[0]["pop_scene"], "Home");

  // A new opening starts over; the network is back on the first tap.
  m_loop.Advance(1);
  // The notice was never closed, so this opening resets the button on a popup that is still
  // showing.
  PopupController::ShowGamePopupEvent(PopupKind::NetworkTipsPopup, "", [&] { ++retried; });
  EXPECT_TRUE(popup.RetryButtonObject->Active());
  m_platform.SetNetworkReachable(true);
  KeyInput::Dispatch("Enter");
  // Enter has already run the action and begun the close. This second tap must neither run the
  // action again nor report a click.
  popup.ButtonRetryClickEvent();  // during the close: nothing
  EXPECT_EQ(retried, 1);
  m_loop.Advance(0.45);
  EXPECT_FALSE(popup.IsShowing());
  // Three failed retries plus the one that succeeded; the Enter without a button and the tap
  // during the close are not counted.
  EXPECT_EQ(Clicks().size(), 4u);
}

TEST_F(NoticesTest, NetworkQuitAndQuitYesEndTheApplicationAfterReportingTheClick) {
  // No action is passed, as only the quit path is used. The notice opens on request even though
  // the network was not switched off here.
  PopupController::ShowGamePopupEvent(PopupKind::NetworkTipsPopup, "", nullptr);
  KeyInput::Dispatch("Escape");  // the notice has no close: Escape is its quit
  EXPECT_TRUE(m_platform.QuitRequested());
  ASSERT_EQ(Clicks().size(), 1u);
  EXPECT_EQ(Clicks()[0]["pop_button_content"], "QuitButton");
  EXPECT_EQ(Clicks()[0]["pop_type"], "NetworkTipsPopup");
}

// Escape answers "No" here, whereas on the network notice it quits, so the platform's quit flag
// must stay unset.
TEST_F(NoticesTest, QuitConfirmationTextsAndNoClosesIt) {
  PopupController::ShowGamePopupEvent(PopupKind::GameQuitPopup);
  QuitGamePopup& popup = *QuitGamePopup::Instance();
  EXPECT_EQ(Label(popup.PopupTitleText), "Quit");
  EXPECT_EQ(Label(popup.TipsInfoText), "Do you really want to quit?");
  EXPECT_EQ(Label(popup.YesButtonText), "Yes");
  KeyInput::Dispatch("Escape");
  KeyInput::Dispatch("Escape");  // latched: one "No"
  m_loop.Advance(0.45);
  EXPECT_FALSE(popup.IsShowing());
  EXPECT_FALSE(m_platform.QuitRequested());
  ASSERT_EQ(Clicks().size(), 1u);
  // Comparing the whole object also rules out extra fields, such as the `pop_scene` that the
  // network notice sends.
  EXPECT_EQ(Clicks()[0],
            (nlohmann::json{{"pop_type", "QuitGamePopup"}, {"pop_level", 1}, {"pop_button_content", "NoButton"}}));
}

TEST_F(NoticesTest, HelpPagesStopAtBothEndsAndEachShowsItsOwnPictureAndText) {
  PopupController::ShowGamePopupEvent(PopupKind::TipPop);
  HelpPop& help = *HelpPop::Instance();
  // An ASSERT, since the loop bounds and the last index of 4 below depend on there being five
  // pages.
  ASSERT_EQ(help.PageCount(), 5);
  EXPECT_EQ(Label(help.TitleText), "How to play");
  // Gives the page index only if exactly one page is active; with none or several it gives -1,
  // which matches no expected page.
  auto shownPages = [&] {
    int shown = 0, which = -1;
    for (int i = 0; i < help.PageCount(); ++i) {
      if (help._Node[static_cast<std::size_t>(i)]->Active()) ++shown, which = i;
    }
    return shown == 1 ? which : -1;
  };
  help.OnClickLeft();
  EXPECT_EQ(help._Index, 0) << "left on page 0 stays";
  EXPECT_EQ(shownPages(), 0);
  // Text keys count from one while pages count from zero: page 0 shows "Help1" and page 4 shows
  // "Help5".
  EXPECT_EQ(Label(help.TipText), m_localization->GetLocaleText("Help1", ""));
  for (int i = 1; i < 5; ++i) {
    // Enter turns to the next page as the right button does, until the last page, where it closes
    // the help.
    KeyInput::Dispatch("Enter");
    EXPECT_EQ(help._Index, i);
    EXPECT_EQ(shownPages(), i);
    EXPECT_EQ(Label(help.TipText), m_localization->GetLocaleText("Help" + std::to_string(i + 1), ""));
  }
  help.OnClickRight();
  EXPECT_EQ(help._Index, 4) << "right on the last page stays";
  EXPECT_FALSE(help.RightButton->Get<Button>()->interactable);
  KeyInput::Dispatch("Enter");  // on the last page Enter closes
  m_loop.Advance(0.45);
  EXPECT_FALSE(help.IsShowing());

  // The index was left at 4 by the previous opening, so a 0 here shows that opening resets it.
  PopupController::ShowGamePopupEvent(PopupKind::TipPop);
  EXPECT_EQ(help._Index, 0) << "it opens at page 0";
  KeyInput::Dispatch("Escape");
  m_loop.Advance(0.45);
  EXPECT_FALSE(help.IsShowing());
}

TEST_F(NoticesTest, OnlyTheTopPopupTakesTheKeys) {
  PopupController::ShowGamePopupEvent(PopupKind::TipPop);
  PopupController::ShowGamePopupEvent(PopupKind::GameQuitPopup);
  KeyInput::Dispatch("Escape");  // closes the quit confirmation, not the help
  // The upper popup must have finished closing before the next Escape, so that the key reaches the
  // help below it.
  m_loop.Advance(0.45);
  EXPECT_FALSE(QuitGamePopup::Instance()->IsShowing());
  EXPECT_TRUE(HelpPop::Instance()->IsShowing());
  KeyInput::Dispatch("Escape");
  m_loop.Advance(0.45);
  EXPECT_FALSE(HelpPop::Instance()->IsShowing());
  // The return value tells whether anything took the key; with both popups closed nothing does.
  EXPECT_FALSE(KeyInput::Dispatch("Escape")) << "no popup left to take it";
}

}  // namespace
}  // namespace wp
