// Small helpers for building interface trees in code (the panel and HUD templates).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace game {
class RippleButton;
}

namespace content::ui {

struct Anchor {
  eng::Vec2 min{0.5f, 0.5f}, max{0.5f, 0.5f}, pivot{0.5f, 0.5f};
};
inline constexpr Anchor kCenter{};
inline constexpr Anchor kTop{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
inline constexpr Anchor kBottom{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
inline constexpr Anchor kTopLeft{{0, 0}, {0, 0}, {0, 0}};
inline constexpr Anchor kTopRight{{1, 0}, {1, 0}, {1, 0}};
inline constexpr Anchor kLeft{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
inline constexpr Anchor kRight{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
inline constexpr Anchor kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}};

/// A new element under `parent` (null: a root canvas).
eng::GameObject* Node(eng::Engine& e, eng::GameObject* parent, const std::string& name, Anchor a,
                      eng::Vec2 pos, eng::Vec2 size);
eng::UiImage* Image(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                    const std::string& sprite, Anchor a, eng::Vec2 pos, eng::Vec2 size,
                    eng::Color color = {});
eng::UiLabel* Label(eng::Engine& e, eng::GameObject* parent, const std::string& name, const std::string& text,
                    float fontSize, Anchor a, eng::Vec2 pos, eng::Vec2 size, eng::Color color = {});
/// A picture that is a button with press feedback (the game's RippleButton).
game::RippleButton* Button(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                           const std::string& sprite, Anchor a, eng::Vec2 pos, eng::Vec2 size,
                           std::function<void()> onClick);
/// Room kept clear between each end of a button of `size` and its caption, in canvas pixels: the
/// art's rounded ends take about a third of its height, and the text's outline needs a little more.
float CaptionMargin(eng::Vec2 size);
/// A button with a caption centred on it (the caption is the child "Text"), kept CaptionMargin
/// clear of both ends; a long caption shrinks to fit.
game::RippleButton* TextButton(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                               const std::string& sprite, const std::string& text, float fontSize, Anchor a,
                               eng::Vec2 pos, eng::Vec2 size, std::function<void()> onClick);
/// A button with an icon at its left end (the child "Icon") and a caption in the rest of its face
/// (the child "Text"), kept clear of the icon and of the right end.
game::RippleButton* IconTextButton(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                                   const std::string& sprite, const std::string& icon,
                                   const std::string& text, float fontSize, Anchor a, eng::Vec2 pos,
                                   eng::Vec2 size, std::function<void()> onClick);
/// A full-screen shade that dims what lies under a panel and takes every tap meant for it.
eng::UiImage* Shade(eng::Engine& e, eng::GameObject* parent, float opacity = 0.62f);
/// A one-line text field on a backing picture, with its text label and a dimmed hint.
eng::UiInputField* InputField(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                              const std::string& sprite, const std::string& hint, float fontSize, Anchor a,
                              eng::Vec2 pos, eng::Vec2 size);
/// A root canvas object.
eng::GameObject* CanvasRoot(eng::Engine& e, const std::string& name, int sortingOrder);

}  // namespace content::ui
