/*
 * Turns anchored rectangles into canvas positions, finds the element under a point, and routes
 * pointer and keyboard input to it. Layout is worked out afresh on each query by recursing through
 * the parents, so nothing needs invalidating when a transform changes. The window size sets the
 * canvas scale and visible area, which give top-level elements their parent rectangle and map
 * pointer positions for hit tests. Between calls the system remembers the pressed object and the
 * focused field; HandleInput gives keys to that field first, then handles a press, then a release,
 * which may click or focus.
 */
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"

namespace eng {

// --- Layout --------------------------------------------------------------------------------------

namespace {
UiSystem* SystemOf(const Component* c) {
  return UiSystem::Of(c->GetEngine());
}
}  // namespace

Rect RectTransform::CanvasRect() const {
  Rect parent{0, 0, kCanvasWidth, kCanvasHeight};
  float parentScale = 1;
  GameObject* p = gameObject()->Parent();
  RectTransform* pr = p ? p->GetComponent<RectTransform>() : nullptr;
  if (pr) {
    parent = pr->CanvasRect();
    parentScale = 1;  // the parent's rectangle already carries its scale
  } else if (UiSystem* ui = SystemOf(this)) {
    parent = ui->VisibleCanvas();
  }
  // Scale of the chain (our children are laid out inside our scaled rectangle).
  float chainScale = parentScale;
  // The parent's rectangle is already scaled, but sizeDelta and anchoredPosition are in unscaled
  // units, so they need the product of all ancestor scales. This element's own scale is left out
  // here and applied at the end, around the pivot.
  if (pr) {
    float s = 1;
    for (GameObject* o = p; o; o = o->Parent())
      if (auto* r = o->GetComponent<RectTransform>()) s *= r->scale;
    chainScale = s;
  }
  // Equal anchors give a span of zero, leaving sizeDelta as the whole size. With anchors 0 and 1
  // in a parent 1000 wide, an unscaled sizeDelta.x of -40 gives a width of 960.
  float ax0 = parent.x + parent.w * anchorMin.x, ax1 = parent.x + parent.w * anchorMax.x;
  float ay0 = parent.y + parent.h * anchorMin.y, ay1 = parent.y + parent.h * anchorMax.y;
  float w = (ax1 - ax0) + sizeDelta.x * chainScale;
  float h = (ay1 - ay0) + sizeDelta.y * chainScale;
  // The anchor reference point is where the pivot would sit inside the anchor rectangle.
  float refX = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * chainScale;
  float refY = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * chainScale;
  Rect r{refX - w * pivot.x, refY - h * pivot.y, w, h};
  if (scale != 1) {
    // Scaling moves the edges but keeps the pivot fixed: x 490, width 100, pivot 0.5 and scale 2
    // give a pivot at 540, then x 440 and width 200.
    float px = r.x + r.w * pivot.x, py = r.y + r.h * pivot.y;
    r = Rect{px - (px - r.x) * scale, py - (py - r.y) * scale, r.w * scale, r.h * scale};
  }
  return r;
}

Vec2 RectTransform::CanvasPivot() const {
  Rect r = CanvasRect();
  return {r.x + r.w * pivot.x, r.y + r.h * pivot.y};
}

// Shifts by the difference between the wanted and current pivot, so anchors and own scale need no
// inverting. Under a single parent of scale 0.5, a move of 30 canvas pixels adds 60 to
// anchoredPosition.
void RectTransform::SetCanvasPivot(Vec2 canvasPx) {
  Vec2 now = CanvasPivot();
  // anchoredPosition is measured in the parents' scaled pixels.
  float s = 1;
  for (GameObject* o = gameObject()->Parent(); o; o = o->Parent())
    if (auto* r = o->GetComponent<RectTransform>()) s *= r->scale;
  // Under a zero scale no offset can move the pivot, and the division below would fail, so the
  // position is kept.
  if (s == 0) return;
  anchoredPosition.x += (canvasPx.x - now.x) / s;
  anchoredPosition.y += (canvasPx.y - now.y) / s;
}

// --- Widgets -------------------------------------------------------------------------------------

bool UiButton::GroupsAllowInput() const {
  // The walk starts at the button's own object. One enabled group that is not interactable is
  // enough to refuse; an interactable group nested below it cannot override that.
  for (GameObject* o = gameObject(); o; o = o->Parent())
    if (auto* g = o->GetComponent<CanvasGroup>())
      if (g->Enabled() && !g->interactable) return false;
  return true;
}

void UiButton::OnPointerClick() {
  if (!interactable || !onClick || !GroupsAllowInput()) return;
  auto fn = onClick;  // the handler may replace onClick
  fn();
}

namespace {
// UTF-8 continuation bytes have the bit pattern 10xxxxxx, so counting the other bytes counts
// characters.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

size_t UiInputField::Length() const {
  size_t n = 0;
  for (char c : text) n += !IsContinuation(c);
  return n;
}

// Unacceptable characters are skipped while the rest still go in; reaching the limit stops the
// whole insert. With digitsOnly and room for one more, "a1b2" adds just "1". onValueChanged runs
// once per call, after all the text is in.
bool UiInputField::Insert(const std::string& utf8) {
  bool changed = false;
  size_t count = Length();
  for (size_t i = 0; i < utf8.size();) {
    // One whole UTF-8 sequence at a time, so a limit never splits a character.
    size_t len = 1;
    while (i + len < utf8.size() && IsContinuation(utf8[i + len])) ++len;
    std::string ch = utf8.substr(i, len);
    i += len;
    if (ch == "\n" || ch == "\r" || ch == "\t") continue;
    if (digitsOnly && (ch.size() != 1 || ch[0] < '0' || ch[0] > '9')) continue;
    if (characterLimit > 0 && count >= characterLimit) break;
    text += ch;
    ++count;
    changed = true;
  }
  if (changed) {
    caretStart = GetEngine().Time();
    if (onValueChanged) onValueChanged(text);
  }
  return changed;
}

bool UiInputField::Backspace() {
  if (text.empty()) return false;
  // Steps back from the last byte to the start of its sequence: in "aé" (3 bytes) n goes from 2 to
  // 1, and erasing from there leaves "a".
  size_t n = text.size() - 1;
  while (n > 0 && IsContinuation(text[n])) --n;
  text.erase(n);
  caretStart = GetEngine().Time();
  if (onValueChanged) onValueChanged(text);
  return true;
}

bool UiInputField::CaretVisible(double now) const {
  if (!focused) return false;
  if (caretBlinkRate <= 0) return true;
  // With a rate of 0.5, 0.7 s after caretStart is hidden and 1.2 s (phase 0.2) is shown. The rate
  // check above also keeps fmod from a zero divisor.
  double phase = std::fmod(std::max(0.0, now - caretStart), 2.0 * caretBlinkRate);
  return phase < caretBlinkRate;
}

std::string UiInputField::DisplayText() const {
  return masked ? std::string(Length(), '*') : text;
}

void UiInputField::Update() {
  if (label) label->text = DisplayText();
  if (placeholder) placeholder->SetActive(text.empty() && !focused);
}

void UiInputField::OnDisable() {
  // A hidden field cannot keep the keyboard.
  if (focused)
    if (UiSystem* ui = SystemOf(this)) ui->Focus(nullptr);
}

// --- System --------------------------------------------------------------------------------------

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  engine_.AddModule(this);
}

UiSystem::~UiSystem() {
  engine_.RemoveModule(this);
}

void UiSystem::SetWindowSize(int width, int height) {
  // At least 1 pixel each way keeps CanvasScale above zero, since the conversions below divide by
  // it.
  windowWidth_ = std::max(1, width);
  windowHeight_ = std::max(1, height);
}

float UiSystem::CanvasScale() const {
  // The whole reference canvas fits the window; the spare length extends the visible canvas.
  return std::min(windowWidth_ / kCanvasWidth, windowHeight_ / kCanvasHeight);
}

// The reference canvas stays centred, so the origin goes negative on the spare axis: a 1080 x 960
// window has scale 0.5 and shows 2160 x 1920 canvas pixels starting at x -540.
Rect UiSystem::VisibleCanvas() const {
  float s = CanvasScale();
  float w = windowWidth_ / s, h = windowHeight_ / s;
  return Rect{(kCanvasWidth - w) / 2, (kCanvasHeight - h) / 2, w, h};
}

Vec2 UiSystem::WindowToCanvas(Vec2 px) const {
  Rect v = VisibleCanvas();
  float s = CanvasScale();
  return {v.x + px.x / s, v.y + px.y / s};
}

Vec2 UiSystem::CanvasToWindow(Vec2 c) const {
  Rect v = VisibleCanvas();
  float s = CanvasScale();
  return {(c.x - v.x) * s, (c.y - v.y) * s};
}

namespace {

bool BlocksRaycasts(GameObject* o) {
  for (GameObject* p = o; p; p = p->Parent())
    if (auto* g = p->GetComponent<CanvasGroup>())
      if (!g->blocksRaycasts) return false;
  return true;
}

// Neither sprite nor colour is looked at, so an image without a picture still works as an
// invisible hit area.
bool IsTarget(GameObject* o) {
  if (auto* img = o->GetComponent<UiImage>(); img && img->Enabled() && img->raycastTarget) return true;
  if (auto* lbl = o->GetComponent<UiLabel>(); lbl && lbl->Enabled() && lbl->raycastTarget) return true;
  return false;
}

// Depth-first in draw order; the last hit is the topmost.
void Collect(GameObject* o, Vec2 p, GameObject*& top) {
  // An inactive object hides its whole branch, whereas one that is merely missed does not:
  // children are tested even outside their parent's rectangle.
  if (!o->ActiveSelf()) return;
  auto* rt = o->GetComponent<RectTransform>();
  if (rt && IsTarget(o) && BlocksRaycasts(o) && RectContains(rt->CanvasRect(), p)) top = o;
  for (GameObject* c : o->Children()) Collect(c, p, top);
}

bool ReceivesPointer(GameObject* o) {
  return o->GetComponent<UiButton>() || o->GetComponent<UiInputField>();
}

}  // namespace

GameObject* UiSystem::HitTest(Vec2 windowPx) const {
  Vec2 p = WindowToCanvas(windowPx);
  std::vector<Canvas*>& canvases = canvasScratch_;
  canvases.clear();
  for (Canvas* c : engine_.All<Canvas>()) canvases.push_back(c);
  // The sort must match the one CollectScreen draws with, stable for equal orders, or taps would
  // land on a canvas other than the one seen on top.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  GameObject* top = nullptr;
  for (Canvas* c : canvases)
    if (c->IsActiveAndEnabled()) Collect(c->gameObject(), p, top);
  return top;
}

bool UiSystem::IsPointerOverUi(Vec2 windowPx) const {
  return HitTest(windowPx) != nullptr;
}

UiInputField* UiSystem::Focused() const {
  return focused_.Get();
}

void UiSystem::Focus(UiInputField* field) {
  UiInputField* old = focused_.Get();
  // Focusing the same field again must not end and restart its edit.
  if (old == field) return;
  focused_ = field ? Ref<UiInputField>(field) : Ref<UiInputField>();
  if (field) {
    field->focused = true;
    field->caretStart = engine_.Time();
    if (field->placeholder) field->placeholder->SetActive(false);
  }
  if (old) {
    old->focused = false;
    // Runs last, when focused_ and both flags are settled, so a handler that asks for or changes
    // the focus sees the new state.
    if (old->onEndEdit) old->onEndEdit(old->text);
  }
}

void UiSystem::TextInput(const std::string& utf8) {
  UiInputField* f = focused_.Get();
  if (!f || !f->IsActiveAndEnabled()) return;
  f->Insert(utf8);
  if (f->label) f->label->text = f->DisplayText();
}

void UiSystem::HandleInput(Input& input) {
  auto send = [](GameObject* o, void (Component::*hook)()) {
    // Indexed, with the size read again each step, because a hook may add components and
    // invalidate iterators.
    for (size_t i = 0; i < o->Components().size(); ++i) {
      Component* c = o->Components()[i].get();
      if (c->IsActiveAndEnabled()) (c->*hook)();
    }
  };
  // The element that takes the event: the hit target or its nearest ancestor with a handler.
  auto receiver = [&](GameObject* hit) -> GameObject* {
    for (GameObject* o = hit; o; o = o->Parent())
      if (ReceivesPointer(o)) return o;
    // With no button or field above it, the hit object itself gets the events, so its other
    // components can still respond.
    return hit;
  };
  if (UiInputField* field = focused_.Get()) {
    if (!field->IsActiveAndEnabled()) {
      Focus(nullptr);
    } else {
      // Typed text first, then Backspace: a frame's keys arrive together, and text typed and
      // corrected in one frame is rarer than a correction of what was there.
      if (!input.TypedText().empty()) {
        field->Insert(input.TypedText());
        field->caretStart = engine_.Time();
      }
      if (input.KeyWentDown(Key::Backspace)) {
        field->Backspace();
        input.ConsumeKey(Key::Backspace);
      }
      if (field->label) field->label->text = field->DisplayText();
      if (input.KeyWentDown(Key::Enter)) {
        input.ConsumeKey(Key::Enter);
        // Ending the edit first makes onEndEdit run before onSubmit.
        Focus(nullptr);
        if (field->onSubmit) {
          // Copied so that the handler can replace onSubmit while it runs.
          auto submit = field->onSubmit;
          submit(field->text);
        }
      } else if (input.KeyWentDown(Key::Escape)) {
        // Esc while typing only leaves the field; the next Esc is the game's.
        input.ConsumeKey(Key::Escape);
        Focus(nullptr);
      }
    }
  }
  if (input.PointerWentDown()) {
    GameObject* hit = HitTest(input.PointerPosition());
    GameObject* r = hit ? receiver(hit) : nullptr;
    pressed_ = r;
    // A press anywhere but on the focused field ends its edit.
    if (UiInputField* f = focused_.Get(); f && (!r || r != f->gameObject())) Focus(nullptr);
    if (r) send(r, &Component::OnPointerDown);
  }
  if (input.PointerWentUp()) {
    GameObject* r = pressed_.Get();
    pressed_ = ObjectRef();
    if (r) {
      // Sent even if the pointer has moved off, so each element still there can undo its pressed
      // state.
      send(r, &Component::OnPointerUp);
      GameObject* hit = HitTest(input.PointerPosition());
      // Comparing receivers, not hits, lets a press on a button's icon and a release on its label
      // count as one click.
      if (hit && receiver(hit) == r) {
        send(r, &Component::OnPointerClick);
        if (auto* f = r->GetComponent<UiInputField>(); f && f->IsActiveAndEnabled() && f->interactable)
          Focus(f);
      }
    }
  }
}

void UiSystem::OnObjectDestroyed(GameObject* obj) {
  if (pressed_.Get() == obj) pressed_ = ObjectRef();
  // Cleared directly instead of through Focus, which would call onEndEdit on a field being
  // destroyed.
  if (UiInputField* f = focused_.Get(); f && f->gameObject() == obj) focused_ = Ref<UiInputField>();
}

}  // namespace eng
