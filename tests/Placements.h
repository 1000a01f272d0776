// Every object's placement in a world, bit for bit, folded into one number: two runs that must
// behave alike compare it frame by frame.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>

#include "engine/core/Engine.h"

namespace testing_support {

inline uint64_t Placements(eng::Engine& e) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](float v) { h = (h ^ std::bit_cast<uint32_t>(v)) * 1099511628211ull; };
  std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* o) {
    for (eng::Vec3 v : {o->LocalPosition(), o->LocalScale(), o->Position()}) mix(v.x), mix(v.y), mix(v.z);
    eng::Quat q = o->LocalRotation();
    mix(q.x), mix(q.y), mix(q.z), mix(q.w);
    for (eng::GameObject* child : o->Children()) walk(child);
  };
  for (eng::GameObject* root : e.Roots()) walk(root);
  return h;
}

}  // namespace testing_support
