/*
 * Keeps one frame's pointer, key and text input, and replays scripted events into it. Window
 * presses are shifted into the game area and end in PointerButton, which scripted taps call
 * directly. BeginFrame has to run before a frame's input is fed, since it wipes the presses,
 * releases, keys and text gathered so far. Scripted events wait in a queue sorted by time until
 * Feed finds them due.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>

namespace eng {

void Input::BeginFrame() {
  // held_ stays as it is, because a press can last over many frames.
  wentDown_ = wentUp_ = false;
  keysDown_.clear();
  typed_.clear();
}

namespace {
struct NamedKey {
  const char* name;
  Key key;
};
constexpr NamedKey kNamedKeys[] = {
    {"return", Key::Enter}, {"enter", Key::Enter}, {"escape", Key::Escape}, {"backspace", Key::Backspace},
    {"space", Key::Space},  {"tab", Key::Tab},     {"left", Key::Left},     {"right", Key::Right},
    {"up", Key::Up},        {"down", Key::Down},   {"f12", Key::F12},
};
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  // "7" gives Digit0 + 7 = Digit7, which holds only while Key lists the digits consecutively.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedKey& k : kNamedKeys)
    if (lower == k.name) return k.key;
  return std::nullopt;
}

const char* KeyNames() {
  return "Return, Escape, Backspace, Space, Tab, Left, Right, Up, Down, F12, 0-9";
}

bool Input::ActionWentDown(std::string_view action) const {
  for (Key k : keysDown_) {
    auto it = actions_.find(k);
    if (it != actions_.end() && it->second == action) return true;
  }
  return false;
}

void Input::ConsumeAction(std::string_view action) {
  for (auto it = keysDown_.begin(); it != keysDown_.end();) {
    auto bound = actions_.find(*it);
    // erase returns the next valid iterator, so several keys bound to one action all go in one
    // pass.
    it = bound != actions_.end() && bound->second == action ? keysDown_.erase(it) : std::next(it);
  }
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

void Input::WindowPointerButton(bool down, Vec2 windowPx) {
  if (down) {
    // Only the press decides: a drag that began inside and ends outside still delivers its
    // release, so held_ cannot stick.
    droppedPress_ = !area_.Contains(windowPx);
    if (droppedPress_) return;
  } else if (droppedPress_) {
    droppedPress_ = false;
    return;
  }
  PointerButton(down, ToArea(windowPx));
}

void ScriptedInput::Queue(Event e) {
  // After every event already due at the same time, so events keep the order they were given.
  auto it = std::upper_bound(events_.begin(), events_.end(), e,
                             [](const Event& a, const Event& b) { return a.time < b.time; });
  events_.insert(it, std::move(e));
}

void ScriptedInput::TapAt(Vec2 position, double seconds) {
  Queue({seconds, Kind::Tap, Key::Unknown, position, {}});
}

void ScriptedInput::KeyAt(Key key, double seconds) {
  Queue({seconds, Kind::Key, key, {}, {}});
}

void ScriptedInput::TextAt(std::string text, double seconds) {
  Queue({seconds, Kind::Text, Key::Unknown, {}, std::move(text)});
}

void ScriptedInput::Feed(Input& input, double now) {
  // The release goes out before anything else due, which waits a frame. Two taps due together take
  // four calls: down, up, down, up.
  if (releasePending_) {
    input.PointerButton(false, releaseAt_);
    releasePending_ = false;
    return;  // one pointer transition per frame
  }
  // The small tolerance absorbs rounding in summed frame times: an event at 1.0 is due at
  // 0.99999995.
  while (!events_.empty() && events_.front().time <= now + 1e-7) {
    Event e = events_.front();
    events_.pop_front();
    if (e.kind == Kind::Key) {
      input.KeyPressed(e.key);
      continue;
    }
    if (e.kind == Kind::Text) {
      input.TextTyped(e.text);
      continue;
    }
    input.PointerButton(true, e.position);
    releasePending_ = true;
    releaseAt_ = e.position;
    return;
  }
}

}  // namespace eng
