#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Ui.h"

namespace eng {

RenderSystem::RenderSystem(Engine& engine, Renderer* renderer, SpriteLibrary* sprites)
    : engine_(engine), renderer_(renderer), sprites_(sprites) {
  engine_.AddModule(this);
}

RenderSystem::~RenderSystem() {
  engine_.RemoveModule(this);
}

TextureId RenderSystem::TextureOf(const Sprite* sprite) {
  if (!sprite || !renderer_) return {};
  auto* s = const_cast<Sprite*>(sprite);
  if (s->texture == 0 && !s->image.Empty()) {
    s->texture = renderer_->Upload(s->image, s->name).value;
    if (s->texture) s->image = Image{};  // the renderer keeps the pixels now
  }
  return TextureId{s->texture};
}

namespace {

Camera* OverlayCamera(Engine& engine) {
  for (Camera* c : engine.FindAll<Camera>())
    if (c->depth > 0 && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

OrthoCamera ToOrtho(const Camera& c, PixelSize out) {
  OrthoCamera o;
  o.position = c.gameObject()->Position();
  o.orthographicSize = c.orthographicSize;
  o.clearColor = c.clearColor;
  o.SetViewport(out);
  return o;
}

bool UnderRoot(GameObject* o, GameObject* root) {
  return root && o->Root() == root;
}

}  // namespace

void RenderSystem::CollectWorld(bool overlay, GameObject* overlayRoot, DrawLayer& layer) {
  for (SpriteRenderer* r : engine_.FindAll<SpriteRenderer>()) {
    if (!r->IsActiveAndEnabled() || r->color.a <= 0) continue;
    if (UnderRoot(r->gameObject(), overlayRoot) != overlay) continue;
    if (!r->sprite) continue;
    Vec3 c[4];
    r->WorldCorners(c);
    std::array<Vec2, 4> corners{c[0].XY(), c[1].XY(), c[2].XY(), c[3].XY()};
    TextureId tex = TextureOf(r->sprite);
    if (r->tiled) {
      layer.AddTiled(tex, corners, r->tiles.x, r->tiles.y, r->offset.x, r->offset.y, r->color,
                     r->sortingOrder);
    } else {
      layer.AddQuad(Quad{tex, UvRect{}, corners, r->color, r->sortingOrder});
    }
  }
  if (overlay) return;
  for (TextRenderer* t : engine_.FindAll<TextRenderer>()) {
    if (!t->IsActiveAndEnabled() || t->text.empty()) continue;
    Vec3 p = t->gameObject()->Position();
    TextStyle style;
    style.pixelSize = t->height * 1.35f;
    style.color = t->color;
    style.align = TextAlign::MiddleCenter;
    style.outlineWidth = t->outline ? t->height * 0.09f : 0;
    style.outlineColor = Color{0.1f, 0.12f, 0.2f, 0.85f};
    float w = 4, h = t->height * 2;
    layer.AddText(t->text, Rect{p.x - w / 2, p.y - h / 2, w, h}, style, t->sortingOrder);
  }
}

void RenderSystem::CollectUi() {
  UiSystem* ui = UiSystem::Of(engine_);
  if (!ui) return;
  std::vector<Canvas*> canvases = engine_.FindAll<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  int order = 0;
  const double now = engine_.Time();
  // The size a label is drawn at: its font size, shrunk so the text fits its rectangle.
  auto fittedSize = [&](const UiLabel& lbl, const Rect& r) {
    float size = lbl.fontSize;
    if (!lbl.fitToRect || !renderer_ || r.w <= 0 || r.h <= 0) return size;
    Vec2 m = renderer_->MeasureText(lbl.text, size);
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
        TextureId tex = TextureOf(s);
        if (s && img->preserveAspect && s->pixelWidth > 0 && s->pixelHeight > 0) {
          float aspect = static_cast<float>(s->pixelWidth) / s->pixelHeight;
          float w = std::min(r.w, r.h * aspect), h = w / aspect;
          r = Rect{r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
        }
        if (!s) {
          // No picture: nothing to draw (a transparent hit area, or art not loaded).
        } else if (img->fillAmount < 1) {
          list_.screen.AddFilled(tex, UvRect{}, r, img->fillAmount, tint, order++);
        } else if (s->sliceBorder > 0) {
          TextureRegion region =
              TextureRegion::Whole(tex, s->pixelWidth, s->pixelHeight, static_cast<float>(s->sliceBorder));
          list_.screen.AddNineSlice(region, r, tint, order++);
        } else {
          list_.screen.AddRect(tex, UvRect{}, r, tint, order++);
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
        list_.screen.AddText(lbl->text, r, style, order++);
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
        float textW = renderer_ && !lbl->text.empty() ? renderer_->MeasureText(lbl->text, size).x : 0;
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
        list_.screen.AddRect(TextureId{}, UvRect{}, Rect{x, lr.y + (lr.h - caretH) / 2, caretW, caretH}, c,
                             order++);
      }
    }
  };
  for (Canvas* c : canvases)
    if (c->IsActiveAndEnabled()) visit(c->gameObject(), 1);
}

void RenderSystem::Render() {
  if (!renderer_) return;
  Draw();
  renderer_->Present();
}

void RenderSystem::Draw() {
  if (!renderer_) return;
  PixelSize out = renderer_->OutputSize();
  Camera* main = Camera::Main();
  Camera* overlayCam = OverlayCamera(engine_);
  GameObject* overlayRoot = overlayCam ? overlayCam->gameObject()->Root() : nullptr;
  list_.Clear();
  overlay_.Clear();
  CollectWorld(false, overlayRoot, list_.world);
  CollectUi();
  if (overlayCam) CollectWorld(true, overlayRoot, overlay_);
  list_.Sort();
  overlay_.Sort();

  renderer_->BeginFrame(main ? main->clearColor : Color{0, 0, 0, 1});
  if (main) renderer_->Draw(list_.world, ToOrtho(*main, out).PixelTransform());
  if (UiSystem* ui = UiSystem::Of(engine_)) {
    ui->SetWindowSize(out.width, out.height);
    Rect v = ui->VisibleCanvas();
    float s = ui->CanvasScale();
    renderer_->Draw(list_.screen, LayerTransform{s, s, -v.x * s, -v.y * s});
  }
  if (overlayCam) renderer_->Draw(overlay_, ToOrtho(*overlayCam, out).PixelTransform());
}

}  // namespace eng
