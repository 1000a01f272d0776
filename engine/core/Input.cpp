#include "engine/core/Input.h"

#include <algorithm>

namespace eng {

void Input::BeginFrame() {
  wentDown_ = wentUp_ = false;
  keysDown_.clear();
}

void Input::PointerButton(bool down, Vec2 position) {
  pointer_ = position;
  if (down) {
    wentDown_ = true;
    held_ = true;
  } else {
    wentUp_ = true;
    held_ = false;
  }
}

void ScriptedInput::TapAt(Vec2 position, double seconds) {
  Event e{seconds, false, Key::Unknown, position};
  auto it = std::upper_bound(events_.begin(), events_.end(), e,
                             [](const Event& a, const Event& b) { return a.time < b.time; });
  events_.insert(it, e);
}

void ScriptedInput::KeyAt(Key key, double seconds) {
  Event e{seconds, true, key, {}};
  auto it = std::upper_bound(events_.begin(), events_.end(), e,
                             [](const Event& a, const Event& b) { return a.time < b.time; });
  events_.insert(it, e);
}

void ScriptedInput::Feed(Input& input, double now) {
  if (releasePending_) {
    input.PointerButton(false, releaseAt_);
    releasePending_ = false;
    return;  // one pointer transition per frame
  }
  while (!events_.empty() && events_.front().time <= now + 1e-7) {
    Event e = events_.front();
    events_.pop_front();
    if (e.isKey) {
      input.KeyPressed(e.key);
      continue;
    }
    input.PointerButton(true, e.position);
    releasePending_ = true;
    releaseAt_ = e.position;
    return;
  }
}

}  // namespace eng
