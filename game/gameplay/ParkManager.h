// One parking slot: its approach and departure paths, its label, and whether it is open and free.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Collider;
class SpriteRenderer;
}  // namespace eng

namespace game {

class LevelManager;

class ParkManager : public eng::Component {
 public:
  // Set in the boot scene.
  LevelManager* levelManager = nullptr;
  int indexPark = 0;
  bool parkVip = false;
  bool parkVideo = false;
  eng::GameObject* namePark = nullptr;    // label: has a sprite renderer and a first child
  eng::SpriteRenderer* sprite = nullptr;  // the slot's own picture
  std::vector<eng::GameObject*> posMovePark;
  std::vector<eng::GameObject*> posDonePark;

  // Run time.
  bool canUse = false;
  bool unlocked = false;
  eng::Collider* box = nullptr;  // click area, taken at creation

  void LoadData(bool use);
  void UnlockPark();

  void Awake() override;
  void OnPointerClick() override;
};

}  // namespace game
