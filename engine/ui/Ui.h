// The interface toolkit: a screen-space canvas of anchored rectangles drawn above the board.
// Coordinates are reference-canvas pixels (1080 x 1920, origin top-left, y down); the canvas is
// scaled uniformly to the window. Elements are ordinary objects with a RectTransform; children
// draw over their parents and later siblings over earlier ones.
//
// Index: Rect - RectTransform - UiImage - UiLabel - CanvasGroup - UiButton - UiInputField - Canvas -
// UiSystem (layout, hit testing, pointer and text events).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec.h"
#include "engine/render/DrawList.h"
#include "engine/render/ScreenLayer.h"

namespace eng {

struct Sprite;

inline bool RectContains(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

/// Placement relative to the parent's rectangle: anchors (0..1, from the top-left) pick a point
/// or a stretch of the parent; the pivot (0..1) is the point of this rectangle that sits at
/// anchoredPosition from the anchor; sizeDelta is the size (added to the stretch when stretched).
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  /// Uniform scale of the element and its children around its pivot (press feedback, pops).
  float scale = 1;

  /// The rectangle in canvas pixels, after the parents' layout and scales.
  Rect CanvasRect() const;
  /// Where the pivot sits, in canvas pixels (an element's "world position" on the canvas).
  Vec2 CanvasPivot() const;
  /// Moves the element (through anchoredPosition) so that its pivot sits at `canvasPx`.
  void SetCanvasPivot(Vec2 canvasPx);
};

/// A picture; with fillAmount < 1 only the left part is drawn (a bar).
class UiImage final : public Component {
 public:
  const Sprite* sprite = nullptr;
  Color color{};
  float fillAmount = 1;
  bool raycastTarget = true;
  bool preserveAspect = false;
};

class UiLabel final : public Component {
 public:
  std::string text;
  float fontSize = 48;  // canvas pixels
  Color color{};
  TextAlign align = TextAlign::MiddleCenter;
  bool outline = true;  // a soft dark outline keeps white text readable on any art
  Color outlineColor{0.1f, 0.12f, 0.2f, 0.9f};
  bool raycastTarget = false;
  /// Shrink the font (never grow it) when the text is wider or taller than the rectangle.
  bool fitToRect = true;
};

/// Opacity for a whole branch; a group with blocksRaycasts false lets taps through.
class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

/// Calls onClick when clicked (pressed and released over it) while interactable.
/// Buttons with richer feedback derive from it (the UI system routes pointer events to it).
class UiButton : public Component {
 public:
  std::function<void()> onClick;
  bool interactable = true;
  void OnPointerClick() override;
  /// False when a CanvasGroup above the button is not interactable.
  bool GroupsAllowInput() const;
};

/// A one-line text field: a tap focuses it, typing goes in through the platform's text input,
/// Backspace deletes, Enter submits and ends editing, Esc or a tap elsewhere ends editing. While focused the
/// render system draws a caret after the text: shown for caretBlinkRate seconds, hidden as long, and so on.
class UiInputField final : public Component {
 public:
  std::string text;
  size_t characterLimit = 24;  // in characters (UTF-8 sequences), 0 = no limit
  bool digitsOnly = false;     // accept 0-9 only (codes, amounts, level numbers)
  bool masked = false;         // shown as one '*' per character (pass codes)
  bool interactable = true;
  bool focused = false;  // read only: the UI system sets it
  float caretBlinkRate = 0.5f;
  Color caretColor{1, 1, 1, 1};
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;
  /// Called after onEndEdit when Enter (Return) ends the edit: the field's "go" (a code, an amount).
  std::function<void(const std::string&)> onSubmit;
  UiLabel* label = nullptr;           // where the text is shown (a child label)
  GameObject* placeholder = nullptr;  // shown while the text is empty (a dimmed hint label)

  /// Adds typed text, keeping to the limit and the digits rule. Returns true when anything went in.
  bool Insert(const std::string& utf8);
  /// Removes the last character (a whole UTF-8 sequence). Returns true when one went.
  bool Backspace();
  /// Whether the caret shows at game time `now` (focused fields only).
  bool CaretVisible(double now) const;
  /// Game time at which the field was focused or last edited (the caret restarts shown).
  double caretStart = 0;
  /// What the label shows: the text, or as many '*' when masked.
  std::string DisplayText() const;
  /// Characters in `text` (UTF-8 sequences).
  size_t Length() const;

  void Update() override;
  void OnDisable() override;
};

/// Root of an interface tree. Canvases draw in sortingOrder.
class Canvas final : public Component {
 public:
  int sortingOrder = 0;
};

class UiSystem : public EngineModule, public ScreenLayerSource {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  /// Window size in pixels (the canvas is scaled to fit it).
  void SetWindowSize(int width, int height);
  float CanvasScale() const;
  Vec2 WindowToCanvas(Vec2 windowPx) const;
  Vec2 CanvasToWindow(Vec2 canvasPx) const;
  /// The canvas area that is visible in the window (wider or taller than 1080 x 1920 on other
  /// aspects); stretched anchors fill it.
  Rect VisibleCanvas() const;

  /// True when a raycast target of an active canvas lies under the window point.
  bool IsPointerOverUi(Vec2 windowPx) const;
  /// The topmost element under the window point that receives pointer events, or null.
  GameObject* HitTest(Vec2 windowPx) const;

  /// Text typed on the keyboard (the SDL platform forwards text input events here).
  void TextInput(const std::string& utf8);
  UiInputField* Focused() const;
  /// Gives the keyboard to `field` (null: to nobody). The field that loses it ends its edit.
  void Focus(UiInputField* field);

  void HandleInput(Input& input) override;
  void OnObjectDestroyed(GameObject* obj) override;

  /// The screen layer: every active canvas by sorting order, groups' opacity applied, carets of
  /// focused fields on top of their text.
  void CollectScreen(DrawLayer& layer, ScreenLayerSource::Resources& resources) override;
  /// Canvas units to output pixels (the canvas is fitted to `out` first).
  LayerTransform ScreenTransform(PixelSize out) override;

  static UiSystem* Of(Engine& engine) { return engine.FindModule<UiSystem>(); }

 private:
  Engine& engine_;
  int windowWidth_ = 540, windowHeight_ = 960;
  ObjectRef pressed_;
  mutable std::vector<Canvas*> canvasScratch_;  // the canvases of a hit test, kept to spare allocations
  Ref<UiInputField> focused_;
};

}  // namespace eng
