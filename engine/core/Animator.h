// Animators with named procedural states and timed events. A state is a clip: a length, a loop
// flag, a function that poses the object for a time, and events that fire once each time the
// clip passes their time. Enabling an animator restarts its default state, as engines do.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

struct AnimEvent {
  float time = 0;  // seconds into the clip
  std::function<void()> fire;
};

struct AnimClip {
  float length = 1;  // seconds
  bool loop = false;
  /// Poses the object at `seconds` into the clip (0..length).
  std::function<void(GameObject& obj, float seconds)> apply;
  std::vector<AnimEvent> events;
  /// From this time to the end of the clip (of every loop), `apply` gives the animator's own object
  /// one and the same local placement (position, rotation, scale) whatever the time, and changes
  /// nothing else. Once that pose is set the animator leaves it standing, without applying the
  /// clip again, for as long as the object's local placement is still exactly that pose.
  /// Infinity: the pose changes all through the clip.
  float restsFrom = std::numeric_limits<float>::infinity();
};

class Animator final : public Component {
 public:
  /// Playback speed; 0 freezes the clip where it is.
  float speed = 1;
  /// Played when the animator is enabled (empty: nothing plays until Play).
  std::string defaultState;

  void AddState(const std::string& name, AnimClip clip) {
    states_[name] = std::move(clip);
    restingClip_ = nullptr;
  }
  bool HasState(const std::string& name) const { return states_.count(name) != 0; }
  /// Plays the state from its start (poses the object at 0 at once). Unknown names do nothing.
  void Play(const std::string& name);
  const std::string& CurrentState() const { return current_; }
  float StateTime() const { return time_; }
  bool Finished() const;
  /// How many states have been played since creation (for tests and the run report).
  int PlayCount(const std::string& name) const;

  void OnEnable() override;
  void Update() override;
  /// Advances by `dt` seconds of clip time (Update calls it with frame time x speed).
  void Step(float dt);
  /// How many times a clip's apply ran (for tests: a standing rest pose is not applied again).
  uint64_t Applies() const { return applies_; }
  /// For tests: false makes every animator apply its clip at every step, rest poses included (and
  /// clips that leave a settled pose standing by themselves set it again too).
  static inline bool leavesRestPoses = true;

 private:
  struct Placement {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  static_assert(sizeof(Placement) == 10 * sizeof(float), "compared as bytes");
  static Placement LocalPlacement(const GameObject& obj) {
    return {obj.LocalPosition(), obj.LocalRotation(), obj.LocalScale()};
  }
  /// Applies the clip at the current time (and keeps the pose when it is the clip's rest pose).
  void Pose(AnimClip& clip);
  /// The clip rests now and the rest pose it set last is still the object's, bit for bit: applying
  /// it again would set these very values (and only these).
  bool RestPoseStands(const AnimClip& clip) const {
    return restingClip_ == &clip && time_ >= clip.restsFrom && leavesRestPoses && PoseStillSet();
  }
  /// The object's local placement is still the rest pose set last, bit for bit.
  bool PoseStillSet() const {
    const Placement now = LocalPlacement(*gameObject());
    return std::memcmp(&now, &restingPose_, sizeof now) == 0;
  }
  std::map<std::string, AnimClip> states_;
  std::map<std::string, int> plays_;
  std::string current_;
  AnimClip* clip_ = nullptr;  // the state of current_ (map nodes stay put)
  float time_ = 0;
  const AnimClip* restingClip_ = nullptr;  // whose rest pose was set last (null: none)
  Placement restingPose_;
  // The resting clip's loop length when it loops and has no events (a step inside the loop then
  // only moves the time on while the pose stands), else 0.
  float restLoopLength_ = 0;
  uint64_t applies_ = 0;
};

}  // namespace eng
