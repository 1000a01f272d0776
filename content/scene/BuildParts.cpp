// The small helpers the scene builders share (content/scene/BuildParts.h).
#include "content/scene/BuildParts.h"

#include "game/core/GameServices.h"

namespace content::scene {

using eng::GameObject;

const eng::Sprite* SpriteOf(eng::Engine& e, const std::string& name) {
  auto* s = game::GameServices::Find(e);
  return s ? s->Sprite(name) : nullptr;
}

eng::SpriteRenderer* AddSprite(eng::Engine& e, GameObject* obj, const std::string& name, int order,
                               eng::Vec2 size) {
  auto* r = obj->AddComponent<eng::SpriteRenderer>();
  // A null picture is stored as it is, so a run without services still gets its full tree of
  // renderers.
  r->sprite = SpriteOf(e, name);
  r->sortingOrder = order;
  r->size = size;
  return r;
}

GameObject* Child(eng::Engine& e, GameObject* parent, const std::string& name, eng::Vec3 local) {
  GameObject* o = e.CreateObject(name, parent);
  o->SetLocalPosition(local);
  return o;
}

GameObject* Point(eng::Engine& e, GameObject* parent, const std::string& name, eng::Vec3 world) {
  GameObject* o = e.CreateObject(name, parent);
  // Set in world space after parenting, so the parent's own place does not shift it: under an
  // unturned, unscaled parent at y 5, world y 2 becomes local y -3.
  o->SetPosition(world);
  return o;
}

}  // namespace content::scene
