// Animators with named procedural states and timed events. A state is a clip: a length, a loop
// flag, a function that poses the object for a time, and events that fire once each time the
// clip passes their time. Enabling an animator restarts its default state, as engines do.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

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
};

class Animator : public Component {
 public:
  /// Playback speed; 0 freezes the clip where it is.
  float speed = 1;
  /// Played when the animator is enabled (empty: nothing plays until Play).
  std::string defaultState;

  void AddState(const std::string& name, AnimClip clip) { states_[name] = std::move(clip); }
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

 private:
  std::map<std::string, AnimClip> states_;
  std::map<std::string, int> plays_;
  std::string current_;
  AnimClip* clip_ = nullptr;  // the state of current_ (map nodes stay put)
  float time_ = 0;
};

}  // namespace eng
