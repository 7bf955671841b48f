/*
 * Lays tweens out on a timeline and drives them from its own position, being itself a tween that
 * the loop or an outer sequence advances. The building methods go through Place, which takes the
 * tween off the loop, files it by start time and stretches duration_ to cover it. Render then
 * hands each entry that is due its local time through Goto. Building is possible only until the
 * first tick, which Editable enforces.
 */
#include "engine/Sequence.h"

#include "engine/Log.h"
#include "engine/Loop.h"

#include <algorithm>

namespace wp {

namespace {

constexpr const char* kTag = "Sequence";

// A callback placed on a sequence's timeline.
class CallTween : public Tween {
 public:
  // Has zero length, so it completes in the same Goto that runs it and adds nothing to the
  // sequence's duration.
  CallTween(const OwnerRef& owner, std::function<void()> fn) : Tween(owner, 0), fn_(std::move(fn)) {}

 protected:
  void Render(Ticks) override {
    if (fn_) {
      // Moved out first, so the function runs at most once and stays alive even if it drops this
      // tween.
      auto fn = std::move(fn_);
      fn();
    }
  }

 private:
  std::function<void()> fn_;
};

}  // namespace

Sequence::Sequence(const OwnerRef& owner) : Tween(owner, 0) {}

Sequence::Ptr Sequence::Create(const OwnerRef& owner) {
  auto s = std::make_shared<Sequence>(owner);
  // Play needs shared_from_this, so it can run only once make_shared has finished and not in the
  // constructor.
  s->Play();
  return s;
}

Sequence::Ptr Sequence::Create(const OwnerRef& owner, std::initializer_list<Step> steps) {
  Ptr s = Create(owner);
  for (const Step& step : steps) s->Then(step);
  return s;
}

bool Sequence::Editable(const char* what) {
  // ticked_ matters while a delay is running: the loop has then ticked the sequence, but begun_ is
  // still false.
  if (begun_ || ticked_ || !Playing()) {
    log::Error(kTag, "{} on a sequence that has already started or ended; ignored", what);
    return false;
  }
  return true;
}

void Sequence::Place(Ticks start, TweenPtr tween) {
  if (!tween) {
    log::Error(kTag, "a null tween was added to a sequence; ignored");
    return;
  }
  if (!tween->TakeForSequence(shared_from_this())) {
    log::Error(kTag, "a tween that has already started, ended or joined another sequence was added; ignored");
    return;
  }
  // duration_ reaches at least to the end of every entry, so the sequence's last Render, at
  // duration_, also brings each child to its end.
  duration_ = std::max(duration_, start + tween->TotalTicks());
  lastStart_ = start;
  auto at =
      std::upper_bound(entries_.begin(), entries_.end(), start, [](Ticks s, const Entry& e) { return s < e.start; });
  entries_.insert(at, Entry{start, std::move(tween)});
}

Sequence::Ptr Sequence::Then(Step step) {
  if (!Editable("Then/Append")) return Self();
  // Read once, since Place moves duration_ on. On a sequence 1 s long, a step of a 0.25 s and a
  // 0.2 s tween starts both at 1 s, and the next step starts at 1.25 s.
  const Ticks start = duration_;
  Ticks end = start;
  for (Item& item : step.items) {
    if (item.tween) {
      Place(start, std::move(item.tween));
    } else if (item.call) {
      Place(start, std::make_shared<CallTween>(owner_, std::move(item.call)));
    } else {
      end = std::max(end, start + std::max<Ticks>(0, Loop::ToTicks(item.interval)));
    }
  }
  duration_ = std::max(duration_, end);
  // Set here as well because an interval makes no entry: after AppendInterval(0.5) on a 1 s
  // sequence, Join starts at 1 s, together with the pause.
  lastStart_ = start;
  return Self();
}

Sequence::Ptr Sequence::Append(TweenPtr tween) { return Then(Step(std::move(tween))); }

Sequence::Ptr Sequence::Join(TweenPtr tween) {
  if (Editable("Join")) Place(lastStart_, std::move(tween));
  return Self();
}

Sequence::Ptr Sequence::Insert(double seconds, TweenPtr tween) {
  // A negative time is taken as 0. Place also moves lastStart_, so a Join that follows goes with
  // the inserted tween.
  if (Editable("Insert")) Place(std::max<Ticks>(0, Loop::ToTicks(seconds)), std::move(tween));
  return Self();
}

Sequence::Ptr Sequence::AppendInterval(double seconds) { return Then(Step(Interval{seconds})); }

Sequence::Ptr Sequence::AppendCallback(std::function<void()> fn) {
  // A tween appended next has the same start but a later place in the list, so the callback runs
  // before it.
  if (Editable("AppendCallback")) Place(duration_, std::make_shared<CallTween>(owner_, std::move(fn)));
  return Self();
}

Sequence::Ptr Sequence::InsertCallback(double seconds, std::function<void()> fn) {
  if (Editable("InsertCallback")) {
    Place(std::max<Ticks>(0, Loop::ToTicks(seconds)), std::make_shared<CallTween>(owner_, std::move(fn)));
  }
  return Self();
}

Sequence::Ptr Sequence::SetDelay(double seconds) {
  Tween::SetDelay(seconds);
  return Self();
}

Sequence::Ptr Sequence::OnComplete(std::function<void()> fn) {
  Tween::OnComplete(std::move(fn));
  return Self();
}

void Sequence::Render(Ticks position) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Entries are sorted by start, so nothing after this one is due either.
    if (entries_[i].start > position) break;
    TweenPtr t = entries_[i].tween;  // a callback may kill the sequence
    // At 0.3 s, an entry that starts at 0.25 s gets 0.05 s. Entries that have ended ignore the
    // call, and one whose target is gone stops itself without ending the sequence.
    t->Goto(position - entries_[i].start);
    if (!Playing()) return;
    if (!owner_.Alive()) {  // a callback destroyed the owner
      Stop();
      return;
    }
  }
}

void Sequence::OnKilled() {
  // Children that have completed ignore Stop; the others end without their completion callbacks.
  for (Entry& e : entries_) e.tween->Stop();
}

}  // namespace wp
