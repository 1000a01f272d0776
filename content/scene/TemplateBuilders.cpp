// The templates the game instantiates by name: a snake's body segment and a food, the pooled board
// effects and the tutorial hand, and the panels.
#include <string>
#include <vector>

#include "content/Animations.h"
#include "content/Hud.h"
#include "content/MakerPanels.h"
#include "content/MessagePanel.h"
#include "content/scene/BuildParts.h"
#include "content/scene/SceneBuilders.h"
#include "engine/core/Animator.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/Types.h"

namespace content::scene {

using eng::GameObject;

// Both factories capture nothing and work on the engine they are handed, so pictures are looked up
// when a factory runs, not here. Each returns the root of a fresh object tree.
void RegisterSnakeTemplates(eng::Engine& engine) {
  engine.RegisterTemplate("BodySnake", [](eng::Engine& e) {
    GameObject* root = e.CreateObject("BodySnake");
    auto* seg = root->AddComponent<game::BodySnakeManager>();
    GameObject* body = Child(e, root, "Body");
    seg->body2D = AddSprite(e, body, "", 0);
    // The outline shows the same picture; it is drawn as part of the body sprite here.
    seg->OutLineBody2D = seg->body2D;
    GameObject* food = Child(e, body, "Food");
    AddSprite(e, food, "", 1);
    // Entry c belongs to colour c; a null from SpriteOf is pushed too, so positions never shift.
    std::vector<const eng::Sprite*> icons;
    for (int c = 0; c < game::kColorCount; ++c)
      icons.push_back(SpriteOf(e, "food/icon_" + std::to_string(c)));
    AddFoodIconStates(*food->AddComponent<eng::Animator>(), food, seg, std::move(icons));
    food->SetActive(false);
    seg->objFood = food;
    seg->anim = root->AddComponent<eng::Animator>();
    AddBodySwellStates(*seg->anim, body, seg);
    // Switched off after its states are added, so a new segment rests until the animator is
    // enabled.
    seg->anim->SetEnabled(false);
    return root;
  });

  engine.RegisterTemplate("Food", [](eng::Engine& e) {
    GameObject* root = e.CreateObject("Food");
    auto* food = root->AddComponent<game::FoodManager>();
    food->imgIcon = AddSprite(e, root, "food/0", 0);
    // Both lists are filled in step, so one colour number picks the plain and the marked picture
    // alike: colour 3 is food/3 and food/mark_3.
    for (int c = 0; c < game::kColorCount; ++c) {
      food->sprites.push_back(SpriteOf(e, "food/" + std::to_string(c)));
      food->spritesMarked.push_back(SpriteOf(e, "food/mark_" + std::to_string(c)));
    }
    return root;
  });
}

eng::TemplateFactory EffectTemplate(const std::string& name) {
  // The inner lambda captures by value because the factory outlives this call; the two char
  // pointers stay valid since the calls below pass string literals. Of the three bursts, just
  // EffSnakeHit has a spin.
  auto burst = [](const char* effect, const char* sprite, float length, float s0, float s1, float spin) {
    return [=](eng::Engine& e) {
      GameObject* root = e.CreateObject(effect);
      AddSprite(e, root, sprite, kOrderEffects);
      auto* anim = root->AddComponent<eng::Animator>();
      AddBurstStates(*anim, root, length, s0, s1, 0, spin);
      return root;
    };
  };
  if (name == "EffDown") return burst("EffDown", "fx/ripple", 0.45f, 0.25f, 1.1f, 0);
  if (name == "EffCoin") return burst("EffCoin", "fx/coin", 0.6f, 0.6f, 1.6f, 0);
  if (name == "EffSnakeHit") return burst("EffSnakeHit", "fx/spark", 0.4f, 0.4f, 1.3f, 90);
  if (name == "EffStoneBreak")
    return [](eng::Engine& e) {
      GameObject* root = e.CreateObject("EffStoneBreak");
      // Six chips share three pictures: i % 3 runs 0, 1, 2, 0, 1, 2, so each is used twice. The
      // chips exist before AddStoneStates is given their root.
      for (int i = 0; i < 6; ++i)
        AddSprite(e, Child(e, root, "Chip"), "fx/stone_" + std::to_string(i % 3), kOrderEffects);
      auto* anim = root->AddComponent<eng::Animator>();
      AddStoneStates(*anim, root);
      return root;
    };
  if (name == "TutHand")
    return [](eng::Engine& e) {
      GameObject* root = e.CreateObject("TutHand");
      // The states are set up on this child, not the root, so the root can be placed freely while
      // the hand moves within it.
      GameObject* hand = Child(e, root, "Hand", {0.1f, -0.1f, 0});
      AddSprite(e, hand, "ui/hand", 80);
      auto* anim = root->AddComponent<eng::Animator>();
      AddHandStates(*anim, hand);
      return root;
    };
  return {};
}

void RegisterEffectTemplates(eng::Engine& engine) {
  // Each name here needs its branch in EffectTemplate, which answers others with an empty factory,
  // so a new effect has to be added in both places.
  for (const char* name : {"EffDown", "EffCoin", "EffSnakeHit", "EffStoneBreak", "TutHand"})
    engine.RegisterTemplate(name, EffectTemplate(name));
}

void RegisterPanels(eng::Engine& engine) {
  RegisterPanelTemplates(engine);
  RegisterMakerPanels(engine);
  RegisterMessagePanel(engine);
}

void RegisterAllTemplates(eng::Engine& engine) {
  RegisterSnakeTemplates(engine);
  RegisterEffectTemplates(engine);
  RegisterPanels(engine);
}

}  // namespace content::scene
