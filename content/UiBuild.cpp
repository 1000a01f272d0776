#include "content/UiBuild.h"

#include "engine/render/Sprite.h"
#include "game/core/GameServices.h"
#include "game/gameplay/Types.h"
#include "game/ui/RippleButton.h"

namespace content::ui {

namespace {
const eng::Sprite* SpriteOf(eng::Engine& e, const std::string& name) {
  auto* s = game::GameServices::Find(e);
  return s && !name.empty() ? s->Sprite(name) : nullptr;
}
}  // namespace

eng::GameObject* Node(eng::Engine& e, eng::GameObject* parent, const std::string& name, Anchor a,
                      eng::Vec2 pos, eng::Vec2 size) {
  eng::GameObject* o = e.CreateObject(name, parent);
  o->SetLayer(game::layers::kUi);
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->anchorMin = a.min;
  rt->anchorMax = a.max;
  rt->pivot = a.pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

eng::UiImage* Image(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                    const std::string& sprite, Anchor a, eng::Vec2 pos, eng::Vec2 size, eng::Color color) {
  eng::GameObject* o = Node(e, parent, name, a, pos, size);
  auto* img = o->AddComponent<eng::UiImage>();
  img->sprite = SpriteOf(e, sprite);
  img->color = color;
  return img;
}

eng::UiLabel* Label(eng::Engine& e, eng::GameObject* parent, const std::string& name, const std::string& text,
                    float fontSize, Anchor a, eng::Vec2 pos, eng::Vec2 size, eng::Color color) {
  eng::GameObject* o = Node(e, parent, name, a, pos, size);
  auto* l = o->AddComponent<eng::UiLabel>();
  l->text = text;
  l->fontSize = fontSize;
  l->color = color;
  return l;
}

eng::UiButton* Button(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                      const std::string& sprite, Anchor a, eng::Vec2 pos, eng::Vec2 size,
                      std::function<void()> onClick) {
  eng::UiImage* img = Image(e, parent, name, sprite, a, pos, size);
  auto* b = img->gameObject()->AddComponent<eng::UiButton>();
  b->onClick = std::move(onClick);
  img->gameObject()->AddComponent<game::RippleButton>();
  return b;
}

eng::GameObject* CanvasRoot(eng::Engine& e, const std::string& name, int sortingOrder) {
  eng::GameObject* o = Node(e, nullptr, name, kStretch, {}, {});
  o->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

}  // namespace content::ui
