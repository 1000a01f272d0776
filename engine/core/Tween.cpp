/*
 * Each Update moves a tween's clock on, turns the time past its delay into progress from 0 to 1,
 * eases that and writes the result to the target object or float setter. Start values are read
 * when the delay runs out, not when the tween is made. Setters, completions and kill handlers may
 * call back into the manager, so tweens made during Update wait in a second list. Dead tweens are
 * only marked until the loop over them has ended.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

// Only the input is clamped. InBack dips below 0 and OutBack passes 1 on the way (about 1.088 at t
// = 0.5), so callers must accept results outside [0, 1].
float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::OutBounce: {
      constexpr float n1 = 7.5625f, d1 = 2.75f;
      // Each branch is one parabola, with t shifted to that arc's lowest point. Neighbouring arcs
      // meet at 1: at t = 1 / 2.75 the first gives 1, and the second gives 0.25 + 0.75.
      if (t < 1 / d1) return n1 * t * t;
      if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
      }
      if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
      }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
    case Ease::OutElastic: {
      // The formula misses the end: at t = 1 it gives about 1.0005, so both ends are returned as
      // they are.
      if (t == 0 || t == 1) return t;
      constexpr float c4 = (2 * kPi) / 3;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
  }
  return t;
}

namespace {
// Tween clocks are sums of frame steps: 60 steps of 1/60 s must count as 1 s, not as a hair under.
constexpr double kTimeEpsilon = 1e-6;

// Lerp that lands exactly on `b` at the end (a + (b - a) * 1 can miss it by a rounding step).
Vec3 Mix(Vec3 a, Vec3 b, float e) {
  return e == 1.0f ? b : Lerp(a, b, e);
}

// The signed shorter difference b - a between two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b) {
  // fmod keeps the sign of b - a, hence the two corrections. From 350 to 10 it gives -340, then
  // 20; from 10 to 350 it gives 340, then -20.
  float d = std::fmod(b - a, 360.0f);
  if (d < 0) d += 360;
  if (d > 180) d -= 360;
  return d;
}
}  // namespace

// The kill handler is handed back instead of run, so the caller can first finish walking or
// trimming its lists. The setter is left alone, as it may be the very function that is running
// now.
std::function<void()> TweenManager::Drop(Tween& t) {
  t.dead_ = true;
  t.onComplete_ = nullptr;
  return std::exchange(t.onKilled_, nullptr);
}

// The returned pointer survives growth of the lists, which moves the unique_ptrs and not the
// tweens. It dangles once the finished or killed tween is erased.
Tween* TweenManager::Add(std::unique_ptr<Tween> t) {
  Tween* raw = t.get();
  if (GameObject* target = t->target_.Get()) target->tweened_ = true;
  (updating_ ? added_ : tweens_).push_back(std::move(t));
  return raw;
}

Tween* TweenManager::Move(GameObject* target, Vec3 to, float seconds) {
  auto t = std::make_unique<Tween>();
  t->kind_ = Tween::Kind::Move;
  t->target_ = target;
  t->to_ = to;
  t->duration_ = seconds;
  return Add(std::move(t));
}

Tween* TweenManager::LocalMove(GameObject* target, Vec3 to, float seconds) {
  // Move has already added the tween, but nothing reads its kind before the next line replaces it.
  Tween* t = Move(target, to, seconds);
  t->kind_ = Tween::Kind::LocalMove;
  return t;
}

Tween* TweenManager::Rotate(GameObject* target, Vec3 to, float seconds) {
  Tween* t = Move(target, to, seconds);
  t->kind_ = Tween::Kind::Rotate;
  return t;
}

Tween* TweenManager::LocalRotate(GameObject* target, Vec3 to, float seconds) {
  Tween* t = Move(target, to, seconds);
  t->kind_ = Tween::Kind::LocalRotate;
  return t;
}

Tween* TweenManager::Scale(GameObject* target, Vec3 to, float seconds) {
  Tween* t = Move(target, to, seconds);
  t->kind_ = Tween::Kind::Scale;
  return t;
}

Tween* TweenManager::Path(GameObject* target, std::vector<Vec3> points, float seconds, PathMode mode) {
  auto t = std::make_unique<Tween>();
  t->kind_ = Tween::Kind::Path;
  t->target_ = target;
  t->duration_ = seconds;
  t->pathMode_ = mode;
  t->path_ = std::move(points);
  // The points are fixed world positions: measure now, so PathLength() is known at once (callers
  // size durations from it before the first frame).
  t->cumulative_.assign(t->path_.size(), 0.0f);
  // Entry k is the distance from the first point to point k: (0,0), (3,4), (3,10) give 0, 5, 11.
  for (size_t k = 1; k < t->path_.size(); ++k) {
    float seg = mode == PathMode::TopDown2D ? Distance2D(t->path_[k - 1], t->path_[k])
                                            : Distance(t->path_[k - 1], t->path_[k]);
    t->cumulative_[k] = t->cumulative_[k - 1] + seg;
  }
  t->pathLength_ = t->cumulative_.empty() ? 0 : t->cumulative_.back();
  return Add(std::move(t));
}

Tween* TweenManager::Float(GameObject* target, float from, float to, float seconds,
                           std::function<void(float)> setter) {
  auto t = std::make_unique<Tween>();
  t->kind_ = Tween::Kind::Float;
  t->target_ = target;
  t->duration_ = seconds;
  t->floatFrom_ = from;
  t->floatTo_ = to;
  t->setter_ = std::move(setter);
  return Add(std::move(t));
}

Vec3 TweenManager::PointOnPath(const std::vector<Vec3>& points, const std::vector<float>& cumulative,
                               float t) {
  if (points.empty()) return {};
  // A path without length cannot be divided into fractions, so it jumps from the first point to
  // the last as soon as t is above 0.
  if (points.size() == 1 || cumulative.back() <= 0) return t <= 0 ? points.front() : points.back();
  // The clamp holds easings that overshoot, such as OutBack, at the ends of the path.
  float d = std::clamp(t, 0.0f, 1.0f) * cumulative.back();
  // Finds the first point farther along than d. With lengths 0, 5, 11 and t = 0.5, d is 5.5, so i
  // = 2 and f = 0.5 / 6. Repeated points share a length and are stepped over; at the full length
  // no entry is greater, and the last point is returned.
  auto it = std::upper_bound(cumulative.begin(), cumulative.end(), d);
  size_t i = static_cast<size_t>(std::distance(cumulative.begin(), it));
  if (i == 0) return points.front();
  if (i >= points.size()) return points.back();
  float seg = cumulative[i] - cumulative[i - 1];
  float f = seg > 0 ? (d - cumulative[i - 1]) / seg : 1.0f;
  return Lerp(points[i - 1], points[i], f);
}

void TweenManager::Apply(Tween& t, float progress) {
  GameObject* obj = t.target_.Get();
  if (t.kind_ != Tween::Kind::Float && !obj) {
    // The object has gone: the tween dies quietly (and so does a sequence waiting for it).
    if (auto killed = Drop(t)) killed();
    return;
  }
  // At the end every tween sits exactly on its target, whatever the curve's rounding at 1.
  float e = progress >= 1 ? 1.0f : Evaluate(t.ease_, progress);
  switch (t.kind_) {
    case Tween::Kind::Move:
      obj->SetPosition(Mix(t.from_, t.to_, e));
      break;
    case Tween::Kind::LocalMove:
      obj->SetLocalPosition(Mix(t.from_, t.to_, e));
      break;
    case Tween::Kind::Scale:
      obj->SetLocalScale(Mix(t.from_, t.to_, e));
      break;
    case Tween::Kind::Rotate:
    case Tween::Kind::LocalRotate: {
      Vec3 a = t.from_;
      Vec3 v{a.x + DeltaAngle(a.x, t.to_.x) * e, a.y + DeltaAngle(a.y, t.to_.y) * e,
             a.z + DeltaAngle(a.z, t.to_.z) * e};
      // Going the shorter way from 350 to 10 ends at 370; the final step stores the requested 10
      // instead.
      if (progress >= 1) v = t.to_;
      if (t.kind_ == Tween::Kind::Rotate)
        obj->SetEulerAngles(v);
      else
        obj->SetLocalEulerAngles(v);
      break;
    }
    case Tween::Kind::Path: {
      Vec3 p = PointOnPath(t.path_, t.cumulative_, e);
      // The z is read again at each step, so other code can change the object's depth while it
      // moves.
      if (t.pathMode_ == PathMode::TopDown2D) p.z = obj->Position().z;
      obj->SetPosition(p);
      if (t.lookAhead_ >= 0 && t.path_.size() >= 2) {
        Vec3 dir;
        // Beyond the end there is no point to look at, so dir stays unset and the fallback below
        // picks the heading.
        if (e + t.lookAhead_ <= 1.0f) {
          dir =
              PointOnPath(t.path_, t.cumulative_, e + t.lookAhead_) - PointOnPath(t.path_, t.cumulative_, e);
        }
        if (dir.XY().Length() < 1e-6f) {
          // At the very end: keep facing along the last segment.
          dir = t.path_.back() - t.path_[t.path_.size() - 2];
        }
        // If the last segment has no length in the plane either, the rotation is left as it is;
        // atan2(0, 0) would turn the object to 0 degrees.
        if (dir.XY().Length() > 1e-6f) {
          float h = std::atan2(dir.y, dir.x) * kRad2Deg;
          obj->SetEulerAngles({0, 0, h});
        }
      }
      break;
    }
    case Tween::Kind::Float:
      if (t.setter_) t.setter_(e == 1.0f ? t.floatTo_ : t.floatFrom_ + (t.floatTo_ - t.floatFrom_) * e);
      break;
  }
}

void TweenManager::Update(float dt) {
  updating_ = true;
  // Callbacks cannot grow or shrink this list while updating_ is set, so the index and the
  // reference t stay valid across them.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = *tweens_[i];
    if (t.dead_ || t.paused_) continue;
    t.elapsed_ += dt;
    if (t.elapsed_ + kTimeEpsilon < t.delay_) continue;
    GameObject* obj = t.target_.Get();
    if (!t.started_) {
      t.started_ = true;
      // A float tween writes only through its setter, so it is the one kind that can run without
      // an object.
      if (t.kind_ != Tween::Kind::Float && !obj) {
        if (auto killed = Drop(t)) killed();
        continue;
      }
      switch (t.kind_) {
        case Tween::Kind::Move:
          t.from_ = obj->Position();
          break;
        case Tween::Kind::LocalMove:
          t.from_ = obj->LocalPosition();
          break;
        case Tween::Kind::Scale:
          t.from_ = obj->LocalScale();
          break;
        case Tween::Kind::Rotate:
          t.from_ = obj->EulerAngles();
          break;
        case Tween::Kind::LocalRotate:
          t.from_ = obj->LocalEulerAngles();
          break;
        case Tween::Kind::Path:  // measured when made
        case Tween::Kind::Float:
          break;
      }
    }
    // Time beyond the delay counts at once: delay 0.5, duration 1 and elapsed 0.75 give progress
    // 0.25. The epsilon can let a tween start a hair early, so negative progress is raised to 0. A
    // duration of 0 completes on the first step after the delay.
    const double run = t.elapsed_ - t.delay_;
    float progress = t.duration_ > 0 && run + kTimeEpsilon < t.duration_
                         ? std::max(0.0f, static_cast<float>(run / t.duration_))
                         : 1.0f;
    Apply(t, progress);
    // The target may have gone, or a setter may have killed this tween; its completion must not
    // run then.
    if (t.dead_) continue;
    if (progress >= 1) {
      // Marked dead before the callback, so a Kill of the same target from inside it neither
      // counts this tween nor runs its kill handler.
      t.dead_ = true;
      t.onKilled_ = nullptr;
      if (t.onComplete_) {
        // Moved to a local because KillAll clears onComplete_ even on dead tweens, which would
        // destroy the function while it runs.
        auto fn = std::move(t.onComplete_);
        fn();  // may add tweens (to added_) or kill others (marks them dead)
      }
    }
  }
  updating_ = false;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->dead_; }),
                tweens_.end());
  // Joined after the loop, so a tween made in a callback does not receive this frame's dt.
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

int TweenManager::Kill(GameObject* target) {
  int n = 0;
  if (tweens_.empty() && added_.empty()) return 0;
  ObjectRef ref(target);
  if (!ref) return 0;  // null or already gone (its tweens died with it)
  // Sequences waiting for a killed tween end after the lists are settled: ending one may kill more.
  std::vector<std::function<void()>> ended;
  auto kill = [&](std::vector<std::unique_ptr<Tween>>& list) {
    for (auto& t : list) {
      if (!t->dead_ && t->target_ == ref) {
        if (auto killed = Drop(*t)) ended.push_back(std::move(killed));
        ++n;
      }
    }
  };
  kill(tweens_);
  kill(added_);
  // During Update the loop still holds a reference to the current tween, so erasing is left to the
  // end of Update.
  if (n > 0 && !updating_) {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->dead_; }),
                  tweens_.end());
  }
  for (auto& fn : ended) fn();
  return n;
}

void TweenManager::KillAll() {
  std::vector<std::function<void()>> ended;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (auto killed = Drop(*t)) ended.push_back(std::move(killed));
  // When called from a callback, the tweens stay listed as dead; those in added_ move over and are
  // erased by the following Update.
  if (!updating_) tweens_.clear(), added_.clear();
  for (auto& fn : ended) fn();
}

// The flag belongs to each tween, so one added after this call plays normally.
void TweenManager::PauseAll() {
  for (auto& t : tweens_) t->paused_ = true;
  for (auto& t : added_) t->paused_ = true;
}

void TweenManager::PlayAll() {
  for (auto& t : tweens_) t->paused_ = false;
  for (auto& t : added_) t->paused_ = false;
}

// Dead tweens can still be listed while callbacks run, so they are left out of the count.
size_t TweenManager::Count() const {
  size_t n = 0;
  for (auto& t : tweens_) n += !t->dead_;
  for (auto& t : added_) n += !t->dead_;
  return n;
}

// A null target counts the live tweens that have no object, including those whose object has gone.
size_t TweenManager::CountFor(const GameObject* target) const {
  size_t n = 0;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list) n += !t->dead_ && t->target_.Get() == target;
  return n;
}

}  // namespace eng
