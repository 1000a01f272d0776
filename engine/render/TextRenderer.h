// Text drawn in the world (not the interface), centred on its object, sorted like sprites.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace eng {

class TextRenderer : public Component {
 public:
  std::string text;
  float height = 0.5f;  // letter height in world units
  Color color{};
  bool outline = true;
  int sortingOrder = 0;
};

}  // namespace eng
