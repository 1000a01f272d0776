/*
 * Lets the keyboard play the game by moving a cursor over the snakes, or a focus ring over the
 * buttons of the top panel. Settle decides which of the two holds the keys and replaces a choice
 * that is no longer valid; Move and Press call it first, so they act on a current choice. A set
 * focusPanel means the panel has the keys, otherwise target names the chosen snake. Update reads
 * the input, settles again and ends with Place, which draws the markers from that state.
 */
#include "game/ui/KeyboardCursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Ui.h"
#include "game/core/Actions.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/ui/PannelSetting.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Directions follow the screen axes that ScreenOf returns, which is why up is (0, -1).
struct Step {
  std::string_view action;
  eng::Vec2 dir;  // screen pixels, y down
};
constexpr Step kSteps[] = {
    {actions::kLeft, {-1, 0}}, {actions::kRight, {1, 0}}, {actions::kUp, {0, -1}}, {actions::kDown, {0, 1}}};

// Goes depth first, a parent before its children. An inactive object cuts off its whole subtree,
// while a button that cannot be used is left out but its children are still visited.
void CollectButtons(eng::GameObject* obj, std::vector<eng::UiButton*>& out) {
  if (!obj || !obj->ActiveInHierarchy()) return;
  if (auto* b = obj->GetComponent<eng::UiButton>())
    if (b->interactable && b->IsActiveAndEnabled()) out.push_back(b);
  for (eng::GameObject* child : obj->Children()) CollectButtons(child, out);
}

// The button a panel's focus starts on: its largest (the panel's main action).
eng::UiButton* Largest(const std::vector<eng::UiButton*>& buttons) {
  eng::UiButton* best = nullptr;
  // Starts below zero so that even a button of no area can be chosen; on equal areas the earlier
  // one stays.
  float area = -1;
  for (eng::UiButton* b : buttons) {
    auto* rt = b->gameObject()->GetComponent<eng::RectTransform>();
    if (!rt) continue;
    const eng::Rect r = rt->CanvasRect();
    if (r.w * r.h > area) {
      area = r.w * r.h;
      best = b;
    }
  }
  return best;
}

}  // namespace

// Returns an index into points, or -1 when nothing lies that way, so callers must build points in
// the same order as the list they index with the result.
int KeyboardCursor::NearestInDirection(eng::Vec2 from, const std::vector<eng::Vec2>& points, eng::Vec2 dir) {
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  if (len <= 0) return -1;
  const eng::Vec2 d{dir.x / len, dir.y / len};
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (size_t i = 0; i < points.size(); ++i) {
    const float dx = points[i].x - from.x, dy = points[i].y - from.y;
    const float along = dx * d.x + dy * d.y;
    // This also drops the starting point itself, so Move can pass the full list with the current
    // item in it.
    if (along <= 1e-4f) continue;  // behind, beside or on the spot
    const float side = std::fabs(dx * d.y - dy * d.x);
    // Adding the sideways offset favours what lies straight ahead. Going right from (0, 0), a
    // point at (100, 0) scores 100, while the closer (60, 60) scores about 85 + 60 = 145 and
    // loses.
    const float score = std::sqrt(dx * dx + dy * dy) + side;
    if (score < bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  return best;
}

std::vector<SnakeManager*> KeyboardCursor::Candidates() const {
  std::vector<SnakeManager*> out;
  for (SnakeManager* s : GetEngine().All<SnakeManager>()) {
    // Snakes that are bouncing back are not Sent() and stay selectable.
    if (!s->gameObject()->ActiveInHierarchy() || s->stage.Sent()) continue;
    if (s->snakeType == SnakeType::Gara) continue;  // still inside its garage
    out.push_back(s);
  }
  return out;
}

std::vector<eng::UiButton*> KeyboardCursor::PanelButtons() const {
  std::vector<eng::UiButton*> out;
  UIManager* ui = UIManager::Of(GetEngine());
  eng::GameObject* panel = ui ? ui->TopPanel() : nullptr;
  if (!panel) return out;
  // The title screen lies over the settings card, which stays up beneath it: only its own
  // buttons can be seen, so only they take the focus.
  if (auto* setting = panel->GetComponent<PannelSetting>())
    if (setting->obj_Home && setting->obj_Home->ActiveInHierarchy()) panel = setting->obj_Home;
  CollectButtons(panel, out);
  return out;
}

eng::Vec2 KeyboardCursor::ScreenOf(SnakeManager* snake) const {
  eng::Camera* cam = eng::Camera::Main(GetEngine());
  return cam ? cam->WorldToScreen(snake->gameObject()->Position()) : eng::Vec2{};
}

eng::Vec2 KeyboardCursor::ScreenOf(eng::UiButton* button) const {
  auto* rt = button->gameObject()->GetComponent<eng::RectTransform>();
  if (!rt) return {};
  const eng::Rect r = rt->CanvasRect();
  return {r.x + r.w / 2, r.y + r.h / 2};  // canvas pixels: the same axes as the screen
}

void KeyboardCursor::Show() {
  // Target and focus survive Hide, so the cursor comes back where it was if that choice still
  // holds.
  shown = true;
  Settle();
}

void KeyboardCursor::Hide() {
  shown = false;
  // Update returns right after hiding, before its own Place, so the markers have to be switched
  // off here.
  Place();
}

void KeyboardCursor::Settle() {
  // A panel on top takes the keys: the focus stays on its buttons until it closes.
  UIManager* ui = UIManager::Of(GetEngine());
  eng::GameObject* panel = ui ? ui->TopPanel() : nullptr;
  if (panel) {
    const std::vector<eng::UiButton*> buttons = PanelButtons();
    auto* current = focus.Get() ? focus.Get()->GetComponent<eng::UiButton>() : nullptr;
    // The same panel is not enough: when the title screen appears over the settings card, the top
    // panel stays the same but its list of buttons changes, and the old focus must be dropped.
    const bool valid = focusPanel.Get() == panel && current &&
                       std::find(buttons.begin(), buttons.end(), current) != buttons.end();
    if (!valid) {
      eng::UiButton* first = Largest(buttons);
      // With no usable button focus is empty but focusPanel is still set, so the keys do nothing
      // instead of reaching the board underneath.
      focus = eng::ObjectRef(first ? first->gameObject() : nullptr);
      focusPanel = eng::ObjectRef(panel);
    }
    return;
  }
  // Clearing focusPanel is what hands the keys back to the board; target was left alone while the
  // panel was up.
  focus = {};
  focusPanel = {};
  SnakeManager* snake = target.Get() ? target.Get()->GetComponent<SnakeManager>() : nullptr;
  const std::vector<SnakeManager*> all = Candidates();
  if (snake && std::find(all.begin(), all.end(), snake) != all.end()) return;
  // The snake left (or none was chosen): the one nearest where the cursor stood, or the board's
  // middle the first time.
  eng::Vec2 from = lastScreen_;
  // A snake that was merely sent still has its object, so the search starts from lastScreen_.
  // Without an object it starts from the middle of the canvas, converted to window pixels.
  if (!target.Get() && !snake) {
    eng::UiSystem* sys = eng::UiSystem::Of(GetEngine());
    from = sys ? sys->CanvasToWindow({eng::kCanvasWidth / 2, eng::kCanvasHeight / 2}) : eng::Vec2{};
  }
  SnakeManager* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  for (SnakeManager* s : all) {
    const eng::Vec2 p = ScreenOf(s);
    // Squared distances are enough for finding the smallest.
    const float d = (p.x - from.x) * (p.x - from.x) + (p.y - from.y) * (p.y - from.y);
    if (d < bestDist) {
      bestDist = d;
      best = s;
    }
  }
  target = eng::ObjectRef(best ? best->gameObject() : nullptr);
}

void KeyboardCursor::Move(eng::Vec2 dir) {
  Settle();
  if (focusPanel.Get()) {
    const std::vector<eng::UiButton*> buttons = PanelButtons();
    auto* current = focus.Get() ? focus.Get()->GetComponent<eng::UiButton>() : nullptr;
    if (!current) return;
    std::vector<eng::Vec2> points;
    for (eng::UiButton* b : buttons) points.push_back(ScreenOf(b));
    const int next = NearestInDirection(ScreenOf(current), points, dir);
    // When nothing lies in that direction the focus stays put; it does not wrap round.
    if (next >= 0) focus = eng::ObjectRef(buttons[static_cast<size_t>(next)]->gameObject());
    return;
  }
  SnakeManager* current = target.Get() ? target.Get()->GetComponent<SnakeManager>() : nullptr;
  if (!current) return;
  const std::vector<SnakeManager*> all = Candidates();
  std::vector<eng::Vec2> points;
  for (SnakeManager* s : all) points.push_back(ScreenOf(s));
  const int next = NearestInDirection(ScreenOf(current), points, dir);
  if (next >= 0) target = eng::ObjectRef(all[static_cast<size_t>(next)]->gameObject());
}

void KeyboardCursor::Press() {
  Settle();
  if (focusPanel.Get()) {
    if (auto* b = focus.Get() ? focus.Get()->GetComponent<eng::UiButton>() : nullptr) b->OnPointerClick();
    return;
  }
  SnakeManager* snake = target.Get() ? target.Get()->GetComponent<SnakeManager>() : nullptr;
  GameManager* gm = GameManager::Of(GetEngine());
  // Taps the snake's point on the screen instead of sending the snake directly, so GameManager
  // decides what the tap does.
  if (snake && gm) gm->TapScreen(ScreenOf(snake));
}

void KeyboardCursor::Update() {
  eng::Engine& engine = GetEngine();
  if (engine.TimeHeld()) return;  // paused in the background: the pause overlay has the keys
  eng::Input& in = engine.GetInput();
  // Using the pointer puts the cursor away, and keys pressed in the same frame are ignored.
  if (in.PointerWentDown()) {
    if (shown) Hide();
    return;
  }
  for (const Step& s : kSteps) {
    if (!in.ActionWentDown(s.action)) continue;
    // The first key press only brings the cursor up; it takes another to move it. Select works the
    // same way below.
    if (shown)
      Move(s.dir);
    else
      Show();
  }
  if (in.ActionWentDown(actions::kSelect)) {
    if (shown)
      Press();
    else
      Show();
  }
  UIManager* ui = UIManager::Of(GetEngine());
  // The booster keys work with the cursor hidden too, but not while a panel is on top.
  if (ui && !ui->TopPanel()) {
    for (size_t i = 0; i < std::size(actions::kBooster); ++i) {
      if (!in.ActionWentDown(actions::kBooster[i])) continue;
      // Keys 0 to 2 go to the booster buttons, if the list is that long, and later ones to the
      // auto-play button.
      eng::GameObject* button =
          i < 3 ? (i < ui->btnBooster.size() ? ui->btnBooster[i] : nullptr) : ui->btn_AutoPlay;
      if (button && button->ActiveInHierarchy())
        if (auto* b = button->GetComponent<eng::UiButton>()) b->OnPointerClick();
    }
  }
  // The keys handled above may have sent the snake or changed the top panel, so the choice is
  // checked once more before drawing.
  if (shown) Settle();
  Place();
}

void KeyboardCursor::Place() {
  // focusPanel picks the marker, so the snake cursor and the focus ring are never both given
  // something to mark.
  eng::GameObject* snake = shown && !focusPanel.Get() ? target.Get() : nullptr;
  if (objCursor) {
    objCursor->SetActive(snake != nullptr);
    if (snake) {
      const eng::Vec3 p = snake->Position();
      // Follows the snake in x and y but keeps the cursor's own z.
      objCursor->SetPosition({p.x, p.y, objCursor->Position().z});
      // Remembered while the snake is still marked, so Settle can look for a neighbour once it has
      // left.
      lastScreen_ = ScreenOf(snake->GetComponent<SnakeManager>());
    }
  }
  eng::GameObject* button = shown && focusPanel.Get() ? focus.Get() : nullptr;
  if (objFocus) {
    objFocus->SetActive(button != nullptr);
    auto* ring = objFocus->GetComponent<eng::RectTransform>();
    auto* rt = button ? button->GetComponent<eng::RectTransform>() : nullptr;
    if (ring && rt) {
      const eng::Rect r = rt->CanvasRect();
      constexpr float kMargin = 18;
      // The margin is added on both sides: a 200 by 80 button gets a ring of 236 by 116.
      ring->sizeDelta = {r.w + 2 * kMargin, r.h + 2 * kMargin};
      ring->SetCanvasPivot({r.x + r.w / 2, r.y + r.h / 2});
    }
  }
}

}  // namespace game
