// The table behind TextureId: one slot per live texture holding the backend's native handle, its
// size and an optional name to find it by. Backend-neutral: the renderer stores SDL textures here,
// the null renderer stores nothing but sizes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/PixelSpace.h"
#include "engine/render/Texture.h"

namespace eng {

class TextureCache {
 public:
  struct Entry {
    void* native = nullptr;  // backend handle (SDL_Texture* for the SDL renderer)
    PixelSize size;
    std::string name;
    bool opaque = false;  // every texel fully opaque: drawn untinted-alpha, it needs no blending
  };

  /// Adds a texture and returns its id. A non-empty name replaces any earlier texture of that name
  /// in Find() (the earlier one stays alive until released).
  TextureId Insert(void* native, PixelSize size, std::string_view name = {});
  /// The entry of a live id, or nullptr for an invalid or released id.
  Entry* Get(TextureId id);
  const Entry* Get(TextureId id) const;
  /// Frees the slot; returns the native handle for the backend to destroy (nullptr when stale).
  void* Remove(TextureId id);
  /// The latest live texture inserted under `name`, or an invalid id.
  TextureId Find(std::string_view name) const;
  /// Size in texels; {0, 0} for an invalid or released id.
  PixelSize Size(TextureId id) const;
  /// Number of live textures.
  int Count() const { return live_; }
  /// Calls fn(id, entry) for every live texture.
  template <class Fn>
  void ForEach(Fn&& fn) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].live) fn(MakeId(i, slots_[i].generation), slots_[i].entry);
  }

 private:
  static constexpr uint32_t kIndexBits = 20;
  static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
  struct Slot {
    Entry entry;
    uint32_t generation = 1;  // 1..4095, never 0 so a valid id is never 0
    bool live = false;
  };
  static TextureId MakeId(uint32_t index, uint32_t generation) {
    return TextureId{(generation << kIndexBits) | index};
  }
  const Slot* Lookup(TextureId id) const;

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::unordered_map<std::string, TextureId> names_;
  int live_ = 0;
};

}  // namespace eng
