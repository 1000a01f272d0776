// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Delay_Show_Win() {
//     co_await Seconds(1);        // resumes on the first frame at or after 1 s from now
//     co_await NextFrame();       // resumes next frame (so does Seconds(0))
//     co_await EndOfFrame();      // resumes after this frame has been rendered
//     co_await tweens.Move(obj, to, 0.5f);  // resumes inside the tween's completion
//     co_await Grow();            // runs another sequence to its end, then goes on
//   }
//   component->StartSequence(Delay_Show_Win());
//
// The first step runs inside StartSequence. Sequences resume in the frame's sequence phase, after
// every Update hook (end-of-frame ones after rendering); one that waits for a tween resumes where
// that tween completes (in the tween phase, after its other completion), and one that waits for
// another sequence resumes where that sequence ends. A tween is awaited in the step that made it.
// Stopping or destroying the owner ends them; a tween killed before it completes ends the sequence
// waiting for it (as it would never have run a completion), and so does the end of a sequence
// that a waiting one was waiting for without having finished it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace eng {

class Component;
class Scheduler;
class Tween;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Tween, Sequence };

struct Seconds;
struct NextFrame;
struct EndOfFrame;
struct TweenWait;
struct SequenceWait;

class Sequence {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0;
    // Set when the scheduler takes the sequence.
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    uint64_t id = 0;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    // Every co_await of a sequence names one of these.
    const Seconds& await_transform(const Seconds& w) const noexcept { return w; }
    const NextFrame& await_transform(const NextFrame& w) const noexcept { return w; }
    const EndOfFrame& await_transform(const EndOfFrame& w) const noexcept { return w; }
    TweenWait await_transform(Tween* tween) const noexcept;
    SequenceWait await_transform(Sequence&& other) const noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

/// co_await Seconds(t): wait t seconds of game time (0 or less: until the next frame).
struct Seconds {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = WaitKind::Seconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

/// co_await NextFrame(): wait one frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
  void await_resume() const noexcept {}
};

/// co_await EndOfFrame(): wait until this frame has been rendered.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
  void await_resume() const noexcept {}
};

/// co_await tween: wait until the tween completes (a null tween: go on at once).
struct TweenWait {
  Tween* tween;
  bool await_ready() const noexcept { return tween == nullptr; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

/// co_await sequence: run it (its first step at once) and go on when it has ended.
struct SequenceWait {
  Sequence child;
  bool await_suspend(Sequence::Handle h);
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

inline TweenWait Sequence::promise_type::await_transform(Tween* tween) const noexcept {
  return TweenWait{tween};
}
inline SequenceWait Sequence::promise_type::await_transform(Sequence&& other) const noexcept {
  return SequenceWait{std::move(other)};
}

/// Runs the sequences of every component. Owned by the Engine.
class Scheduler {
 public:
  ~Scheduler();
  void Start(Component* owner, Sequence sequence, double now, uint64_t frame);
  void StopOwner(Component* owner);
  /// Resumes time and next-frame waits that are due at (now, frame).
  void RunDue(double now, uint64_t frame);
  /// Resumes end-of-frame waits.
  void RunEndOfFrame(double now, uint64_t frame);
  size_t Count() const;
  size_t CountOwnedBy(const Component* owner) const;

 private:
  friend struct TweenWait;
  friend struct SequenceWait;
  struct Entry {
    Sequence::Handle handle;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double due = 0;      // for Seconds
    uint64_t frame = 0;  // the frame in which the wait began
    bool cancelled = false;
    bool running = false;
    uint64_t id = 0;
    uint64_t waiter = 0;  // the sequence waiting for this one to end, or 0
  };
  /// Takes the sequence and runs its first step; its id, or 0 when that step was its last.
  uint64_t Begin(Component* owner, Sequence sequence, double now, uint64_t frame);
  void Resume(size_t index, double now, uint64_t frame);
  /// The tween a sequence waits for has completed: resume it (if it is still there).
  void Wake(uint64_t id);
  /// Ends the sequence of that id, and the one waiting for it.
  void Cancel(uint64_t id);
  Entry* Find(uint64_t id, size_t* index = nullptr);
  void Compact();
  std::vector<Entry> entries_;
  int runDepth_ = 0;
  uint64_t nextId_ = 1;
  // The clock of the latest start or phase: a wake from a tween resumes at that time.
  double now_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace eng
