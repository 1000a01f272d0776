// The home panel's component. Nothing in the game opens the home panel yet; the template exists
// at its resource path so the panel can be shown once a home screen is wanted.
#pragma once

#include "engine/core/Component.h"

namespace game {

class UIManager;

class PannelHome : public eng::Component {
 public:
  UIManager* uiManager = nullptr;

  void Awake() override;
};

}  // namespace game
