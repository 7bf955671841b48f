/*
 * Tests sequences, which chain tweens, callbacks, pauses and other sequences on one timeline
 * driven by the frame loop. Two realistic popup animations are checked at chosen instants and at a
 * steady frame rate, followed by tests of building, killing, nesting and misuse. A sequence
 * belongs to an owner and takes over the tweens put into it, so killing it or losing the owner
 * stops them too. Callbacks record the loop time, which lets the tests check order as well as
 * timing.
 */
#include "engine/Sequence.h"

#include "engine/Loop.h"
#include "engine/Node.h"

#include "support/EngineSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wp {
namespace {

class SequenceTest : public ::testing::Test {
 protected:
  Loop loop;
  Node layer{"PopupModlue"};
  Node& popup = layer.AddChild("Popup");
  Node& panel = popup.AddChild("BackImage");
  std::vector<std::string> trace;

  // Works out the step from the current tick count, so that rounding does not build up over many
  // calls. `t` must not lie before the present time.
  void AdvanceTo(double t) { loop.Advance(Loop::ToSeconds(Loop::ToTicks(t) - loop.NowTicks())); }
  std::function<void()> Mark(std::string what) {
    // Keeps three decimals by cutting, not rounding: the first frame, at 1/60 = 0.016667 s, reads
    // "0.016".
    return [this, what] { trace.push_back(what + "@" + std::to_string(loop.Now()).substr(0, 5)); };
  }
};

// --- the popup timelines

// Open: opacity to 0.2, panel hidden, popup shown; fade to 1 over 0.2 s alongside a sequence:
// scale to 0 over 0.125 s, show the panel, scale 1.02 / 0.975 / 1 over 0.25 / 0.15 / 0.12 s, done.
void PlayOpen(Node& popup, Node& panel, std::function<void()> showOver) {
  popup.SetOpacity(0.2f);
  panel.SetActive(false);
  popup.SetActive(true);
  // This fade runs beside the sequence, not in it, so it ends at 0.2 s whatever the panel is
  // doing.
  Tween::Fade(popup, 1, 0.2);
  // The steps end at 0.125, 0.375, 0.525 and 0.645 s. The callbacks take no time, so the panel
  // appears at 0.125 and `showOver` runs at 0.645.
  Sequence::Create(popup.Ref(), {
                                    Tween::Scale(panel, 0, 0.125),
                                    [&panel] { panel.SetActive(true); },
                                    Tween::Scale(panel, 1.02f, 0.25),
                                    Tween::Scale(panel, 0.975f, 0.15),
                                    Tween::Scale(panel, 1, 0.12),
                                    std::move(showOver),
                                });
}

// Close: scale to 1.1 over 0.15 s (in-out cubic); then fade to 0 over 0.2 s alongside scaling to
// 0 over 0.25 s (in-out cubic); at the end the continuation runs, then the popup hides.
void PlayClose(Node& popup, Node& panel, std::function<void()> hideOver) {
  // The inner braces form one step whose items start together at 0.15 s. The fade ends at 0.35,
  // but the step lasts as long as its longest item, so the sequence completes at 0.4.
  Sequence::Create(popup.Ref(),
                   {
                       Tween::Scale(panel, 1.1f, 0.15)->SetEase(Ease::InOutCubic),
                       {Tween::Fade(popup, 0, 0.2), Tween::Scale(panel, 0, 0.25)->SetEase(Ease::InOutCubic)},
                   })
      ->OnComplete([&popup, hideOver] {
        // The continuation may be empty. It must run before the popup is hidden, because callers
        // may rely on the popup still being active.
        if (hideOver) hideOver();
        popup.SetActive(false);
      });
}

TEST_F(SequenceTest, PopupOpenShowsThePanelAt0125AndFinishesAt0645) {
  popup.SetActive(false);
  int shown = 0;
  PlayOpen(popup, panel, [&] { ++shown; });
  EXPECT_TRUE(popup.Active());
  EXPECT_FALSE(panel.Active());
  EXPECT_FLOAT_EQ(popup.Opacity(), 0.2f);

  struct Instant {
    double t;
    bool panelVisible;
    // An empty scale is not checked, while an empty opacity means the fade must still be below 1.
    std::optional<float> scale;
    std::optional<float> opacity;
    int shown;
  };
  const Instant instants[] = {
      {0.100, false, std::nullopt, std::nullopt, 0},
      {0.124, false, std::nullopt, std::nullopt, 0},
      {0.125, true, 0.0f, std::nullopt, 0},
      {0.199, true, std::nullopt, std::nullopt, 0},
      {0.200, true, std::nullopt, 1.0f, 0},
      {0.375, true, 1.02f, 1.0f, 0},
      {0.525, true, 0.975f, 1.0f, 0},
      {0.644, true, std::nullopt, 1.0f, 0},
      {0.645, true, 1.0f, 1.0f, 1},
      {2.000, true, 1.0f, 1.0f, 1},
  };
  for (const Instant& at : instants) {
    AdvanceTo(at.t);
    EXPECT_EQ(panel.Active(), at.panelVisible) << at.t;
    if (at.scale) {
      // Compared exactly: at its end a tween must set the target value itself, not something
      // interpolated close to it.
      EXPECT_EQ(panel.Scale().x, *at.scale) << at.t;
    }
    if (at.opacity) {
      EXPECT_EQ(popup.Opacity(), *at.opacity) << at.t;
    }
    if (!at.opacity) {
      EXPECT_LT(popup.Opacity(), 1.0f) << at.t;
    }
    EXPECT_EQ(shown, at.shown) << at.t;
  }
}

TEST_F(SequenceTest, PopupOpenAtSixtyFramesASecondLandsOnTheFramesAfterEachInstant) {
  std::uint64_t visibleFrame = 0, shownFrame = 0;
  PlayOpen(popup, panel, [&] { shownFrame = loop.FrameCount(); });
  for (int i = 0; i < 60; ++i) {
    loop.RunFrame();
    // Zero can stand for "not seen yet" because the count is already 1 after the first frame.
    if (!visibleFrame && panel.Active()) visibleFrame = loop.FrameCount();
  }
  EXPECT_EQ(visibleFrame, 8u);  // 7.5 frames in
  EXPECT_EQ(shownFrame, 39u);   // 38.7 frames in
}

TEST_F(SequenceTest, PopupCloseRunsTheContinuationAt04WhileThePopupIsStillActive) {
  panel.SetScale(1);
  popup.SetOpacity(1);
  int closed = 0;
  bool activeDuringContinuation = false;
  PlayClose(popup, panel, [&] {
    ++closed;
    activeDuringContinuation = popup.Active();
  });
  // The first step has just ended, so the scale is at its peak and the fade has not yet changed
  // the opacity.
  AdvanceTo(0.15);
  EXPECT_EQ(panel.Scale().x, 1.1f);
  EXPECT_EQ(popup.Opacity(), 1.0f);
  AdvanceTo(0.25);
  EXPECT_LT(popup.Opacity(), 1.0f);
  // 0.15 + 0.2: the fade is finished while the scaling still has 0.05 s to go.
  AdvanceTo(0.35);
  EXPECT_EQ(popup.Opacity(), 0.0f);
  EXPECT_GT(panel.Scale().x, 0.0f);
  AdvanceTo(0.399);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(popup.Active());
  AdvanceTo(0.4);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(activeDuringContinuation);
  EXPECT_FALSE(popup.Active());
  EXPECT_EQ(panel.Scale().x, 0.0f);
}

// --- building

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksLandAtTheirTimes) {
  auto seq = Sequence::Create(popup.Ref());
  // Append places a-end at 0.2, and Join starts with that tween, so it ends at 0.1. The interval
  // moves the end from 0.2 to 0.5. Insert counts from the start of the sequence: 0.05 + 0.05 =
  // 0.1. The callback inserted at 0.9 lies past the end and stretches the duration to 0.9. Where
  // times are equal, the joined tween reports before the inserted one, and a-end before the
  // callback appended after it.
  seq->Append(Tween::Value(popup.Ref(), 0, 1, 0.2, [](float) {})->OnComplete(Mark("a-end")))
      ->Join(Tween::Value(popup.Ref(), 0, 1, 0.1, [](float) {})->OnComplete(Mark("joined-end")))
      ->AppendCallback(Mark("after-a"))
      ->AppendInterval(0.3)
      ->AppendCallback(Mark("after-gap"))
      ->Insert(0.05, Tween::Value(popup.Ref(), 0, 1, 0.05, [](float) {})->OnComplete(Mark("inserted-end")))
      ->InsertCallback(0.9, Mark("late"))
      ->OnComplete(Mark("complete"));
  EXPECT_DOUBLE_EQ(seq->Duration(), 0.9);
  loop.Advance(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"joined-end@0.100", "inserted-end@0.100", "a-end@0.200", "after-a@0.200",
                                             "after-gap@0.500", "late@0.900", "complete@0.900"}));
}

TEST_F(SequenceTest, StepsOfAnInitializerListStartWhenTheLongestItemOfTheLastEnds) {
  // The first step lasts 0.3, the longer of 0.1 and 0.3. The lone callback takes no time, the
  // third step lasts 0.2 and the pause 0.1, giving 0.6 in all. Items inside one pair of braces
  // start together, so "third-a" fires at 0.3 rather than after the move.
  auto seq =
      Sequence::Create(popup.Ref(), {
                                        {Tween::Value(popup.Ref(), 0, 1, 0.1, [](float) {}), Sequence::Interval{0.3}},
                                        Mark("second-step"),
                                        {Mark("third-a"), Tween::LocalMoveX(panel, 5, 0.2)},
                                        Sequence::Interval{0.1},
                                    });
  seq->OnComplete(Mark("complete"));
  EXPECT_DOUBLE_EQ(seq->Duration(), 0.6);
  loop.Advance(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"second-step@0.300", "third-a@0.300", "complete@0.600"}));
}

TEST_F(SequenceTest, AStepHandsTheRestOfItsFrameToTheNext) {
  std::vector<float> second;
  Sequence::Create(
      popup.Ref(),
      {
          Tween::Value(popup.Ref(), 0, 1, 0.1, [](float) {})->SetEase(Ease::Linear),
          Tween::Value(popup.Ref(), 0, 1, 0.1, [&](float v) { second.push_back(v); })->SetEase(Ease::Linear),
      });
  for (int i = 0; i < 7; ++i) loop.RunFrame();
  // Frame 6 ends a hair after 0.1 s, so the second tween already starts there; frame 7 is at
  // 0.1167 s, a sixth of the way into it.
  ASSERT_EQ(second.size(), 2u);
  EXPECT_NEAR(second[0], 0.0f, 1e-5);
  EXPECT_NEAR(second[1], 1.0f / 6.0f, 1e-5);
}

TEST_F(SequenceTest, OneLongFrameRunsEverythingInTimeOrder) {
  panel.SetScale(1);
  float seenByCallback = -1;
  Sequence::Create(popup.Ref(),
                   {
                       Tween::Scale(panel, 3, 0.1),
                       [&] { seenByCallback = panel.Scale().x; },
                       Tween::Scale(panel, 4, 0.1)->SetEase(Ease::Linear),
                   })
      ->OnComplete(Mark("complete"));
  // A single step of 0.15 s crosses the end of the first tween. That tween must reach 3 before the
  // callback reads the scale, and the second tween then gets the remaining 0.05 s, half its
  // length.
  loop.Step(Loop::ToTicks(0.15));
  EXPECT_EQ(seenByCallback, 3);
  EXPECT_NEAR(panel.Scale().x, 3.5f, 1e-5);  // the second tween started from 3
  loop.Step(Loop::ToTicks(5));
  // The sequence ends at 0.2 s on its own timeline, but the callback sees the loop time of the
  // long frame it ran in, 0.15 + 5.
  EXPECT_EQ(trace, (std::vector<std::string>{"complete@5.150"}));
}

TEST_F(SequenceTest, DelayKillAndKillWithCompletion) {
  auto part = Tween::LocalMoveY(panel, 9, 1);
  // The delay shifts the whole timeline, so "a" fires at 0.5 and at 0.55 the move is 0.05 s in.
  auto delayed = Sequence::Create(popup.Ref(), {Mark("a"), part, Mark("b")})->SetDelay(0.5);
  AdvanceTo(0.55);
  EXPECT_EQ(trace, (std::vector<std::string>{"a@0.500"}));
  EXPECT_TRUE(part->IsPlaying());
  // A plain Kill stops the sequence where it is: "b" never fires, and the tween inside stops with
  // it.
  delayed->Kill();
  loop.Advance(1);
  EXPECT_EQ(trace.size(), 1u);
  EXPECT_FALSE(delayed->IsPlaying());
  EXPECT_FALSE(part->IsPlaying());

  trace.clear();
  auto seq = Sequence::Create(popup.Ref(),
                              {Tween::LocalMoveX(panel, 50, 1), Mark("middle"), Sequence::Interval{1}, Mark("last")})
                 ->OnComplete(Mark("complete"));
  loop.Advance(0.5);
  // The loop stands at 0.55 + 1 + 0.5 = 2.05 s. Killing with completion jumps to the end within
  // this call: the move lands on 50 and the remaining callbacks run in order, then OnComplete, all
  // with the same time.
  seq->Kill(true);
  EXPECT_EQ(panel.Position().x, 50);
  EXPECT_EQ(trace, (std::vector<std::string>{"middle@2.050", "last@2.050", "complete@2.050"}));
}

TEST_F(SequenceTest, CallbacksMayKillTheSequenceOrDestroyItsOwner) {
  Sequence::Ptr self;
  // The callback captures `self` by reference because Create has not returned yet when the lambda
  // is made. This works since callbacks wait for the first frame and do not run inside Create.
  self = Sequence::Create(popup.Ref(), {Mark("a"), [&] { self->Kill(); }, Mark("never")});
  loop.Advance(0.1);
  EXPECT_EQ(trace, (std::vector<std::string>{"a@0.016"}));

  trace.clear();
  auto doomed = std::make_unique<Node>("doomed");
  Node& part = doomed->AddChild("part");
  auto grow = Tween::Scale(part, 2, 0.1);
  auto untouched = Tween::Value(layer.Ref(), 0, 1, 0.1, [](float) {});
  // At 0.1 s the callback destroys the owner from inside its own sequence. Neither the later steps
  // nor OnComplete may run after that, even though the tween `untouched` is owned by `layer`,
  // which lives on.
  Sequence::Create(doomed->Ref(), {grow, [&] { doomed.reset(); }, untouched, Mark("never")})
      ->OnComplete(Mark("never-complete"));
  loop.Advance(1);
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(untouched->IsPlaying());  // its sequence went with the owner
  EXPECT_EQ(loop.PendingCount(), 0);
}

TEST_F(SequenceTest, NestedSequencesAndMisuseAreHandled) {
  support::LogCapture log;
  auto inner = Sequence::Create(popup.Ref(), {Sequence::Interval{0.2}, Mark("inner-end")});
  // Once nested, `inner` follows the timeline of `outer`. Its length of 0.2 is the whole duration,
  // as the two marks take no time.
  auto outer = Sequence::Create(popup.Ref(), {Mark("outer-start"), inner, Mark("outer-after-inner")});
  EXPECT_DOUBLE_EQ(outer->Duration(), 0.2);

  // A tween already in a sequence cannot join another.
  auto shared = Tween::Scale(panel, 2, 0.1);
  outer->Append(shared);
  auto other = Sequence::Create(popup.Ref());
  other->Append(shared);
  EXPECT_TRUE(log.HasError({"another sequence"}));

  loop.Advance(0.5);
  // A callback due at time 0 waits for the first frame, hence 0.016 for the start.
  EXPECT_EQ(trace, (std::vector<std::string>{"outer-start@0.016", "inner-end@0.200", "outer-after-inner@0.200"}));

  // Started sequences are closed for editing.
  outer->AppendCallback(Mark("late"));
  EXPECT_TRUE(log.HasError({"AppendCallback", "already started"}));
}

}  // namespace
}  // namespace wp
