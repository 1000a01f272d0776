// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Delay_Show_Win() {
//     co_await Seconds(1);        // resumes on the first frame at or after 1 s from now
//     co_await NextFrame();       // resumes next frame (so does Seconds(0))
//     co_await EndOfFrame();      // resumes after this frame has been rendered
//   }
//   component->StartSequence(Delay_Show_Win());
//
// The first step runs inside StartSequence. Sequences resume in the frame's sequence phase, after
// every Update hook (end-of-frame ones after rendering). Stopping or destroying the owner ends them.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace eng {

class Component;
class Scheduler;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Sequence {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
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
  struct Entry {
    Sequence::Handle handle;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double due = 0;      // for Seconds
    uint64_t frame = 0;  // the frame in which the wait began
    bool cancelled = false;
    bool running = false;
  };
  void Resume(size_t index, double now, uint64_t frame);
  void Compact();
  std::vector<Entry> entries_;
  int runDepth_ = 0;
};

}  // namespace eng
