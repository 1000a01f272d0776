#include "engine/core/Pool.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace eng {

namespace {
// A returned instance is gone as far as the game can tell: whatever was animating or waiting on it
// (its own parts included) must not carry on into its next life.
void Quiesce(Engine& engine, GameObject* obj) {
  engine.Tweens().Kill(obj);
  for (const auto& c : obj->Components()) c->StopAllSequences();
  for (GameObject* child : obj->Children()) Quiesce(engine, child);
}
}  // namespace

GameObject* ObjectPool::Holder() {
  if (GameObject* h = holder_.Get()) return h;
  GameObject* h = engine_.CreateObject("[Pool]");
  engine_.DontDestroyOnLoad(h);
  holder_ = h;
  return h;
}

GameObject* ObjectPool::Spawn(const std::string& name, Vec3 position, Quat rotation, GameObject* parent) {
  GameObject* obj = nullptr;
  auto& freeList = free_[name];
  while (!freeList.empty() && !obj) {
    obj = freeList.back().Get();
    freeList.pop_back();
  }
  if (obj) {
    obj->SetParent(parent, false);
    obj->SetPersistent(parent == nullptr);  // as a fresh instance would be
    obj->SetPosition(position);
    obj->SetRotation(rotation);
    obj->SetActive(true);
  } else {
    obj = engine_.Instantiate(name, position, rotation, parent);
    if (!obj) return nullptr;
    if (!parent) engine_.DontDestroyOnLoad(obj);
  }
  out_.push_back(Out{ObjectRef(obj), name});
  return obj;
}

void ObjectPool::Despawn(GameObject* obj, float delaySeconds) {
  if (!obj) return;
  if (delaySeconds > 0) {
    delayed_.push_back(Delayed{ObjectRef(obj), engine_.Time() + delaySeconds});
    return;
  }
  ObjectRef ref(obj);
  auto it = std::find_if(out_.begin(), out_.end(), [&](const Out& o) { return o.ref == ref; });
  if (it == out_.end()) return;  // not ours, or already back
  std::string name = it->name;
  out_.erase(it);
  obj->SetActive(false);
  Quiesce(engine_, obj);  // after OnDisable, which may start a last tween or sequence
  obj->SetParent(Holder(), false);
  // Every outstanding reference to the instance now reads as null.
  const_cast<ObjectTable&>(engine_.Objects()).Bump(obj->SlotIndex());
  free_[name].push_back(ObjectRef(obj));
}

void ObjectPool::DespawnAll() {
  delayed_.clear();
  std::vector<Out> out = out_;
  for (const Out& o : out)
    if (GameObject* obj = o.ref.Get()) Despawn(obj);
  // Instances destroyed with their scene parent are simply forgotten.
  out_.erase(std::remove_if(out_.begin(), out_.end(), [](const Out& o) { return !o.ref.Get(); }), out_.end());
}

void ObjectPool::Tick(double now) {
  if (delayed_.empty()) return;
  std::vector<Delayed> due;
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->due <= now + 1e-7) {
      due.push_back(*it);
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Delayed& d : due)
    if (GameObject* obj = d.ref.Get()) Despawn(obj);
}

size_t ObjectPool::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(out_.begin(), out_.end(), [](const Out& o) { return o.ref.Get(); }));
}

size_t ObjectPool::FreeCount(const std::string& name) const {
  auto it = free_.find(name);
  if (it == free_.end()) return 0;
  return static_cast<size_t>(
      std::count_if(it->second.begin(), it->second.end(), [](const ObjectRef& r) { return r.Get(); }));
}

}  // namespace eng
