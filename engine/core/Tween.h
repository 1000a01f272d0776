// Tweens: smooth motion of an object's position, rotation or scale, along a path of straight
// segments, or of any float. Each tween has a target object (for KillTweens), an easing (default
// OutQuad, like common tweening libraries), a delay and a completion callback. A killed tween
// never runs its completion. PauseAll / PlayAll freeze and resume every tween. A sequence can wait
// for a tween's completion (co_await tween, see Sequence.h).
//
//   tweens.Move(obj, {1, 2, 0}, 0.5f)->SetEase(Ease::Linear)->OnComplete([] { ... });
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"

namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  OutBounce,
  OutElastic,
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// Maps linear progress t in [0, 1] through an easing curve.
float Evaluate(Ease ease, float t);

/// How a path tween treats the points: in the board plane (z of the object kept) or full 3D.
enum class PathMode { TopDown2D, Full3D };

class Tween {
 public:
  Tween* SetEase(Ease e) {
    ease_ = e;
    return this;
  }
  Tween* SetDelay(float seconds) {
    delay_ = seconds;
    return this;
  }
  Tween* OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return this;
  }
  /// Path tweens: face a point `lookAhead` (fraction of the path, e.g. 0.01) ahead; the object's
  /// local +x turns toward it in the board plane.
  Tween* SetLookAhead(float lookAhead) {
    lookAhead_ = lookAhead;
    return this;
  }
  bool IsPlaying() const { return !dead_ && !paused_; }
  float Duration() const { return duration_; }
  float PathLength() const { return pathLength_; }

 private:
  friend class TweenManager;
  friend struct TweenWait;
  enum class Kind { Move, LocalMove, Rotate, LocalRotate, Scale, Path, Float };
  Kind kind_ = Kind::Move;
  ObjectRef target_;
  Vec3 from_{}, to_{};
  std::vector<Vec3> path_;
  std::vector<float> cumulative_;  // path length up to each point
  float pathLength_ = 0;
  PathMode pathMode_ = PathMode::TopDown2D;
  float lookAhead_ = -1;
  std::function<void(float)> setter_;
  float floatFrom_ = 0, floatTo_ = 1;
  float duration_ = 0;
  float delay_ = 0;
  double elapsed_ = 0;  // seconds, delay included (double: a float sum of frame steps drifts)
  bool started_ = false;
  bool paused_ = false;
  bool dead_ = false;
  Ease ease_ = kDefaultEase;
  std::function<void()> onComplete_;
  std::function<void()> onKilled_;  // a waiting sequence's end, when the tween dies uncompleted
};

class TweenManager {
 public:
  /// World position to `to` in `seconds`.
  Tween* Move(GameObject* target, Vec3 to, float seconds);
  Tween* LocalMove(GameObject* target, Vec3 to, float seconds);
  /// World rotation to Euler angles `to` (degrees), each axis the shorter way round.
  Tween* Rotate(GameObject* target, Vec3 to, float seconds);
  Tween* LocalRotate(GameObject* target, Vec3 to, float seconds);
  /// Local scale.
  Tween* Scale(GameObject* target, Vec3 to, float seconds);
  /// Along straight segments through `points` at constant speed (world positions).
  Tween* Path(GameObject* target, std::vector<Vec3> points, float seconds, PathMode mode);
  /// Any float, from -> to; killed with `target`.
  Tween* Float(GameObject* target, float from, float to, float seconds, std::function<void(float)> setter);

  /// Kills every tween of `target` without running completions. Returns how many.
  int Kill(GameObject* target);
  void KillAll();
  void PauseAll();
  void PlayAll();
  /// Advances every playing tween by `dt` seconds; completions run here.
  void Update(float dt);
  size_t Count() const;
  size_t CountFor(const GameObject* target) const;

  /// Position on a polyline at arc-length fraction t (0..1); exposed for tests and tools.
  static Vec3 PointOnPath(const std::vector<Vec3>& points, const std::vector<float>& cumulative, float t);

 private:
  Tween* Add(std::unique_ptr<Tween> t);
  /// Marks the tween dead without its completion; returns what must run for a waiting sequence.
  static std::function<void()> Drop(Tween& t);
  void Apply(Tween& t, float progress);
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Tween>> added_;  // created during Update, run from the next frame
  bool updating_ = false;
};

}  // namespace eng
