#include "engine/core/Sequence.h"

#include <algorithm>

namespace eng {

namespace {
// Frame times are sums of floating-point steps: 6 frames of 1/60 s must count as 0.1 s.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

Scheduler::~Scheduler() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

void Scheduler::Start(Component* owner, Sequence sequence, double now, uint64_t frame) {
  Sequence::Handle h = sequence.Release();
  if (!h) return;
  entries_.push_back(Entry{h, owner, WaitKind::None, 0, frame, false, false});
  Resume(entries_.size() - 1, now, frame);
  if (runDepth_ == 0) Compact();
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
    h.destroy();
    e.handle = {};
    return;
  }
  auto& p = h.promise();
  e.frame = frame;
  if (p.wait == WaitKind::Seconds && p.seconds <= 0) p.wait = WaitKind::NextFrame;
  e.wait = p.wait;
  e.due = now + p.seconds;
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
