/*
 * Keeps each collider's record in a CollisionWorld, where the collider's address travels as user
 * data and comes back with hits and contacts. Awake adds the record, and a nonzero id then marks
 * the collider as present; the destructor takes it out. The casts, pointer input and the fixed
 * step call Sync first, so the world works with current layers, tags and poses. Contacts are
 * gathered by Collect while the world updates, and AfterFixedStep then hands them to the
 * components.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CameraComponent.h"

namespace eng {

namespace {
constexpr int kIgnoreRaycastLayer = 2;
uint64_t ToUser(Collider* c) {
  return reinterpret_cast<uint64_t>(c);
}
}  // namespace

// --- Collider ------------------------------------------------------------------------------------

Collider::~Collider() {
  if (physics_) physics_->Detach(this);
}

void Collider::Awake() {
  physics_ = Physics::Of(GetEngine());
  if (physics_) physics_->Attach(this);
}

void Collider::OnEnable() {
  // Sync skips disabled colliders, so the world's pose may be stale; it is refreshed before the
  // collider counts again.
  if (physics_ && id_) {
    PushPose();
    physics_->world_.SetEnabled(id_, true);
  }
}

void Collider::OnDisable() {
  if (physics_ && id_) physics_->world_.SetEnabled(id_, false);
}

void Collider::SetTrigger(bool trigger) {
  // Kept in the field as well, so a change made before Awake is picked up by Attach.
  isTrigger_ = trigger;
  if (physics_ && id_) physics_->world_.SetTrigger(id_, trigger);
}

void Collider::SetShape(const ShapeDef& shape) {
  shape_ = shape;
  if (physics_ && id_) physics_->world_.SetShape(id_, shape);
}

void Collider::PushPose() const {
  // Sync later passes this clock reading to MovedSince to tell whether the pose is out of date.
  posedAt_ = GetEngine().TransformClock();
  physics_->world_.SetPose(id_, Pose());
}

WorldPose Collider::Pose() const {
  const GameObject* o = gameObject();
  Vec3 p = o->Position();
  Vec3 right = o->Right();
  Vec3 s = o->LossyScale();
  // The angle comes from the right axis in the XY plane: (1, 0) gives 0 and (0, 1) gives pi/2
  // radians.
  return WorldPose{{p.x, p.y}, std::atan2(right.y, right.x), {s.x, s.y}, p.z};
}

Vec3 Collider::ClosestPoint(Vec3 p) const {
  if (!physics_ || !id_) return p;
  // Pushed here because this query does not go through Sync.
  PushPose();
  Vec2 q = physics_->world_.ClosestPoint(id_, {p.x, p.y});
  return {q.x, q.y, p.z};
}

// --- Physics -------------------------------------------------------------------------------------

Physics::Physics(Engine& engine)
    : engine_(engine),
      onBegin_([this](ColliderId a, ColliderId b) { Collect(a, b, true); }),
      onEnd_([this](ColliderId a, ColliderId b) { Collect(a, b, false); }) {
  engine_.AddModule(this);
}

Physics::~Physics() {
  // Colliders may outlive the module; with physics_ null their destructors no longer call Detach.
  for (Collider* c : colliders_)
    if (c) c->physics_ = nullptr, c->id_ = 0, c->def_ = nullptr;
  engine_.RemoveModule(this);
}

void Physics::Attach(Collider* c) {
  ColliderDef def;
  def.shape = c->shape_;
  def.layer = static_cast<uint32_t>(c->gameObject()->Layer());
  def.tag = c->gameObject()->Tag();
  def.isTrigger = c->isTrigger_;
  def.enabled = c->IsActiveAndEnabled();
  def.userData = ToUser(c);
  c->posedAt_ = engine_.TransformClock();
  c->id_ = world_.Add(def, c->Pose());
  // Records what the world was just given, so Sync sends layer and tag again only after a label
  // change.
  c->syncedLayer_ = c->gameObject()->Layer();
  c->syncedLabels_ = c->gameObject()->LabelChanges();
  c->def_ = world_.Find(c->id_);
  c->slot_ = colliders_.size();
  colliders_.push_back(c);
}

void Physics::Detach(Collider* c) {
  world_.Remove(c->id_);
  c->id_ = 0;
  c->def_ = nullptr;
  // Erasing here would shift later entries and make their slot_ wrong, so the slot is only nulled.
  // With 4 entries, the third removal (3 * 2 > 4) closes the gaps and leaves one.
  colliders_[c->slot_] = nullptr;
  if (++gaps_ * 2 > colliders_.size()) CloseGaps();
}

void Physics::CloseGaps() {
  std::erase(colliders_, nullptr);
  for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = i;
  gaps_ = 0;
}

// The address is only compared, not followed, so the cost is a walk through the list.
Collider* Physics::FromUser(uint64_t user) const {
  auto* c = reinterpret_cast<Collider*>(user);
  // Only colliders still attached can come back from the world; be strict anyway.
  return std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end() ? c : nullptr;
}

void Physics::Sync() {
  for (Collider* c : colliders_) {
    if (!c) continue;
    GameObject* o = c->gameObject();
    const ColliderDef* def = c->def_;
    if (o->LabelChanges() != c->syncedLabels_) {
      c->syncedLabels_ = o->LabelChanges();
      if (o->Layer() != c->syncedLayer_) {
        c->syncedLayer_ = o->Layer();
        world_.SetLayer(c->id_, static_cast<uint32_t>(c->syncedLayer_));
      }
      if (def && def->tag != o->Tag()) world_.SetTag(c->id_, o->Tag());
    }
    // A collider whose placement has not changed since its pose was pushed would push the same pose
    // (asked first: the world's record is then read only for the few that moved).
    if (def && o->MovedSince(c->posedAt_) && def->enabled) c->PushPose();
  }
}

std::optional<PhysicsHit> Physics::RayCast(Vec3 origin, Vec3 direction, float maxDistance,
                                           uint32_t layerMask) {
  Sync();
  auto hit = world_.RayCast({origin.x, origin.y}, {direction.x, direction.y}, maxDistance, layerMask);
  if (!hit) return std::nullopt;
  Collider* c = FromUser(hit->userData);
  if (!c) return std::nullopt;
  return PhysicsHit{c, {hit->point.x, hit->point.y, origin.z}, hit->distance};
}

std::optional<PhysicsHit> Physics::SphereCast(const Camera& camera, Vec2 screenPixel, float radius,
                                              float maxDistance, uint32_t layerMask) {
  Sync();
  Vec3 p = camera.ScreenToWorld(screenPixel, 0);
  auto hit = world_.SphereCastZ({p.x, p.y}, radius, p.z, maxDistance, layerMask);
  if (!hit) return std::nullopt;
  Collider* c = FromUser(hit->userData);
  if (!c) return std::nullopt;
  // The cast runs along z from the camera's point, so a start at z -10 and a distance of 4 give a
  // hit at z -6.
  return PhysicsHit{c, {hit->point.x, hit->point.y, p.z + hit->distance}, hit->distance};
}

void Physics::AfterFixedStep() {
  Sync();
  contactEvents_.clear();  // (the last step's, all delivered; the list keeps its memory)
  world_.UpdateContacts(onBegin_, onEnd_);
  // Deliver after the bookkeeping: handlers may move, disable or destroy colliders.
  auto deliver = [](GameObject* self, Collider* other, bool begin) {
    // Goes by index and reads the size again each turn, since a handler may add components and so
    // invalidate iterators.
    for (size_t i = 0; i < self->Components().size(); ++i) {
      Component* comp = self->Components()[i].get();
      if (!comp->IsActiveAndEnabled()) continue;
      if (begin)
        comp->OnTriggerEnter(other);
      else
        comp->OnTriggerExit(other);
    }
  };
  for (const ContactEvent& e : contactEvents_) {
    GameObject* a = e.a.Get();
    GameObject* b = e.b.Get();
    if (!a || !b) continue;
    deliver(a, e.cb, e.begin);
    // Handlers on a may have destroyed either object, so both refs are looked up again before b is
    // told.
    if (!e.a.Get() || !e.b.Get()) continue;
    deliver(b, e.ca, e.begin);
  }
}

void Physics::Collect(ColliderId a, ColliderId b, bool begin) {
  const ColliderDef* da = world_.Find(a);
  const ColliderDef* db = world_.Find(b);
  if (!da || !db) return;
  Collider* ca = FromUser(da->userData);
  Collider* cb = FromUser(db->userData);
  if (!ca || !cb) return;
  contactEvents_.push_back(ContactEvent{ca->gameObject(), cb->gameObject(), ca, cb, begin});
}

void Physics::HandleInput(Input& input) {
  Camera* cam = Camera::Main(engine_);
  if (!cam) return;
  auto under = [&]() -> Collider* {
    Sync();
    Vec3 p = cam->ScreenToWorld(input.PointerPosition(), 0);
    // The mask is every layer bit except bit 2, 0xFFFFFFFB; RayCast and SphereCast take the
    // caller's mask instead.
    auto ids = world_.OverlapPoint({p.x, p.y}, ~(1u << kIgnoreRaycastLayer));
    for (ColliderId id : ids)
      if (const ColliderDef* d = world_.Find(id))
        if (Collider* c = FromUser(d->userData)) return c;
    return nullptr;
  };
  auto send = [](Collider* c, void (Component::*hook)()) {
    GameObject* o = c->gameObject();
    for (size_t i = 0; i < o->Components().size(); ++i) {
      Component* comp = o->Components()[i].get();
      if (comp->IsActiveAndEnabled()) (comp->*hook)();
    }
  };
  // The press is handled before the release, so a tap that goes down and up within one frame can
  // still get all three hooks.
  if (input.PointerWentDown()) {
    Collider* c = under();
    pressed_ = c;
    if (c) send(c, &Component::OnPointerDown);
  }
  if (input.PointerWentUp()) {
    Collider* c = pressed_.Get();
    pressed_ = Ref<Collider>();
    if (c) {
      send(c, &Component::OnPointerUp);
      // Looked up again after OnPointerUp, so dragging off the collider, or a hook that disables
      // it, means no click.
      if (under() == c) send(c, &Component::OnPointerClick);
    }
  }
}

}  // namespace eng
