/*
 * Samples keyframe tracks and writes the values to nodes as the loop's clock advances.
 * SetAnimation picks a clip, shows its first pose and calls Schedule, which registers Tick with
 * the loop. Tick adds the elapsed time, wraps or ends the clip, and has Apply set the pose.
 * Changes to the enabled, playing, looping or done state must be followed by Schedule, or the
 * registration no longer matches them.
 */
#include "engine/Animation.h"

#include "engine/Log.h"
#include "engine/Loop.h"

#include <algorithm>

namespace wp {

AnimationTrack::Key AnimationTrack::Sample(double t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front();
  if (t >= keys.back().time) return keys.back();
  // Finds the first key later than t. The returns above ensure that it has a key before it. With
  // keys at 0 and 1 s, t = 0.25 gives f = 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](double v, const Key& k) { return v < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  if (property == Property::Sprite) return a;
  const double span = b.time - a.time;
  const float f = span > 0 ? static_cast<float>((t - a.time) / span) : 1.0f;
  Key k;
  k.time = t;
  k.value = Lerp(a.value, b.value, f);
  return k;
}

bool Animator::HasClip(std::string_view name) const { return m_clips && m_clips->find(name) != m_clips->end(); }

bool Animator::SetAnimation(std::string_view name, bool loop) {
  auto it = m_clips ? m_clips->find(name) : AnimationClips::const_iterator{};
  if (!m_clips || it == m_clips->end()) {
    log::Error("Animator", "{} has no animation clip '{}'.", GetNode().Path(), name);
    return false;
  }
  m_clip = &it->second;
  m_current = it->first;
  m_loop = loop;
  m_done = false;
  m_time = 0;
  m_ticks = 0;
  Apply(0);
  Schedule();
  return true;
}

void Animator::Stop() {
  m_done = true;
  Schedule();
}

void Animator::Schedule() {
  Loop* loop = Loop::Current();
  const bool want = m_enabled && m_clip && !m_done && m_playing;
  // A registration of the right kind is left alone; changing between looping and not looping needs
  // a new one.
  if (!loop || (want && m_update && loop->IsScheduled(m_update) && m_updateAmbient == m_loop)) return;
  if (m_update) loop->Cancel(m_update);
  m_update = {};
  if (!want) return;
  m_updateAmbient = m_loop;
  auto tick = [this](double dt) { Tick(dt); };
  m_update = m_loop ? loop->AddAmbientUpdate(Ref(), tick) : loop->AddUpdate(Ref(), tick);
}

void Animator::OnEnable() {
  m_enabled = true;
  if (!m_autoStarted && !m_autoPlay.empty()) {
    // Set before the clip starts, so auto-play happens on the first enabling only; later ones
    // resume the held clip.
    m_autoStarted = true;
    SetAnimation(m_autoPlay, m_autoLoop);
  }
  Schedule();
}

void Animator::OnDisable() {
  m_enabled = false;
  Schedule();
}

void Animator::Tick(double dt) {
  if (!m_clip || m_done || !m_playing) return;
  m_ticks += Loop::ToTicks(dt);
  const Ticks length = Loop::ToTicks(m_clip->length);
  if (m_ticks < length) {
    m_time = Loop::ToSeconds(m_ticks);
    Apply(m_time);
    return;
  }
  const std::string finished = m_current;
  // In a 2 s loop, 1.9 s plus a 0.2 s step continues at 0.1 s. A looping clip of zero length ends
  // instead, which avoids a modulo by zero.
  if (m_loop && length > 0) {
    m_ticks %= length;
  } else {
    m_ticks = length;
    m_done = true;
  }
  m_time = Loop::ToSeconds(m_ticks);
  Apply(m_time);
  // Must come before the callback, which may start another clip and register its own update.
  if (m_done) Schedule();
  if (onComplete) {
    auto fn = onComplete;  // the callback may replace itself
    fn(finished);
  }
}

void Animator::Apply(double t) {
  if (!m_clip) return;
  for (const AnimationTrack& track : m_clip->tracks) {
    Node* n = track.target.empty() ? &GetNode() : GetNode().Find(track.target);
    if (!n) continue;
    // A track without keys gives a default Key, and that is applied too.
    const AnimationTrack::Key k = track.Sample(t);
    switch (track.property) {
      case AnimationTrack::Property::Position: n->SetPosition(k.value); break;
      case AnimationTrack::Property::Scale: n->SetScale(k.value); break;
      case AnimationTrack::Property::Rotation: n->SetRotation(k.value.x); break;
      case AnimationTrack::Property::Opacity: n->SetOpacity(k.value.x); break;
      case AnimationTrack::Property::Sprite:
        if (Image* image = n->Get<Image>()) image->sprite = k.sprite;
        break;
    }
  }
}

}  // namespace wp
