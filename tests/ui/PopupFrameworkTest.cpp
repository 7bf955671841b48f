// The popup factory, the shared open and close timelines and the floating tip, on the virtual
// clock with a real store, the real text table and the analytics log.
#include "UiFixture.h"
#include "ui/GameTipsPopup.h"

#include <gmock/gmock.h>

namespace wp {
namespace {

using uitest::UiTest;

// A popup class standing in for kinds whose popup this build does not have; N makes classes
// with separate instance slots.
template <int N>
class ProbePopup : public BasePopup, public SingleInstance<ProbePopup<N>> {
 public:
  // Counts the runs of the registered opener on this one instance. A reused popup keeps its count,
  // so two opens with a count of 2 show that no second instance was made.
  int opens = 0;
};

// The least a popup needs here: a root and a BackImage panel, which the timeline tests watch as
// BackImageObject. The probe classes share this one layout.
constexpr const char* kProbeLayout = R"({
  "name": "ProbePopup", "rect": [0, 0, 720, 1280],
  "children": [ { "name": "BackImage", "rect": [60, 400, 600, 400], "pivot": [0.5, 0.5] } ]
})";

// Registers two instantiations of the probe under two real kinds. They need different N because
// the instance slot belongs to the class: with the same N, both kinds would answer through one
// Instance().
class PopupFrameworkTest : public UiTest {
 protected:
  // The base setup runs first because both registrations go through m_popups. The layout file is
  // in place before a test can open a probe.
  void SetUp() override {
    UiTest::SetUp();
    m_dir.Write("layouts/ProbePopup.json", kProbeLayout);  // found in the shipped data
    Register<3>(PopupKind::GameSetPopup);
    Register<5>(PopupKind::CollectItemsPopup);
  }
  // Binds a kind to ProbePopup<N>. The opener counts the call, starts the shared open timeline
  // with the request's continuation, and returns true to accept the request.
  template <int N>
  void Register(PopupKind kind) {
    m_popups->RegisterPopup(kind, PopupController::EntryFor<ProbePopup<N>>(
                                      "ProbePopup", [](ProbePopup<N>& popup, const PopupRequest& request) {
                                        ++popup.opens;
                                        // Handing on nextEvent is what lets a test observe the end
                                        // of the opening; without it the `over` counter of the
                                        // timeline test would stay at 0.
                                        popup.ShowPopupEvent(request.nextEvent);
                                        return true;
                                      }));
  }
  // Needs a live screen: CurrentPopupModule returns null when there is none, and the result is
  // dereferenced unchecked.
  Node& Layer() { return *PopupController::CurrentPopupModule(); }
};

// --- timelines

TEST_F(PopupFrameworkTest, OpenTimelineHitsItsInstants) {
  MakeGameScreen();
  int over = 0;
  PopupController::ShowGamePopupEvent(PopupKind::GameSetPopup, "", [&] { ++over; }, {});
  auto* popup = ProbePopup<3>::Instance();
  ASSERT_NE(popup, nullptr);
  Node& panel = *popup->BackImageObject;
  Node& group = *popup->PopupCanvasGroup;

  // Before the clock moves, the popup's node is already active while its panel is still hidden and
  // the group starts at 0.2 opacity, not at zero.
  EXPECT_TRUE(popup->GetNode().Active());
  EXPECT_FALSE(panel.Active());
  EXPECT_FLOAT_EQ(group.Opacity(), 0.2f);

  // One row is the state expected at an absolute time since the opening. A negative scale or
  // opacity means the value is not checked at that instant, as in the middle of a tween.
  struct Instant {
    double at;
    bool panelActive;
    float scale;
    float opacity;
    int over;
  } instants[] = {
      {0.124, false, -1, -1, 0},   {0.125, true, 0.0f, -1, 0}, {0.2, true, -1, 1.0f, 0},  {0.375, true, 1.02f, 1, 0},
      {0.525, true, 0.975f, 1, 0}, {0.644, true, -1, 1, 0},    {0.645, true, 1.0f, 1, 1},
  };
  // Advance takes a step and the table holds absolute times, so the previous instant is
  // subtracted: from 0.124 to 0.125 the clock moves by 0.001, which is enough to make the panel
  // appear.
  double now = 0;
  for (const Instant& i : instants) {
    SCOPED_TRACE(i.at);
    m_loop.Advance(i.at - now);
    now = i.at;
    EXPECT_EQ(panel.Active(), i.panelActive);
    if (i.scale >= 0) {
      EXPECT_NEAR(panel.Scale().x, i.scale, 1e-4);
    }
    if (i.opacity >= 0) {
      EXPECT_NEAR(group.Opacity(), i.opacity, 1e-4);
    }
    EXPECT_EQ(over, i.over);
  }
  // The clock runs well past the end at 0.645 to show that the continuation fires once and is not
  // repeated.
  m_loop.Advance(1);
  EXPECT_EQ(over, 1);
}

// The close swells the panel to 1.1 by 0.15 s, then fades and shrinks it. The fade is done at
// 0.35, the shrinking at 0.4, and there the continuation and the hiding happen in that order.
TEST_F(PopupFrameworkTest, CloseTimelineRunsItsContinuationWhileStillShownThenHides) {
  MakeGameScreen();
  PopupController::ShowGamePopupEvent(PopupKind::GameSetPopup);
  // One second outlasts the 0.645 s opening, so the close starts from a settled panel at scale 1.
  m_loop.Advance(1);
  auto* popup = ProbePopup<3>::Instance();
  Node& panel = *popup->BackImageObject;

  int done = 0;
  bool shownDuringContinuation = false;
  popup->HidePopupEvent([&] {
    ++done;
    // The active flag has to be read inside the continuation. Once Advance returns, the node is
    // hidden, and the order of the two steps could no longer be told.
    shownDuringContinuation = popup->GetNode().Active();
  });
  m_loop.Advance(0.15);
  EXPECT_NEAR(panel.Scale().x, 1.1f, 1e-4);
  EXPECT_NEAR(popup->PopupCanvasGroup->Opacity(), 1.0f, 1e-4);
  m_loop.Advance(0.2);  // 0.35: fading and shrinking together
  EXPECT_NEAR(popup->PopupCanvasGroup->Opacity(), 0.0f, 1e-4);
  EXPECT_GT(panel.Scale().x, 0.0f);
  // The steps add up to 0.15 + 0.2 + 0.049 = 0.399, one millisecond before the end, so nothing may
  // have finished yet.
  m_loop.Advance(0.049);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(popup->GetNode().Active());
  m_loop.Advance(0.001);  // 0.4
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(shownDuringContinuation);
  EXPECT_FALSE(popup->GetNode().Active());
  EXPECT_NEAR(panel.Scale().x, 0.0f, 1e-4);
}

TEST_F(PopupFrameworkTest, ReopeningDuringTheCloseKeepsThePopupAndStillRunsTheCloseContinuation) {
  MakeGameScreen();
  PopupController::ShowGamePopupEvent(PopupKind::GameSetPopup);
  m_loop.Advance(1);
  auto* popup = ProbePopup<3>::Instance();
  int closed = 0;
  popup->HidePopupEvent([&] { ++closed; });
  // Half of the 0.4 s close has run, so its continuation is still pending when the popup is opened
  // again.
  m_loop.Advance(0.2);
  PopupController::ShowGamePopupEvent(PopupKind::GameSetPopup);
  // The clock has not moved since the reopening, so the call to open must itself have run the
  // pending continuation.
  EXPECT_EQ(closed, 1) << "the close's outcome is not lost";
  // Long enough for the rest of the old close (0.2 s) and the whole new opening (0.645 s). A close
  // that was still running would hide the popup or leave the panel shrunk.
  m_loop.Advance(1);
  EXPECT_TRUE(popup->GetNode().Active());
  EXPECT_NEAR(popup->BackImageObject->Scale().x, 1.0f, 1e-4);
  EXPECT_EQ(closed, 1);
}

// --- the factory

TEST_F(PopupFrameworkTest, SameKindTwiceSendsTwoEventsMakesOnePopupAndReplaysTheOpen) {
  MakeGameScreen();
  PopupController::ShowGamePopupEvent(PopupKind::GameSetPopup);
  m_loop.Advance(1);
  PopupController::ShowGamePopupEvent(PopupKind::GameSetPopup);
  auto* popup = ProbePopup<3>::Instance();
  EXPECT_EQ(Layer().ChildCount(), 1u);
  EXPECT_EQ(popup->opens, 2);
  EXPECT_EQ(popup->GetNode().Parent(), &Layer());
  // The first opening had left the panel active, so finding it hidden again shows that the
  // timeline went back to its start.
  EXPECT_FALSE(popup->BackImageObject->Active()) << "the open animation starts over";
  EXPECT_EQ(Events("pop_show").size(), 2u);
}

TEST_F(PopupFrameworkTest, OnlyKindsMarkedFrontMoveAbove) {
  MakeGameScreen();
  PopupController::ShowGamePopupEvent(PopupKind::SettlementPop);
  PopupController::ShowGamePopupEvent(PopupKind::CollectItemsPopup, "r", nullptr, {});
  Node* settlement = Layer().FindChild("GameFinishedPop");
  Node* reward = &ProbePopup<5>::Instance()->GetNode();
  ASSERT_NE(settlement, nullptr);
  // This is the starting order the rest relies on: the popup made later sits above. Without it the
  // next check would prove nothing, hence the assert.
  ASSERT_LT(settlement->SiblingIndex(), reward->SiblingIndex());

  PopupController::ShowGamePopupEvent(PopupKind::SettlementPop);
  EXPECT_LT(settlement->SiblingIndex(), reward->SiblingIndex()) << "kind 47 is not brought to the front";
  // This new popup becomes the last child and covers the reward. Only then does opening the reward
  // again show a real move to the front.
  PopupController::ShowGamePopupEvent(PopupKind::GameSetPopup);
  PopupController::ShowGamePopupEvent(PopupKind::CollectItemsPopup, "r", nullptr, {});
  EXPECT_EQ(reward->SiblingIndex(), static_cast<int>(Layer().ChildCount()) - 1);
}

TEST_F(PopupFrameworkTest, KindsOutsideTheTableDoNothingAndMissingPopupsOnlyReport) {
  MakeGameScreen();
  support::LogCapture errors(log::kError);
  // The casts produce values that have no row in the factory's table, a negative one among them.
  // They must leave no event, no node and no error line.
  for (int value : {4, 46, 999, -1}) PopupController::ShowGamePopupEvent(static_cast<PopupKind>(value));
  EXPECT_TRUE(Events("pop_show").empty());
  EXPECT_EQ(Layer().ChildCount(), 0u);
  EXPECT_TRUE(errors.lines.empty());

  // This kind has a row but no popup registered here. The event is sent all the same, one error
  // names the kind, and no half-made node stays in the layer.
  PopupController::ShowGamePopupEvent(PopupKind::NoPropPopup, "why");
  EXPECT_EQ(Events("pop_show"),
            (std::vector<nlohmann::json>{{{"pop_type", "NoPropPopup"}, {"pop_level", 1}, {"pop_reason", "why"}}}));
  EXPECT_EQ(errors.Containing("NoPropPopup"), 1);
  EXPECT_EQ(Layer().ChildCount(), 0u);
}

TEST_F(PopupFrameworkTest, PopShowCarriesTheRowsProperties) {
  MakeGameScreen();
  // The level and the login day are set to unlike values, 12 and 3, so a property filled from the
  // wrong source shows up in the comparison.
  m_assets->SetGameGradeNumber(12);
  m_assets->SetLoginRewardDayCount(3);
  struct Case {
    PopupKind kind;
    nlohmann::json expected;  // null: no event
  } cases[] = {
      {PopupKind::DailyLoginPopup,
       {{"pop_type", "SevenDayLoginPopup"}, {"pop_level", 12}, {"pop_reason", "why"}, {"login_daynum", 3}}},
      {PopupKind::NetworkTipsPopup, {{"pop_type", "NetworkTipsPopup"}, {"pop_level", 12}, {"pop_scene", "Game"}}},
      {PopupKind::NoPropPopup, {{"pop_type", "NoPropPopup"}, {"pop_level", 12}, {"pop_reason", "why"}}},
      {PopupKind::VideoGemPop, {{"pop_type", "TipPop"}, {"pop_level", 12}}},
      {PopupKind::SettlementPop, {{"pop_type", "LimitRewardPop"}, {"pop_level", 12}}},
      {PopupKind::RewardGiftPopup, {{"pop_type", ""}, {"pop_level", 12}, {"pop_reason", "why"}, {"pop_scene", "Game"}}},
      {PopupKind::PlayerNamePopup, nullptr},
      {PopupKind::RaceGiftPopup, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // The log keeps growing over the cases, so the events already there are counted first and cut
    // off afterwards. In the third case two events come before, and only the one after them is
    // compared.
    const std::size_t before = Events("pop_show").size();
    PopupController::ShowGamePopupEvent(c.kind, "why", nullptr, {});
    std::vector<nlohmann::json> sent = Events("pop_show");
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
    if (c.expected.is_null()) {
      EXPECT_TRUE(sent.empty());
    } else {
      // Whole objects are compared, so an extra property fails the case just as a missing one
      // does, and so does a second event.
      EXPECT_EQ(sent, std::vector<nlohmann::json>{c.expected});
    }
  }
}

TEST_F(PopupFrameworkTest, SceneNameAndPopupLayerFollowTheLiveScreens) {
  EXPECT_EQ(PopupController::SceneName(), "Quiz");
  EXPECT_EQ(PopupController::CurrentPopupModule(), nullptr);
  support::LogCapture errors(log::kError);
  PopupController::ShowGamePopupEvent(PopupKind::GameSetPopup);
  EXPECT_EQ(errors.Containing("no screen"), 1);

  auto& game = MakeGameScreen();
  EXPECT_EQ(PopupController::SceneName(), "Game");
  Node* layer = PopupController::CurrentPopupModule();
  EXPECT_EQ(layer, game.PopupModlue.Get());
  EXPECT_EQ(layer->Parent(), &game.GetNode());
  // The home screen is made while the game screen still lives. Home takes precedence for both the
  // name and the layer, and the game screen counts again once home is destroyed.
  auto& home = MakeHomeScreen();
  EXPECT_EQ(PopupController::SceneName(), "Home");
  layer = PopupController::CurrentPopupModule();
  EXPECT_EQ(layer, home.PopupModlue.Get());
  home.GetNode().Destroy();
  EXPECT_EQ(PopupController::SceneName(), "Game");
  game.GetNode().Destroy();
  EXPECT_EQ(PopupController::SceneName(), "Quiz");
}

TEST_F(PopupFrameworkTest, PopupsGoWithTheirScreenAndAreMadeAfreshOnTheNext) {
  auto& first = MakeGameScreen();
  PopupController::ShowGamePopupEvent(PopupKind::GameSetPopup);
  ASSERT_TRUE(ProbePopup<3>::Instance());
  first.GetNode().Destroy();
  // The popup is a node below its screen's layer and dies with it. The instance slot must be empty
  // by then, or the next open would use a dead popup.
  EXPECT_FALSE(ProbePopup<3>::Instance());
  auto& second = MakeGameScreen();
  PopupController::ShowGamePopupEvent(PopupKind::GameSetPopup);
  ASSERT_TRUE(ProbePopup<3>::Instance());
  EXPECT_EQ(ProbePopup<3>::Instance()->GetNode().Parent(), second.PopupModlue.Get());
}

// The factory made first stays the registered one; the later one only knows itself to be a
// duplicate.
TEST_F(PopupFrameworkTest, ASecondFactoryStandsAside) {
  PopupController second;
  EXPECT_TRUE(second.IsDuplicate());
  EXPECT_EQ(PopupController::Instance(), m_popups.get());
}

// --- tips popup (kind 12)

TEST_F(PopupFrameworkTest, TipsPopupRetriesAfterItsCloseAndTakesOneTap) {
  MakeGameScreen();
  int retries = 0;
  // The continuation is the retry. It belongs to the popup's close, not to the end of the opening,
  // so the second spent waiting below must not run it.
  PopupController::ShowGamePopupEvent(
      PopupKind::GameTipsPopup, "net", [&] { ++retries; }, MakeArgs("Try again?"));
  GameTipsPopup* popup = GameTipsPopup::Instance();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetNode().Find("BackImage/Text")->Get<Text>()->text, "Try again?");
  EXPECT_EQ(popup->GetNode().Find("BackImage/RetryButton/Text")->Get<Text>()->text, "Retry");
  m_loop.Advance(1);

  // Three taps arrive before the close has run. Each plays its sound, but only the first is acted
  // on, so a single retry follows when the 0.4 s close ends.
  popup->ButtonRetryClickEvent();
  popup->ButtonRetryClickEvent();
  popup->ButtonCloseClickEvent();
  EXPECT_EQ(Played(CustomAudioType::Tap), 3);
  m_loop.Advance(0.39);
  EXPECT_EQ(retries, 0);
  m_loop.Advance(0.01);
  EXPECT_EQ(retries, 1);
  EXPECT_FALSE(popup->GetNode().Active());

  support::LogCapture errors(log::kError);
  // An int is passed where the popup expects a text. The open is refused and the popup, hidden by
  // its earlier close, stays hidden.
  PopupController::ShowGamePopupEvent(PopupKind::GameTipsPopup, "net", nullptr, MakeArgs(5));
  EXPECT_EQ(errors.Containing("GameTipsPopup"), 2) << "the bad argument and the refused open";
  EXPECT_FALSE(popup->GetNode().Active());
}

// --- floating tip

TEST_F(PopupFrameworkTest, FloatingTipShowsOnlyNonEmptyTexts) {
  auto& game = MakeGameScreen();
  support::LogCapture errors(log::kError);
  const EventArgs empty;
  const EventArgs blank = MakeArgs("");
  const EventArgs number = MakeArgs(4);
  // Four emissions: no arguments at all, an empty list, an empty text, and a number. The cast
  // gives the null the same pointer type as the others, which the braced list needs to deduce its
  // element type.
  for (const EventArgs* args : {static_cast<const EventArgs*>(nullptr), &empty, &blank, &number}) {
    if (args)
      EventListener::Instance().Emit(EventKey::POPUP_FLOATTXT_SHOW, *args);
    else
      EventListener::Instance().Emit(EventKey::POPUP_FLOATTXT_SHOW);
  }
  // None of the four calls has to build the tip, so a missing object is accepted as well as a
  // hidden one.
  EXPECT_TRUE(!game.GameTipsObject || !game.GameTipsObject->Active());
  EXPECT_EQ(errors.lines.size(), 1u) << "only the number, which is not a text, is reported";

  EventListener::Instance().Emit(EventKey::POPUP_FLOATTXT_SHOW, MakeArgs("abc"));
  ASSERT_TRUE(game.GameTipsObject);
  EXPECT_TRUE(game.GameTipsObject->Active());
  EXPECT_EQ(game.GameTipsText->Get<Text>()->text, "abc");

  // With the flag set, the passed text is dropped and the localized no-video notice is shown in
  // its place.
  PopupController::ShowGameTipsEvent("ignored", true);
  EXPECT_EQ(game.GameTipsText->Get<Text>()->text, "No video available right now. Try again later.");
}

TEST_F(PopupFrameworkTest, FloatingTipWaitsRisesFadesAndHides) {
  auto& game = MakeGameScreen();
  PopupController::ShowGamePopupEvent(PopupKind::GameSetPopup);  // the tip goes over popups
  PopupController::ShowGameTipsEvent("abc", false);
  Node& tip = *game.GameTipsObject;
  Node* tipLayer = tip.Parent();
  EXPECT_EQ(tipLayer->SiblingIndex(), static_cast<int>(game.GetNode().ChildCount()) - 1);

  // The tip stands still for 1.5 s, then rises and fades for 0.5 s. Up is negative y here, so it
  // ends at -30; the checks at 1.75 and 2.0 catch it on the way and at the end.
  m_loop.Advance(1.5);
  EXPECT_EQ(tip.Position(), (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(tip.Opacity(), 1.0f);
  m_loop.Advance(0.25);
  EXPECT_LT(tip.Position().y, 0.0f);
  EXPECT_GT(tip.Opacity(), 0.0f);
  EXPECT_TRUE(tip.Active());
  m_loop.Advance(0.25);
  EXPECT_NEAR(tip.Position().y, -30.0f, 1e-3);
  EXPECT_NEAR(tip.Opacity(), 0.0f, 1e-4);
  EXPECT_FALSE(tip.Active());
}

TEST_F(PopupFrameworkTest, ANewTipRestartsThePanelButTheOlderRunStillHidesIt) {
  auto& game = MakeGameScreen();
  PopupController::ShowGameTipsEvent("first", false);
  // At 1.8 s the first tip is already rising and fading, so the position and opacity found after
  // the second call must have been reset by it.
  m_loop.Advance(1.8);
  PopupController::ShowGameTipsEvent("second", false);
  Node& tip = *game.GameTipsObject;
  EXPECT_EQ(tip.Position(), (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(tip.Opacity(), 1.0f);
  EXPECT_EQ(game.GameTipsText->Get<Text>()->text, "second");
  m_loop.Advance(0.2);  // the first run ends at 2.0
  EXPECT_FALSE(tip.Active());
}

}  // namespace
}  // namespace wp
