#include "engine/core/Object.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace eng {

uint32_t ObjectTable::Insert(GameObject* obj) {
  ++live_;
  if (!free_.empty()) {
    uint32_t i = free_.back();
    free_.pop_back();
    slots_[i].object = obj;
    return i;
  }
  slots_.push_back(Slot{obj, 1});
  return static_cast<uint32_t>(slots_.size() - 1);
}

void ObjectTable::Release(uint32_t index) {
  slots_[index].object = nullptr;
  ++slots_[index].generation;
  free_.push_back(index);
  --live_;
}

ObjectRef::ObjectRef(GameObject* obj) {
  if (!obj) return;
  const ObjectTable& table = obj->GetEngine().Objects();
  uint32_t generation = table.Generation(obj->SlotIndex());
  // A destroyed object (memory kept until the end of the frame) has left its slot, which may already
  // hold a new object: a ref taken from it must read as null, not as the newcomer.
  if (table.Get(obj->SlotIndex(), generation) != obj) return;
  table_ = &table;
  index_ = obj->SlotIndex();
  generation_ = generation;
}

GameObject::GameObject(Engine& engine, std::string name)
    : transformClock_(&engine.transformClock_), engine_(engine), name_(std::move(name)) {
  Touch();
}

GameObject::~GameObject() {
  // Components go first, while the object is still whole.
  components_.clear();
}

void GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
  if (activeInHierarchy_ != now) {
    activeInHierarchy_ = now;
    for (const auto& c : components_) engine_.RefreshHooks(c.get());
  }
  for (GameObject* child : children_)
    if (child->activeInHierarchy_ != (now && child->activeSelf_ && !child->destroyed_))
      child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  bool was = ActiveInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
  bool now = ActiveInHierarchy();
  if (now == wasActive) return;
  // Hooks may add components (Awake on first show) or destroy / re-parent children: walk the
  // components by index and the children over a copy.
  for (size_t i = 0; i < components_.size(); ++i) engine_.NotifyAttached(components_[i].get());
  for (GameObject* child : std::vector<GameObject*>(children_)) {
    if (child->parent_ != this) continue;  // moved away by an earlier hook
    if (!child->activeSelf_) continue;     // its own state hides it either way
    child->PropagateActive(wasActive);
  }
}

namespace {
constexpr uint32_t kExponent = 0x7f800000u;  // all ones: infinite or NaN
constexpr uint32_t kNegativeZero = 0x80000000u;

uint32_t Bits(float a) {
  return std::bit_cast<uint32_t>(a);
}
bool SameBits(float a, float b) {
  return Bits(a) == Bits(b);
}
bool Finite(uint32_t bits) {
  return (bits & kExponent) != kExponent;
}
bool Zero(uint32_t bits) {
  return (bits << 1) == 0;
}
// A finite value that, put through a turn by no angle, keeps its bits: not a zero met by -0 after.
bool KeptThroughNoTurn(float value, float addedAfter) {
  const uint32_t v = Bits(value);
  return Finite(v) && !(Zero(v) && Bits(addedAfter) == kNegativeZero);
}
}  // namespace

Vec3 GameObject::WorkOutPosition() const {
  position_ = parent_->TransformPoint(localPosition_);
  positionAt_ = *transformClock_;
  return position_;
}

void GameObject::SetPositionThroughParent(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Touch();
}

Quat GameObject::Rotation() const {
  if (!parent_) return localRotation_;
  if (MovedSince(rotationAt_)) {
    rotation_ = parent_->Rotation() * localRotation_;
    rotationAt_ = *transformClock_;
  }
  return rotation_;
}

void GameObject::SetRotation(Quat world) {
  localRotation_ = parent_ ? parent_->Rotation().Inverse() * world : world;
  TouchShape();
}

Vec3 GameObject::LossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* p = parent_; p; p = p->parent_) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

bool GameObject::IsPlain(const Quat& q, const Vec3& s) {
  return SameBits(q.x, 0) && SameBits(q.y, 0) && SameBits(q.z, 0) && SameBits(q.w, 1) && SameBits(s.x, 1) &&
         SameBits(s.y, 1) && SameBits(s.z, 1);
}

// Through a plain object the full sums reduce to one addition, exactly: scaling by 1 changes no bit,
// and turning by (+0, +0, +0, 1) adds only zeros to each component, which leaves a finite non-zero
// component as it is. A zero component may come out as either zero, and the position added after
// settles which only when it is not -0; an infinite or undefined one spreads NaN through the turn.
// Those cases take the full sums.
Vec3 GameObject::TransformPoint(Vec3 local) const {
  Vec3 p;
  const Vec3 at = localPosition_;
  if (plain_ && (KeptThroughNoTurn(local.x, at.x) && KeptThroughNoTurn(local.y, at.y) &&
                 KeptThroughNoTurn(local.z, at.z))) {
    p = local + at;
  } else {
    Vec3 s = localScale_;
    p = localRotation_.Rotate({local.x * s.x, local.y * s.y, local.z * s.z}) + at;
  }
  return parent_ ? parent_->TransformPoint(p) : p;
}

// The same for the way back: the difference is turned by (-0, -0, -0, 1) and divided by 1s. A +0
// component stays +0 whatever zeros are added to it; a -0 one may not stay -0.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vec3 d = p - localPosition_;
  if (plain_ && KeptThroughNoTurnBack(d)) return d;
  Vec3 q = localRotation_.Inverse().Rotate(d);
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(q.x, localScale_.x), div(q.y, localScale_.y), div(q.z, localScale_.z)};
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  // An object the destruction walk has reached stays dying and attached to nobody: moved under a
  // live parent it would be freed while listed there.
  if (dying_ || parent == parent_ || parent == this) return;
  // Programmer mistakes that would loop forever (a cycle) or leave a dangling parent (a dead one
  // is freed at the end of the frame): refuse them and say so.
  for (const GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      engine_.GetLog().Error("SetParent: \"" + parent->name_ + "\" is inside \"" + name_ + "\"");
      return;
    }
  }
  if (parent && parent->dying_) {
    engine_.GetLog().Error("SetParent: \"" + parent->name_ + "\" is destroyed");
    return;
  }
  bool wasActive = ActiveInHierarchy();
  Vec3 wp = Position();
  Quat wr = Rotation();
  Vec3 ws = LossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    Leaving();
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Touch();
  RefreshActiveInHierarchy();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    TouchShape();
  }
  PropagateActive(wasActive);
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

GameObject* GameObject::Find(std::string_view name) {
  for (GameObject* c : children_) {
    if (c->name_ == name) return c;
    if (GameObject* f = c->Find(name)) return f;
  }
  return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, bool hasUpdate, bool hasFixedUpdate) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  if (dying_) {
    // Too late to be listed: the lists would keep it after its memory went with the object. It
    // has no frame hooks either, so enabling it marks nobody's place on the update lists.
    raw->dead_ = true;
    return;
  }
  raw->hasUpdate_ = hasUpdate;
  raw->hasFixedUpdate_ = hasFixedUpdate;
  engine_.Register(raw);
}

}  // namespace eng
