// Draws the interface: every active canvas, by sorting order, into the screen layer the render
// system draws between the world and the overlay camera.
#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"

namespace eng {

void UiSystem::CollectScreen(DrawLayer& layer, ScreenLayerSource::Resources& resources) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : engine_.All<Canvas>()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  int order = 0;
  const double now = engine_.Time();
  // The size a label is drawn at: its font size, shrunk so the text fits its rectangle.
  auto fittedSize = [&](const UiLabel& lbl, const Rect& r) {
    float size = lbl.fontSize;
    if (!lbl.fitToRect || r.w <= 0 || r.h <= 0) return size;
    Vec2 m = resources.MeasureText(lbl.text, size);
    if (m.x <= 0 || m.y <= 0) return size;
    float k = std::min({1.0f, r.w / m.x, r.h / m.y});
    return size * k;
  };
  std::function<void(GameObject*, float)> visit = [&](GameObject* o, float alpha) {
    if (!o->ActiveSelf()) return;
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) alpha *= g->alpha;
    if (alpha <= 0.001f) return;
    auto* rt = o->GetComponent<RectTransform>();
    if (rt && rt->scale <= 0) return;  // scaled away, with its children
    if (rt) {
      Rect r = rt->CanvasRect();
      if (auto* img = o->GetComponent<UiImage>(); img && img->Enabled() && img->color.a > 0) {
        Color tint = img->color;
        tint.a *= alpha;
        const Sprite* s = img->sprite;
        TextureId tex = resources.TextureOf(s);
        if (s && img->preserveAspect && s->pixelWidth > 0 && s->pixelHeight > 0) {
          float aspect = static_cast<float>(s->pixelWidth) / s->pixelHeight;
          float w = std::min(r.w, r.h * aspect), h = w / aspect;
          r = Rect{r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
        }
        if (!s) {
          // No picture: nothing to draw (a transparent hit area, or art not loaded).
        } else if (img->fillAmount < 1) {
          layer.AddFilled(tex, UvRect{}, r, img->fillAmount, tint, order++);
        } else if (s->sliceBorder > 0) {
          TextureRegion region =
              TextureRegion::Whole(tex, s->pixelWidth, s->pixelHeight, static_cast<float>(s->sliceBorder));
          layer.AddNineSlice(region, r, tint, order++);
        } else {
          layer.AddRect(tex, UvRect{}, r, tint, order++);
        }
      }
      if (auto* lbl = o->GetComponent<UiLabel>(); lbl && lbl->Enabled() && !lbl->text.empty()) {
        TextStyle style;
        style.pixelSize = fittedSize(*lbl, r);
        style.color = lbl->color;
        style.color.a *= alpha;
        style.align = lbl->align;
        style.outlineWidth = lbl->outline ? std::max(2.0f, style.pixelSize * 0.08f) : 0;
        style.outlineColor = lbl->outlineColor;
        style.outlineColor.a *= alpha;
        layer.AddText(lbl->text, r, style, order++);
      }
    }
    for (GameObject* c : o->Children()) visit(c, alpha);
    // The caret of a focused text field goes over its text, after the text's own label.
    if (auto* field = o->GetComponent<UiInputField>(); field && field->CaretVisible(now) && field->label) {
      UiLabel* lbl = field->label;
      auto* lrt = lbl->gameObject()->GetComponent<RectTransform>();
      if (lrt && lbl->gameObject()->ActiveInHierarchy()) {
        Rect lr = lrt->CanvasRect();
        float size = lbl->text.empty() ? lbl->fontSize : fittedSize(*lbl, lr);
        float textW = !lbl->text.empty() ? resources.MeasureText(lbl->text, size).x : 0;
        float caretH = size * 1.05f, caretW = std::max(3.0f, size * 0.07f);
        float x = lr.x + 4;  // left aligned
        switch (lbl->align) {
          case TextAlign::UpperCenter:
          case TextAlign::MiddleCenter:
          case TextAlign::LowerCenter:
            x = lr.x + (lr.w + textW) / 2 + 2;
            break;
          case TextAlign::UpperRight:
          case TextAlign::MiddleRight:
          case TextAlign::LowerRight:
            x = lr.x + lr.w - 2;
            break;
          default:
            x = lr.x + textW + 4;
            break;
        }
        Color c = field->caretColor;
        c.a *= alpha;
        layer.AddRect(TextureId{}, UvRect{}, Rect{x, lr.y + (lr.h - caretH) / 2, caretW, caretH}, c, order++);
      }
    }
  };
  for (Canvas* c : canvases)
    if (c->IsActiveAndEnabled()) visit(c->gameObject(), 1);
}

LayerTransform UiSystem::ScreenTransform(PixelSize out) {
  // Fitted to what is drawn (a reduced picture is smaller than the screen) without touching the
  // screen size that pointer positions are measured in.
  const float w = static_cast<float>(std::max(1, out.width)), h = static_cast<float>(std::max(1, out.height));
  const float s = std::min(w / kCanvasWidth, h / kCanvasHeight);
  const float vx = (kCanvasWidth - w / s) / 2, vy = (kCanvasHeight - h / s) / 2;
  return LayerTransform{s, s, -vx * s, -vy * s};
}

}  // namespace eng
