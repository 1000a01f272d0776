#include "engine/core/Sequence.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"

namespace eng {

namespace {
// Frame times are sums of floating-point steps: 6 frames of 1/60 s must count as 0.1 s.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// --- Waits that other parts of the engine end ------------------------------------------------------

void TweenWait::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::Tween;
  Scheduler* scheduler = p.scheduler;
  const uint64_t id = p.id;
  if (!scheduler) return;  // not started by a scheduler: nothing will ever resume it
  // The tween's own completion (if it has one) runs first, then the sequence goes on.
  tween->onComplete_ = [scheduler, id, before = std::move(tween->onComplete_)] {
    if (before) before();
    scheduler->Wake(id);
  };
  tween->onKilled_ = [scheduler, id, before = std::move(tween->onKilled_)] {
    if (before) before();
    scheduler->Cancel(id);
  };
}

bool SequenceWait::await_suspend(Sequence::Handle h) {
  auto& p = h.promise();
  Scheduler* scheduler = p.scheduler;
  if (!scheduler) return true;
  const uint64_t id = scheduler->Begin(p.owner, std::move(child), scheduler->now_, scheduler->frame_);
  if (id == 0) return false;  // it ended in its first step: go straight on
  if (Scheduler::Entry* e = scheduler->Find(id)) e->waiter = p.id;
  p.wait = WaitKind::Sequence;
  return true;
}

// --- Scheduler -------------------------------------------------------------------------------------

Scheduler::~Scheduler() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

void Scheduler::Start(Component* owner, Sequence sequence, double now, uint64_t frame) {
  Begin(owner, std::move(sequence), now, frame);
}

uint64_t Scheduler::Begin(Component* owner, Sequence sequence, double now, uint64_t frame) {
  Sequence::Handle h = sequence.Release();
  if (!h) return 0;
  now_ = now;
  frame_ = frame;
  const uint64_t id = nextId_++;
  if (owner) owner->ownsSequences_ = true;
  auto& p = h.promise();
  p.scheduler = this;
  p.owner = owner;
  p.id = id;
  entries_.push_back(Entry{h, owner, WaitKind::None, 0, frame, false, false, id, 0});
  const size_t index = entries_.size() - 1;
  Resume(index, now, frame);
  const bool alive = static_cast<bool>(entries_[index].handle);
  if (runDepth_ == 0) Compact();
  return alive ? id : 0;
}

void Scheduler::Resume(size_t index, double now, uint64_t frame) {
  ++runDepth_;
  {
    Entry& e = entries_[index];
    e.running = true;
    e.handle.promise().wait = WaitKind::None;
  }
  Sequence::Handle h = entries_[index].handle;
  h.resume();
  // The vector may have grown while the sequence ran: look the entry up again.
  Entry& e = entries_[index];
  e.running = false;
  --runDepth_;
  if (h.done() || e.cancelled) {
    const bool finished = h.done() && !e.cancelled;
    const uint64_t waiter = std::exchange(e.waiter, 0);
    h.destroy();
    e.handle = {};
    if (waiter == 0) return;
    // The sequence that waited for this one goes on where it ended (or ends with it when it was
    // stopped before its end).
    if (!finished) {
      Cancel(waiter);
      return;
    }
    size_t w = 0;
    if (Entry* parent = Find(waiter, &w); parent && !parent->running && parent->wait == WaitKind::Sequence)
      Resume(w, now, frame);
    return;
  }
  auto& p = h.promise();
  e.frame = frame;
  if (p.wait == WaitKind::Seconds && p.seconds <= 0) p.wait = WaitKind::NextFrame;
  e.wait = p.wait;
  e.due = now + p.seconds;
}

Scheduler::Entry* Scheduler::Find(uint64_t id, size_t* index) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.id != id || !e.handle || e.cancelled) continue;
    if (index) *index = i;
    return &e;
  }
  return nullptr;
}

void Scheduler::Wake(uint64_t id) {
  size_t index = 0;
  Entry* e = Find(id, &index);
  if (!e || e->running || e->wait != WaitKind::Tween) return;
  Resume(index, now_, frame_);
  if (runDepth_ == 0) Compact();
}

void Scheduler::Cancel(uint64_t id) {
  // Up the chain of waiters: each waits for the one before it, which will never end now.
  while (id != 0) {
    Entry* e = Find(id);
    if (!e) return;
    e->cancelled = true;
    id = std::exchange(e->waiter, 0);
    if (!e->running) {
      e->handle.destroy();
      e->handle = {};
    }
  }
}

void Scheduler::StopOwner(Component* owner) {
  for (Entry& e : entries_) {
    if (e.owner != owner || !e.handle) continue;
    e.cancelled = true;
    if (!e.running) {
      e.handle.destroy();
      e.handle = {};
    }
  }
}

void Scheduler::RunDue(double now, uint64_t frame) {
  now_ = now;
  frame_ = frame;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.running || e.cancelled || e.frame >= frame) continue;
    bool due =
        (e.wait == WaitKind::NextFrame) || (e.wait == WaitKind::Seconds && now + kTimeEpsilon >= e.due);
    if (due) Resume(i, now, frame);
  }
  Compact();
}

void Scheduler::RunEndOfFrame(double now, uint64_t frame) {
  now_ = now;
  frame_ = frame;
  // Sequences that begin an end-of-frame wait during this phase wait for the next frame's end.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.running || e.cancelled || e.wait != WaitKind::EndOfFrame) continue;
    Resume(i, now, frame);
  }
  Compact();
}

void Scheduler::Compact() {
  if (runDepth_ > 0) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                 entries_.end());
}

size_t Scheduler::Count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [](const Entry& e) { return e.handle && !e.cancelled; }));
}

size_t Scheduler::CountOwnedBy(const Component* owner) const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [owner](const Entry& e) {
    return e.handle && !e.cancelled && e.owner == owner;
  }));
}

}  // namespace eng
