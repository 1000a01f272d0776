/*
 * Hands out texture ids and turns them back into slots. An id packs the slot index into its low 20
 * bits and the slot's generation into the 12 above, so index 5 in generation 2 gives 0x200005.
 * Remove raises the generation and queues the slot for reuse; from then on Lookup, which Get, Size
 * and Remove go through, no longer matches the old id.
 */
#include "engine/render/TextureCache.h"

#include <cassert>

namespace eng {

TextureId TextureCache::Insert(void* native, PixelSize size, std::string_view name) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    assert(index <= kIndexMask && "too many textures");
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.entry = Entry{native, size, std::string(name)};
  s.live = true;
  ++live_;
  TextureId id = MakeId(index, s.generation);
  if (!name.empty()) names_[std::string(name)] = id;
  return id;
}

const TextureCache::Slot* TextureCache::Lookup(TextureId id) const {
  uint32_t index = id.value & kIndexMask;
  uint32_t generation = id.value >> kIndexBits;
  if (!id.Valid() || index >= slots_.size()) return nullptr;
  const Slot& s = slots_[index];
  return s.live && s.generation == generation ? &s : nullptr;
}

// The pointer leads into slots_, so an Insert that grows the vector invalidates it.
TextureCache::Entry* TextureCache::Get(TextureId id) {
  const Slot* s = Lookup(id);
  return s ? &const_cast<Slot*>(s)->entry : nullptr;
}

const TextureCache::Entry* TextureCache::Get(TextureId id) const {
  const Slot* s = Lookup(id);
  return s ? &s->entry : nullptr;
}

void* TextureCache::Remove(TextureId id) {
  Slot* s = const_cast<Slot*>(Lookup(id));
  if (!s) return nullptr;
  void* native = s->entry.native;
  if (!s->entry.name.empty()) {
    auto it = names_.find(s->entry.name);
    // A later Insert may have taken the name over, so it is dropped only while it still leads to
    // this id.
    if (it != names_.end() && it->second == id) names_.erase(it);
  }
  s->entry = Entry{};
  s->live = false;
  // Generations wrap within 12 bits but skip 0, so an id is never 0.
  s->generation = s->generation >= (1u << (32 - kIndexBits)) - 1 ? 1 : s->generation + 1;
  free_.push_back(id.value & kIndexMask);
  --live_;
  return native;
}

TextureId TextureCache::Find(std::string_view name) const {
  auto it = names_.find(std::string(name));
  return it == names_.end() ? TextureId{} : it->second;
}

PixelSize TextureCache::Size(TextureId id) const {
  const Entry* e = Get(id);
  return e ? e->size : PixelSize{};
}

}  // namespace eng
