#pragma once
// A timeline of tweens, callbacks and pauses. Each item has a start time on the sequence's own
// clock; time is continuous, so a step that ends inside a frame hands the rest of that frame to
// the next step and chained steps lose no partial frame.
//
// Built as a list of steps; the items of one step start together and the next step starts when
// the longest of them ends:
//
//   Sequence::Create(popup.Ref(), {
//       Tween::Scale(panel, 0, 0.125),
//       [&] { panel.SetActive(true); },
//       {Tween::Scale(panel, 1.02f, 0.25), Tween::Fade(popup, 1, 0.2)},
//       Sequence::Interval{0.5},
//   });
//
// or step by step with Append / Join / Insert / AppendInterval / AppendCallback / InsertCallback.
// A sequence starts playing when made; it can be changed until its first frame has run.
#include "engine/Tween.h"

#include <concepts>
#include <initializer_list>
#include <vector>

namespace wp {

class Sequence : public Tween {
 public:
  // A pause of this many seconds.
  struct Interval {
    double seconds;
  };

  // One item of a step: a tween, a callback or an interval.
  struct Item {
    template <class T>
    requires std::derived_from<T, Tween> Item(std::shared_ptr<T> t)
        : tween(std::move(t)) {}  // NOLINT: implicit on purpose
    template <class F>
    requires std::invocable<F&> Item(F f) : call(std::move(f)) {}  // NOLINT
    Item(Interval i) : interval(i.seconds) {}                      // NOLINT

    TweenPtr tween;
    std::function<void()> call;
    double interval = 0;
  };

  // Items that start together.
  struct Step {
    template <class T>
    requires std::derived_from<T, Tween> Step(std::shared_ptr<T> t) : items{Item(std::move(t))} {}  // NOLINT
    template <class F>
    requires std::invocable<F&> Step(F f) : items{Item(std::move(f))} {}  // NOLINT
    Step(Interval i) : items{Item(i)} {}                                  // NOLINT
    Step(std::initializer_list<Item> together) : items(together) {}

    std::vector<Item> items;
  };

  using Ptr = std::shared_ptr<Sequence>;

  // An empty sequence bound to an owner, playing on the current loop.
  static Ptr Create(const OwnerRef& owner);
  static Ptr Create(const OwnerRef& owner, std::initializer_list<Step> steps);

  // --- building (before the first frame)
  // Adds a step at the end.
  Ptr Then(Step step);
  // At the end of the sequence.
  Ptr Append(TweenPtr tween);
  // At the start of the item added last.
  Ptr Join(TweenPtr tween);
  // At `seconds` from the sequence's start; the sequence grows if needed.
  Ptr Insert(double seconds, TweenPtr tween);
  Ptr AppendInterval(double seconds);
  Ptr AppendCallback(std::function<void()> fn);
  Ptr InsertCallback(double seconds, std::function<void()> fn);

  // Same as on Tween, returning the sequence for chaining.
  Ptr SetDelay(double seconds);
  Ptr OnComplete(std::function<void()> fn);

  explicit Sequence(const OwnerRef& owner);

 protected:
  void Render(Ticks position) override;
  void OnKilled() override;

 private:
  struct Entry {
    Ticks start;
    TweenPtr tween;
  };

  bool Editable(const char* what);
  void Place(Ticks start, TweenPtr tween);
  Ptr Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

  std::vector<Entry> entries_;  // by start, then by insertion
  Ticks lastStart_ = 0;
};

}  // namespace wp
