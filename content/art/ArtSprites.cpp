/*
 * Turns pictures into engine sprites by moving their names and pixels over, rotating the body
 * pieces on the way.
 */
#include "content/art/ArtSprites.h"

#include "engine/render/ImageUtil.h"
#include "engine/render/Sprite.h"

namespace content {

bool TurnedForSegments(std::string_view name) {
  return name.starts_with("snake/body_") || name.starts_with("snake/qbody_") ||
         name.starts_with("snake/mbody_");
}

eng::Sprite SpriteOf(SpriteArt a) {
  if (TurnedForSegments(a.name)) a.image = eng::RotateClockwise(a.image);
  eng::Sprite s;
  s.name = std::move(a.name);
  // Read after the turn and before the image is moved away: a 100 by 60 body piece gives 60 by
  // 100.
  s.pixelWidth = a.image.width;
  s.pixelHeight = a.image.height;
  s.pixelsPerUnit = a.pixelsPerUnit;
  s.pivot = a.pivot;
  s.sliceBorder = a.sliceBorder;
  s.image = std::move(a.image);
  return s;
}

void AddArtSprites(std::vector<SpriteArt> art, eng::SpriteLibrary& sprites) {
  for (SpriteArt& a : art) sprites.Add(SpriteOf(std::move(a)));
}

}  // namespace content
