// The object pool: instances of templates are taken, returned (at once or after a delay) and
// reused. A returned instance is hidden, moved under the pool's own persistent holder, loses its
// tweens and sequences (its children's too), and every reference to it reads as null (its
// generation changes). Instances out without a parent survive scene loads, fresh or reused.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class ObjectPool {
 public:
  explicit ObjectPool(Engine& engine) : engine_(engine) {}

  /// An instance of the template `name` at world `position` with `rotation`, under `parent` if
  /// given. Reuses a returned instance when one is free. Null when the template is unknown.
  GameObject* Spawn(const std::string& name, Vec3 position, Quat rotation = {}, GameObject* parent = nullptr);
  /// Returns `obj` to the pool now, or after `delaySeconds` of game time.
  void Despawn(GameObject* obj, float delaySeconds = 0);
  /// Returns every instance that is out.
  void DespawnAll();
  /// Runs the delayed returns that are due (the engine calls it every frame).
  void Tick(double now);
  /// Instances out of the pool right now.
  size_t ActiveCount() const;
  size_t FreeCount(const std::string& name) const;

 private:
  struct Out {
    ObjectRef ref;
    std::string name;
  };
  struct Delayed {
    ObjectRef ref;
    double due;
  };
  GameObject* Holder();
  Engine& engine_;
  ObjectRef holder_;
  std::vector<Out> out_;
  std::map<std::string, std::vector<ObjectRef>> free_;
  std::vector<Delayed> delayed_;
};

}  // namespace eng
