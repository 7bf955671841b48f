#pragma once
// Keyframe animation for animated titles, logos and boxes: named clips of tracks, each track
// one property (position, scale, rotation, opacity, sprite) of the animated node or of a node
// below it, keyed at times in seconds. Values between keys are linear; a sprite holds until its
// next key. Clips are data (the "animation" key of a layout node, see Layout.h):
//
//   "animation": { "play": "idle", "loop": true,
//     "clips": { "idle": { "length": 2, "tracks": [
//         { "target": "Lid", "property": "position", "keys": [[0, 10, 0], [1, 10, -12], [2, 10, 0]] },
//         { "property": "scale", "keys": [[0, 1], [1, 1.05], [2, 1]] },
//         { "target": "Shine", "property": "sprite", "keys": [[0, "star"], [1, "coin"]] } ] } } }
//
// An Animator plays one clip at a time on the loop's clock (virtual time in tests), bound to
// its node like every loop work. SetPlaying(false) switches playback off: the pose holds and
// time stands still until it is switched on again.
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

struct AnimationTrack {
  enum class Property { Position, Scale, Rotation, Opacity, Sprite };
  struct Key {
    double time = 0;
    Vec2 value;          // position x, y; scale x, y; rotation or opacity in x
    std::string sprite;  // for Sprite tracks
  };

  std::string target;  // path below the animated node; "" is the node itself
  Property property = Property::Position;
  std::vector<Key> keys;  // by time

  // The value at time t (held before the first and after the last key).
  Key Sample(double t) const;
};

struct AnimationClip {
  double length = 0;  // seconds; a looping clip starts again after it
  std::vector<AnimationTrack> tracks;
};

using AnimationClips = std::map<std::string, AnimationClip, std::less<>>;

class Animator : public Behaviour {
 public:
  Animator() = default;
  Animator(std::shared_ptr<const AnimationClips> clips, std::string autoPlay, bool autoLoop)
      : m_clips(std::move(clips)), m_autoPlay(std::move(autoPlay)), m_autoLoop(autoLoop) {}

  void SetClips(std::shared_ptr<const AnimationClips> clips) { m_clips = std::move(clips); }
  bool HasClip(std::string_view name) const;

  // Plays the clip from its start (showing its first frame at once); false, with an error
  // line, for a clip the animator does not have.
  bool SetAnimation(std::string_view name, bool loop);
  // Stops at the current pose; no completion.
  void Stop();
  // Playback on or off (off holds the pose and the clip's time).
  void SetPlaying(bool on) {
    m_playing = on;
    Schedule();
  }
  bool Playing() const { return m_playing; }

  const std::string& Current() const { return m_current; }
  bool IsRunning() const { return !m_current.empty() && !m_done; }
  double Time() const { return m_time; }

  // Runs when the clip reaches its end: once for a clip that does not loop, after each round for
  // one that does. Set before or after SetAnimation; it may start another clip.
  std::function<void(const std::string& clip)> onComplete;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Tick(double dt);
  void Apply(double t);
  // Asks the loop for frames only while a clip plays: a looping one as ambient motion.
  void Schedule();

  std::shared_ptr<const AnimationClips> m_clips;
  std::string m_autoPlay;
  bool m_autoLoop = false;
  bool m_autoStarted = false;

  const AnimationClip* m_clip = nullptr;
  std::string m_current;
  bool m_loop = false;
  bool m_done = false;
  bool m_playing = true;
  double m_time = 0;
  Ticks m_ticks = 0;  // the clip's time, exact on the loop's clock
  Handle m_update;
  bool m_updateAmbient = false;
  bool m_enabled = false;
};

}  // namespace wp
