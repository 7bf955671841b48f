#pragma once
// Tweens: a node's scale, world position, local position or opacity, or a plain value, changed
// over time with easing. A tween starts playing on the current loop as soon as it is made
// (its time counts from that instant) unless a Sequence takes it. It is bound to an owner (the
// target node for node tweens) and is dropped when the owner dies.
//
//   Tween::Scale(panel, 1.1f, 0.15)->SetEase(Ease::InOutCubic)->OnComplete([&] { ... });
//
// Start values are read when the tween's own time begins (after its delay, or when a sequence
// reaches it), so chained tweens continue from where the previous one left the node.
#include "engine/Geometry.h"
#include "engine/Owner.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace wp {

class Loop;
class Node;
class Sequence;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The easing of a tween that does not set one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in 0..1 (0 and 1 map exactly to 0 and 1).
float ApplyEase(Ease ease, float t);

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- making tweens
  static TweenPtr Scale(Node& node, float to, double seconds);
  static TweenPtr Scale(Node& node, Vec2 to, double seconds);
  // Moves the node's pivot to a world position.
  static TweenPtr Move(Node& node, Vec2 worldTo, double seconds);
  static TweenPtr LocalMove(Node& node, Vec2 to, double seconds);
  static TweenPtr LocalMoveX(Node& node, float x, double seconds);
  static TweenPtr LocalMoveY(Node& node, float y, double seconds);
  // Changes the node's opacity group.
  static TweenPtr Fade(Node& node, float to, double seconds);
  // Moves the node's pivot along a smooth curve (Catmull-Rom) from its world position when the
  // tween begins through each world point, the last one being the end; linear timing (constant
  // speed along the curve) unless SetEase says otherwise.
  static TweenPtr Path(Node& node, std::vector<Vec2> worldPoints, double seconds);
  // Calls fn with values from `from` to `to`.
  static TweenPtr Value(const OwnerRef& owner, float from, float to, double seconds, std::function<void(float)> fn);

  // --- settings (before the tween starts)
  TweenPtr SetEase(Ease ease);
  TweenPtr SetDelay(double seconds);
  // Runs once when the tween reaches its end (not when killed without completing).
  TweenPtr OnComplete(std::function<void()> fn);

  // --- state
  double Duration() const;  // without the delay
  double Delay() const;
  // Neither complete nor killed, its owner alive and something still driving it.
  bool IsPlaying() const;
  bool IsComplete() const { return state_ == State::Complete; }
  // Stops the tween. complete=true first jumps to the end: end values, pending sequence
  // callbacks and OnComplete all run.
  void Kill(bool complete = false);

 protected:
  enum class State { Playing, Complete, Killed };

  Tween(const OwnerRef& owner, double seconds);
  // Starts it on the current loop; a tween made with no loop logs an error and stays still.
  void Play();
  // Reads start values; called once, when the tween's time begins.
  virtual void Begin() {}
  // Shows the state at `position` (0..duration), moving forward in time.
  virtual void Render(Ticks position) = 0;
  virtual bool TargetAlive() const { return owner_.Alive(); }
  virtual void OnKilled() {}

  bool Playing() const { return state_ == State::Playing; }
  Ticks TotalTicks() const { return delay_ + duration_; }

  OwnerRef owner_;
  Ticks duration_ = 0;
  Ease ease_ = kDefaultEase;

 private:
  friend class Sequence;

  // Moves the tween to `position` ticks after its placement (delay included).
  void Goto(Ticks position);
  void Finish();
  void Stop();  // killed: no more rendering
  void Unschedule();
  // Handed to a sequence: the loop stops driving it. False if it has already started.
  bool TakeForSequence(const std::shared_ptr<Tween>& sequence);

  Ticks delay_ = 0;
  State state_ = State::Playing;
  bool begun_ = false;
  bool ticked_ = false;
  bool embedded_ = false;
  std::weak_ptr<Tween> sequence_;  // the sequence driving it, if any
  Observer<Loop> loop_;
  Handle handle_;
  Ticks start_ = 0;
  std::function<void()> onComplete_;
};

}  // namespace wp
