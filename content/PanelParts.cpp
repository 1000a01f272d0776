/*
 * Wraps the UiBuild helpers into the pieces that give panels one look: PanelRoot comes first, a
 * Card goes under it, and the other pieces hang on the card or on a node inside it.
 */
#include "content/PanelParts.h"

#include "game/ui/RippleButton.h"

namespace content::ui {

using eng::Vec2;

eng::GameObject* PanelRoot(eng::Engine& e, const std::string& name) {
  eng::GameObject* root = Node(e, nullptr, name, kStretch, {}, {});
  // Added before any content, so the shade is the first child and what callers add later lies over
  // it.
  Shade(e, root);
  return root;
}

eng::GameObject* Card(eng::Engine& e, eng::GameObject* parent, Vec2 pos, Vec2 size) {
  return Image(e, parent, "Card", "ui/panel", kCenter, pos, size)->gameObject();
}

game::RippleButton* CloseButton(eng::Engine& e, eng::GameObject* card, std::function<void()> onClick) {
  // The pivot is the button's centre, placed 30 in and 30 down from the corner; at 120 x 110 it
  // juts out 30 to the right and 25 above the card.
  game::RippleButton* b = Button(e, card, "BtnClose", "ui/button_red", {{1, 0}, {1, 0}, {0.5f, 0.5f}},
                                 {-30, 30}, {120, 110}, std::move(onClick));
  b->btn_Close = true;
  Image(e, b->gameObject(), "Icon", "ui/icon_close", kCenter, {0, -4}, {64, 64});
  return b;
}

void Ribbon(eng::Engine& e, eng::GameObject* card, const std::string& sprite, const std::string& title,
            float y) {
  eng::UiImage* ribbon = Image(e, card, "Ribbon", sprite, kTop, {0, y}, {940, 230});
  ribbon->raycastTarget = false;
  // Stretched over the 940 x 230 ribbon, the negative size leaves a 600 x 110 box, raised 26.
  eng::UiLabel* l =
      Label(e, ribbon->gameObject(), "Title", title, 74, kStretch, {0, -26}, {-340, -120}, kWhite);
  l->outlineColor = eng::Color{0.35f, 0.2f, 0.02f, 0.95f};
}

eng::UiLabel* InkLabel(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                       const std::string& text, float size, Anchor a, Vec2 pos, Vec2 box) {
  eng::UiLabel* l = Label(e, parent, name, text, size, a, pos, box, kInk);
  l->outline = false;
  return l;
}

eng::UiLabel* CoinButton(eng::Engine& e, eng::GameObject* parent, const std::string& name, Vec2 pos,
                         std::function<void()> onClick) {
  game::RippleButton* b = IconTextButton(e, parent, name, "ui/button_green", "ui/coin", "0", 64, kCenter, pos,
                                         {340, 150}, std::move(onClick));
  // Relies on IconTextButton adding the icon as child 0 and the caption as child 1; another child
  // put before the caption would break this lookup.
  return b->gameObject()->Child(1)->GetComponent<eng::UiLabel>();
}

}  // namespace content::ui
