/*
 * Moves values along the loop's clock and reports when they arrive. Play puts a tween on the
 * current loop, whose updates call Goto with the time since the start; Goto waits out the delay,
 * calls Begin once, then Render with a position clamped to the duration, and at the end Finish. A
 * tween taken into a sequence leaves the loop and gets its Goto calls from the sequence instead.
 * Finish runs the completion callback, Stop does not.
 */
#include "engine/Tween.h"

#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Node.h"

#include <tweeny/tweeny.h>

#include <algorithm>

namespace wp {

namespace {
constexpr const char* kTag = "Tween";
}

// Maps a share of time to a share of the way; InQuad at 0.5 gives 0.25. The back and elastic
// curves leave the range 0 to 1 on the way, so a tweened value can pass its target and return.
float ApplyEase(Ease ease, float t) {
  // Written as a negation so that NaN also gives 0. Both ends are returned exactly, whatever
  // rounding the curve itself has.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return E::linear.run(t, 0.f, 1.f);
    case Ease::InQuad: return E::quadraticIn.run(t, 0.f, 1.f);
    case Ease::OutQuad: return E::quadraticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.f, 1.f);
    case Ease::InCubic: return E::cubicIn.run(t, 0.f, 1.f);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.f, 1.f);
    case Ease::InOutCubic: return E::cubicInOut.run(t, 0.f, 1.f);
    case Ease::InQuart: return E::quarticIn.run(t, 0.f, 1.f);
    case Ease::OutQuart: return E::quarticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuart: return E::quarticInOut.run(t, 0.f, 1.f);
    case Ease::InQuint: return E::quinticIn.run(t, 0.f, 1.f);
    case Ease::OutQuint: return E::quinticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuint: return E::quinticInOut.run(t, 0.f, 1.f);
    case Ease::InSine: return E::sinusoidalIn.run(t, 0.f, 1.f);
    case Ease::OutSine: return E::sinusoidalOut.run(t, 0.f, 1.f);
    case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.f, 1.f);
    case Ease::InExpo: return E::exponentialIn.run(t, 0.f, 1.f);
    case Ease::OutExpo: return E::exponentialOut.run(t, 0.f, 1.f);
    case Ease::InOutExpo: return E::exponentialInOut.run(t, 0.f, 1.f);
    case Ease::InCirc: return E::circularIn.run(t, 0.f, 1.f);
    case Ease::OutCirc: return E::circularOut.run(t, 0.f, 1.f);
    case Ease::InOutCirc: return E::circularInOut.run(t, 0.f, 1.f);
    case Ease::InBack: return E::backIn.run(t, 0.f, 1.f);
    case Ease::OutBack: return E::backOut.run(t, 0.f, 1.f);
    case Ease::InOutBack: return E::backInOut.run(t, 0.f, 1.f);
    case Ease::InElastic: return E::elasticIn.run(t, 0.f, 1.f);
    case Ease::OutElastic: return E::elasticOut.run(t, 0.f, 1.f);
    case Ease::InOutElastic: return E::elasticInOut.run(t, 0.f, 1.f);
    case Ease::InBounce: return E::bounceIn.run(t, 0.f, 1.f);
    case Ease::OutBounce: return E::bounceOut.run(t, 0.f, 1.f);
    case Ease::InOutBounce: return E::bounceInOut.run(t, 0.f, 1.f);
  }
  return t;
}

// --- the tween base

Tween::Tween(const OwnerRef& owner, double seconds)
    : owner_(owner), duration_(std::max<Ticks>(0, Loop::ToTicks(seconds))) {}

// Needs a shared_ptr to this tween to exist already, because the update captures shared_from_this;
// that is why the factories call it after make_shared.
void Tween::Play() {
  Loop* loop = Loop::Current();
  loop_ = loop;
  if (!loop) {
    log::Error(kTag, "a tween was made with no loop running; it will not play (create a Loop first)");
    return;
  }
  start_ = loop->NowTicks();
  // The loop holds the tween until it ends; the owner's death drops both.
  handle_ = loop->AddUpdate(owner_, [self = shared_from_this(), loop](double) {
    // Set even while the delay is still running; from then on SetDelay and TakeForSequence refuse.
    self->ticked_ = true;
    // The position comes from the clock, not from adding up frame times, so no error builds up.
    self->Goto(loop->NowTicks() - self->start_);
  });
}

void Tween::Goto(Ticks position) {
  if (!Playing()) return;
  // Checked ahead of the delay, so a tween whose target is gone ends without waiting for its turn.
  if (!TargetAlive()) {
    Stop();
    return;
  }
  if (position < delay_) return;
  const Ticks p = std::min(position - delay_, duration_);
  if (!begun_) {
    // Begin runs after the delay, so the start values are those the target has then, not those it
    // had when the tween was made.
    begun_ = true;
    Begin();
  }
  Render(p);
  // Render may have run a callback that killed this tween, hence the second check. With zero
  // duration, the first Goto past the delay renders and finishes.
  if (Playing() && p >= duration_) Finish();
}

void Tween::Finish() {
  // State and schedule are settled before the callback runs, so a Kill from inside it does nothing
  // and IsPlaying() is already false.
  state_ = State::Complete;
  Unschedule();
  if (onComplete_) {
    // Moving the function out also lets go of what it captured once it has run, such as a
    // reference back to this tween.
    auto fn = std::move(onComplete_);
    fn();
  }
}

void Tween::Stop() {
  if (!Playing()) return;
  state_ = State::Killed;
  Unschedule();
  OnKilled();
}

// The handle is reset, so a second call does nothing; a tween inside a sequence has no handle to
// cancel.
void Tween::Unschedule() {
  if (Loop* loop = loop_.Get(); loop && handle_) loop->Cancel(handle_);
  handle_ = {};
}

// Takes over a tween that Play has already scheduled, provided it has not ticked yet. The delay is
// kept and runs on the sequence's time.
bool Tween::TakeForSequence(const std::shared_ptr<Tween>& sequence) {
  if (embedded_ || ticked_ || begun_ || !Playing()) return false;
  Unschedule();
  embedded_ = true;
  // Held weakly (see lock() in IsPlaying), since the sequence's entries already own this tween.
  sequence_ = sequence;
  return true;
}

TweenPtr Tween::SetEase(Ease ease) {
  // Render reads the ease on every call, so a change midway takes effect at the next one and can
  // make the value jump.
  ease_ = ease;
  return shared_from_this();
}

TweenPtr Tween::SetDelay(double seconds) {
  if (begun_ || ticked_) {
    log::Error(kTag, "SetDelay on a tween that has already started; ignored");
  } else {
    delay_ = std::max<Ticks>(0, Loop::ToTicks(seconds));
  }
  return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> fn) {
  // There is one slot: a second call replaces the first callback.
  onComplete_ = std::move(fn);
  return shared_from_this();
}

double Tween::Duration() const { return Loop::ToSeconds(duration_); }
double Tween::Delay() const { return Loop::ToSeconds(delay_); }

bool Tween::IsPlaying() const {
  if (!Playing() || !TargetAlive()) return false;
  if (embedded_) {
    auto sequence = sequence_.lock();
    // A tween still waiting for its turn counts as playing for as long as its sequence does.
    return sequence && sequence->IsPlaying();
  }
  Loop* loop = loop_.Get();
  // The state alone is not enough: the loop drops the update when the owner dies, without Stop
  // being called.
  return loop && loop->IsScheduled(handle_);
}

// With complete set, jumps to the end: Begin if it is still due, the final values, then the
// completion callback. On a sequence this runs the remaining entries in order, callbacks included.
// If the target is gone, it just stops.
void Tween::Kill(bool complete) {
  if (!Playing()) return;
  if (complete && TargetAlive()) {
    auto keep = shared_from_this();  // completion callbacks may drop the last outside reference
    Goto(TotalTicks());
    return;
  }
  Stop();
}

// --- node and value tweens

namespace {

// One class for the node tweens and for plain values. Node kinds take from_ in Begin, while Value
// gets it in the constructor; kinds that need a single number use only x of the vectors.
class PropertyTween : public Tween {
 public:
  enum class Kind { Scale, Move, LocalMove, LocalMoveX, LocalMoveY, Fade, Value };

  PropertyTween(Node& node, Kind kind, Vec2 to, double seconds)
      : Tween(node.Ref(), seconds), node_(&node), kind_(kind), to_(to) {}
  PropertyTween(const OwnerRef& owner, float from, float to, double seconds, std::function<void(float)> fn)
      : Tween(owner, seconds), kind_(Kind::Value), from_{from, 0}, to_{to, 0}, fn_(std::move(fn)) {}

  static TweenPtr Make(std::shared_ptr<PropertyTween> t) {
    t->Play();
    return t;
  }

 protected:
  // Node kinds watch the node itself, which is what lets Begin and Render use the pointer without
  // a check.
  bool TargetAlive() const override { return kind_ == Kind::Value ? owner_.Alive() : static_cast<bool>(node_); }

  void Begin() override {
    Node* n = node_.Get();
    switch (kind_) {
      case Kind::Scale: from_ = n->Scale(); break;
      case Kind::Move: from_ = n->WorldPosition(); break;
      case Kind::LocalMove:
      case Kind::LocalMoveX:
      // The whole position is stored, though the X and Y kinds later use one axis of it.
      case Kind::LocalMoveY: from_ = n->Position(); break;
      case Kind::Fade: from_ = {n->Opacity(), 0}; break;
      case Kind::Value: break;
    }
  }

  void Render(Ticks position) override {
    // The last step writes to_ itself, free of rounding, and skips the division, which a zero
    // duration could not take.
    const bool end = position >= duration_;
    const float e = end ? 1.0f : ApplyEase(ease_, static_cast<float>(position) / static_cast<float>(duration_));
    // Halfway through a Linear tween from 1 to 3, e is 0.5 and the value 2.
    const Vec2 v = end ? to_ : Lerp(from_, to_, e);
    Node* n = node_.Get();
    switch (kind_) {
      case Kind::Scale: n->SetScale(v); break;
      case Kind::Move: n->SetWorldPosition(v); break;
      case Kind::LocalMove: n->SetPosition(v); break;
      // The other axis is read afresh each time, so an X and a Y tween can run on one node
      // together.
      case Kind::LocalMoveX: n->SetPosition(v.x, n->Position().y); break;
      case Kind::LocalMoveY: n->SetPosition(n->Position().x, v.y); break;
      case Kind::Fade: n->SetOpacity(v.x); break;
      case Kind::Value:
        if (fn_) fn_(v.x);
        break;
    }
  }

 private:
  Observer<Node> node_;
  Kind kind_;
  Vec2 from_;
  Vec2 to_;
  std::function<void(float)> fn_;
};

using K = PropertyTween::Kind;

}  // namespace

TweenPtr Tween::Scale(Node& node, float to, double seconds) { return Scale(node, Vec2{to, to}, seconds); }
TweenPtr Tween::Scale(Node& node, Vec2 to, double seconds) {
  return PropertyTween::Make(std::make_shared<PropertyTween>(node, K::Scale, to, seconds));
}
// Both ends are world positions and each step sets a world position, so the path does not follow a
// parent that moves meanwhile.
TweenPtr Tween::Move(Node& node, Vec2 worldTo, double seconds) {
  return PropertyTween::Make(std::make_shared<PropertyTween>(node, K::Move, worldTo, seconds));
}
TweenPtr Tween::LocalMove(Node& node, Vec2 to, double seconds) {
  return PropertyTween::Make(std::make_shared<PropertyTween>(node, K::LocalMove, to, seconds));
}
TweenPtr Tween::LocalMoveX(Node& node, float x, double seconds) {
  // The 0 is a filler: Render takes y from the node.
  return PropertyTween::Make(std::make_shared<PropertyTween>(node, K::LocalMoveX, Vec2{x, 0}, seconds));
}
TweenPtr Tween::LocalMoveY(Node& node, float y, double seconds) {
  return PropertyTween::Make(std::make_shared<PropertyTween>(node, K::LocalMoveY, Vec2{0, y}, seconds));
}
TweenPtr Tween::Fade(Node& node, float to, double seconds) {
  return PropertyTween::Make(std::make_shared<PropertyTween>(node, K::Fade, Vec2{to, 0}, seconds));
}
// An empty fn is allowed; the tween then acts as a timer for its completion callback. Otherwise
// the last call at the natural end gets exactly to.
TweenPtr Tween::Value(const OwnerRef& owner, float from, float to, double seconds, std::function<void(float)> fn) {
  return PropertyTween::Make(std::make_shared<PropertyTween>(owner, from, to, seconds, std::move(fn)));
}

}  // namespace wp
