#include "engine/core/Animator.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

void Animator::Play(const std::string& name) {
  auto it = states_.find(name);
  if (it == states_.end()) return;
  current_ = name;
  clip_ = &it->second;
  time_ = 0;
  ++plays_[name];
  AnimClip& clip = it->second;
  restingClip_ = nullptr;
  if (clip.apply) Pose(clip);
  // Events placed at the very start fire on play.
  for (auto& e : clip.events)
    if (e.time <= 0 && e.fire) e.fire();
}

bool Animator::Finished() const {
  auto it = states_.find(current_);
  return it == states_.end() || (!it->second.loop && time_ >= it->second.length);
}

int Animator::PlayCount(const std::string& name) const {
  auto it = plays_.find(name);
  return it == plays_.end() ? 0 : it->second;
}

void Animator::OnEnable() {
  if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
  Step(GetEngine().DeltaTime() * speed);
}

void Animator::Step(float dt) {
  if (dt <= 0 || !clip_) return;
  // Resting in a looping clip without events, a step that stays inside the loop only moves the time
  // on while the rest pose stands: the same sum as the whole step below, without reading the clip.
  if (restingClip_ == clip_ && restLoopLength_ > 0) {
    const float to = time_ + dt;
    if (to < restLoopLength_ && leavesRestPoses && PoseStillSet()) {
      time_ = to;
      return;
    }
  }
  AnimClip& clip = *clip_;
  if (!clip.loop && time_ >= clip.length) return;
  float from = time_;
  float to = time_ + dt;
  auto fireBetween = [&](float a, float b) {
    for (auto& e : clip.events) {
      if (e.time > a && e.time <= b && e.fire) {
        e.fire();
        if (clip_ != &clip || !gameObject()) return false;  // an event switched the state
      }
    }
    return true;
  };
  if (clip.loop && clip.length > 0) {
    while (to >= clip.length) {
      if (!fireBetween(from, clip.length)) return;
      to -= clip.length;
      from = 0;
      for (auto& e : clip.events)
        if (e.time <= 0 && e.fire) e.fire();
    }
    time_ = to;
    if (!fireBetween(from, to)) return;
  } else {
    to = std::min(to, clip.length);
    time_ = to;
    if (!fireBetween(from, to)) return;
  }
  if (clip.apply && !RestPoseStands(clip)) Pose(clip);
}

void Animator::Pose(AnimClip& clip) {
  GameObject& obj = *gameObject();
  ++applies_;
  clip.apply(obj, time_);
  restingClip_ = nullptr;
  if (time_ >= clip.restsFrom && clip_ == &clip) {  // (an apply that played another state: no rest)
    restingClip_ = &clip;
    restingPose_ = LocalPlacement(obj);
    restLoopLength_ = clip.loop && clip.length > 0 && clip.events.empty() ? clip.length : 0;
  }
}

}  // namespace eng
