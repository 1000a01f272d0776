/*
 * Builds interface elements as small object trees. Node makes the object with its layer and
 * rectangle, Image and Label each put one graphic on a Node, and the buttons, shade and input
 * field are composed from those. Positions and sizes are canvas pixels with y growing downwards.
 * Under a stretching anchor the size is added to the parent's size, so negative values are insets.
 * Sprites are looked up by name through the game services while the tree is built, so the services
 * have to exist before it.
 */
#include "content/UiBuild.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "game/core/GameServices.h"
#include "game/gameplay/Types.h"
#include "game/ui/RippleButton.h"

namespace content::ui {

namespace {
// Gives null when the services are not there yet or the name is empty; Image stores that null as
// its sprite.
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

// The returned component lets callers adjust what has no parameter here, such as switching off
// raycastTarget on decoration that must not take taps.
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

game::RippleButton* Button(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                           const std::string& sprite, Anchor a, eng::Vec2 pos, eng::Vec2 size,
                           std::function<void()> onClick) {
  eng::UiImage* img = Image(e, parent, name, sprite, a, pos, size);
  // The press-feedback button is the button itself (one click handler per button).
  auto* b = img->gameObject()->AddComponent<game::RippleButton>();
  b->onClick = std::move(onClick);
  return b;
}

// The 36 floor takes over for buttons lower than 120: a height of 150 gives 45, while 100 would
// give 30 and gets 36.
float CaptionMargin(eng::Vec2 size) {
  return std::max(36.0f, 0.3f * size.y);
}

game::RippleButton* TextButton(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                               const std::string& sprite, const std::string& text, float fontSize, Anchor a,
                               eng::Vec2 pos, eng::Vec2 size, std::function<void()> onClick) {
  game::RippleButton* b = Button(e, parent, name, sprite, a, pos, size, std::move(onClick));
  // The caption sits a little above the centre: the button art has a lip below its face.
  Label(e, b->gameObject(), "Text", text, fontSize, kStretch, {0, -5}, {-2 * CaptionMargin(size), -30});
  return b;
}

game::RippleButton* IconTextButton(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                                   const std::string& sprite, const std::string& icon,
                                   const std::string& text, float fontSize, Anchor a, eng::Vec2 pos,
                                   eng::Vec2 size, std::function<void()> onClick) {
  game::RippleButton* b = Button(e, parent, name, sprite, a, pos, size, std::move(onClick));
  // The icon stands in the left rounded end; the caption is centred in what is left of the face.
  const float iconSize = std::min(76.0f, 0.5f * size.y);
  // For a 520 x 150 button the icon is 75 wide and starts at 30, so the caption's left bound is 30
  // + 75 + 14 = 119 and its right margin is 45. Shifting the caption by half the difference, 37,
  // and narrowing it by the sum, 164, makes it span 119 to 475.
  const float iconLeft = 0.2f * size.y;
  // The icon has to be added before the caption, because CoinButton finds the caption as child 1.
  Image(e, b->gameObject(), "Icon", icon, kLeft, {iconLeft, -6}, {iconSize, iconSize})->raycastTarget = false;
  const float left = iconLeft + iconSize + 14, right = CaptionMargin(size);
  Label(e, b->gameObject(), "Text", text, fontSize, kStretch, {(left - right) / 2, -6},
        {-(left + right), -30});
  return b;
}

// The zero position and size under kStretch give exactly the parent's rectangle. Keep
// raycastTarget as it is here, since the shade has to take the taps meant for what lies below.
eng::UiImage* Shade(eng::Engine& e, eng::GameObject* parent, float opacity) {
  // Stretched over the parent, which for a panel is the whole visible canvas.
  return Image(e, parent, "Shade", "ui/white", kStretch, {}, {}, {0.03f, 0.05f, 0.12f, opacity});
}

eng::UiInputField* InputField(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                              const std::string& sprite, const std::string& hint, float fontSize, Anchor a,
                              eng::Vec2 pos, eng::Vec2 size) {
  eng::UiImage* bg = Image(e, parent, name, sprite, a, pos, size);
  auto* field = bg->gameObject()->AddComponent<eng::UiInputField>();
  // The typed text and the hint share the same inset, 24 at each side and 8 above and below, and
  // the same alignment, so both start at the same spot.
  eng::UiLabel* text = Label(e, bg->gameObject(), "Text", "", fontSize, kStretch, {0, 0}, {-48, -16});
  text->align = eng::TextAlign::MiddleLeft;
  eng::UiLabel* placeholder = Label(e, bg->gameObject(), "Placeholder", hint, fontSize, kStretch, {0, 0},
                                    {-48, -16}, {1, 1, 1, 0.5f});
  placeholder->align = eng::TextAlign::MiddleLeft;
  placeholder->outline = false;
  field->label = text;
  // The field gets the hint's whole object here, but the label component for the typed text.
  field->placeholder = placeholder->gameObject();
  return field;
}

eng::GameObject* CanvasRoot(eng::Engine& e, const std::string& name, int sortingOrder) {
  // Without a parent this is a root object, and the stretch anchor with zero size makes it fill
  // the canvas area.
  eng::GameObject* o = Node(e, nullptr, name, kStretch, {}, {});
  o->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

}  // namespace content::ui
