// Hands the generated art to the engine as sprites, with the art decisions the engine should not
// make: which pictures are stored turned a quarter turn for the objects that show them.
#pragma once

#include <string_view>
#include <vector>

#include "content/art/ArtLibrary.h"

#include "engine/render/Sprite.h"

namespace content {

/// Body pieces are drawn facing +x like the head, but a body segment shows its picture turned a
/// quarter turn (it lies across its follow axis); these pictures are stored turned back once.
bool TurnedForSegments(std::string_view name);

/// The sprite of one picture (turned when segments show it turned).
eng::Sprite SpriteOf(SpriteArt art);

/// Adds every picture to `sprites` (the turned ones turned), consuming `art`.
void AddArtSprites(std::vector<SpriteArt> art, eng::SpriteLibrary& sprites);

}  // namespace content
