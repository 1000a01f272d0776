// Pieces the panel templates share: the shaded root, the card, the close cross, the title ribbon,
// dark-ink labels and the coin button.
#pragma once

#include <functional>
#include <string>

#include "content/UiBuild.h"

namespace content::ui {

inline const eng::Color kWhite{1, 1, 1, 1};
inline const eng::Color kInk = eng::Color::Rgb(0x3a4466);  // dark text on the light panels

/// A panel template's root: stretched over the visible canvas, with the shade under everything.
eng::GameObject* PanelRoot(eng::Engine& e, const std::string& name);
/// The light card a panel's content sits on.
eng::GameObject* Card(eng::Engine& e, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size);
/// A round close button (the cross) at the card's top-right corner.
game::RippleButton* CloseButton(eng::Engine& e, eng::GameObject* card, std::function<void()> onClick);
/// A ribbon across the top of a card with its title on it.
void Ribbon(eng::Engine& e, eng::GameObject* card, const std::string& sprite, const std::string& title,
            float y);
/// A label in the panels' dark ink, without the white-text outline.
eng::UiLabel* InkLabel(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                       const std::string& text, float size, Anchor a, eng::Vec2 pos, eng::Vec2 box);
/// A coin button: the coin and the price on a green button. The price label is returned.
eng::UiLabel* CoinButton(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                         std::function<void()> onClick);

}  // namespace content::ui
