// Small helpers the scene builders share: sprites by name from the game's services, child objects
// and points, and the sorting orders of the board's layers.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

namespace content::scene {

// Sorting orders of the board's layers (snakes use 1 and below for their bodies and +20 in flight).
inline constexpr int kOrderBoardFloor = -200;
inline constexpr int kOrderSlots = -150;
inline constexpr int kOrderBelt = -120;
inline constexpr int kOrderEffects = 60;

/// The sprite of that name from the game's services, or null (runs without pictures).
const eng::Sprite* SpriteOf(eng::Engine& e, const std::string& name);
/// A sprite renderer of that picture on `obj` (size zero: the picture's own size).
eng::SpriteRenderer* AddSprite(eng::Engine& e, eng::GameObject* obj, const std::string& name, int order,
                               eng::Vec2 size = {});
/// A child object at a local position.
eng::GameObject* Child(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                       eng::Vec3 local = {});
/// A child object at a world position.
eng::GameObject* Point(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec3 world);

}  // namespace content::scene
