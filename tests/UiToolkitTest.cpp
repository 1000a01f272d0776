// The interface toolkit: anchored layout on the visible canvas of 9:16 to 9:21 screens, hit testing
// with canvas groups, text fields (focus, typing, limits, backspace, Enter, a tap elsewhere), the
// caret the render system draws, and labels shrunk to their boxes.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"

namespace {

// Builds small interfaces, sends them taps, keys and text, and checks the rectangles, focus,
// callbacks and draw lists that result. UiWorld supplies an engine, a UiSystem and one canvas
// filling the visible area, under which its helpers hang elements. Layout is in canvas pixels,
// 1080 wide with y growing downwards and the centre at (540, 960); input and hit tests take window
// pixels, so points go through CanvasToWindow first. Pointer and key input is followed by stepped
// frames, while text input is checked straight after the call. The drawing tests add an offscreen
// renderer and read the list of the last Draw.
constexpr float kFrame = 1.0f / 60;

struct UiWorld {
  UiWorld(int w = 1080, int h = 1920) {
    ui.SetWindowSize(w, h);
    engine.BeginBatch();
    canvas = engine.CreateObject("Canvas");
    Stretch(canvas->AddComponent<eng::RectTransform>());
    canvas->AddComponent<eng::Canvas>();
    engine.EndBatch();
  }
  // With anchors on opposite corners the size is the parent's span plus sizeDelta, so a zero
  // sizeDelta fills the parent.
  static void Stretch(eng::RectTransform* rt) {
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {};
  }
  // A null parent means the canvas. The position is the pivot's offset from the anchors, and on an
  // axis where the two anchors differ, size is added to the span between them. Without an image
  // the element is left bare for another component, as the label test needs.
  eng::GameObject* Element(eng::GameObject* parent, const std::string& name, eng::Vec2 aMin, eng::Vec2 aMax,
                           eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size, bool image = true) {
    engine.BeginBatch();
    eng::GameObject* o = engine.CreateObject(name, parent ? parent : canvas);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    if (image) o->AddComponent<eng::UiImage>();
    engine.EndBatch();
    return o;
  }
  // The centre is an offset from the parent's centre, not a canvas point: {-200, 0} on the canvas
  // is (340, 960).
  eng::GameObject* Box(eng::Vec2 centre, eng::Vec2 size, eng::GameObject* parent = nullptr) {
    return Element(parent, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size);
  }
  // The box's image gives taps something to hit. Text and hint are separate children, so the field
  // can fill one and hide the other. At {0, 0} the field covers x 340 to 740 and y 910 to 1010.
  eng::UiInputField* Field(eng::Vec2 centre) {
    eng::GameObject* o = Box(centre, {400, 100});
    engine.BeginBatch();
    auto* f = o->AddComponent<eng::UiInputField>();
    eng::GameObject* text = engine.CreateObject("Text", o);
    Stretch(text->AddComponent<eng::RectTransform>());
    f->label = text->AddComponent<eng::UiLabel>();
    f->label->align = eng::TextAlign::MiddleLeft;
    f->placeholder = engine.CreateObject("Hint", o);
    engine.EndBatch();
    return f;
  }
  // Takes canvas pixels. The tap is scripted from the current engine time, and the three frames
  // leave room for press and release to be handled before the caller checks anything.
  void Tap(eng::Vec2 canvasPx) {
    engine.Script().TapAt(ui.CanvasToWindow(canvasPx), engine.Time());
    Step(3);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }

  // Declared before ui, which is built from a reference to it and must also be destroyed first.
  eng::Engine engine;
  eng::UiSystem ui{engine};
  eng::GameObject* canvas = nullptr;
};

// Works for whatever Element made, since that adds a RectTransform; the Hint object in Field has
// none.
eng::Rect RectOf(eng::GameObject* o) {
  return o->GetComponent<eng::RectTransform>()->CanvasRect();
}

// --- Layout --------------------------------------------------------------------------------------

TEST(UiLayout, TallScreensAddCanvasAboveAndBelowAndEdgesFollowIt) {
  struct Case {
    int w, h;
    float visibleTop, visibleHeight;
  };
  // The scale is set by the width. At 540 x 1260 it is 0.5, so 2520 canvas pixels are visible, 600
  // more than 1920; half of them go above, which puts the top at -300.
  for (Case c : {Case{540, 960, 0, 1920}, Case{1080, 2520, -300, 2520}, Case{540, 1260, -300, 2520},
                 Case{720, 1280, 0, 1920}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    UiWorld w(c.w, c.h);
    eng::Rect v = w.ui.VisibleCanvas();
    EXPECT_FLOAT_EQ(v.x, 0);
    EXPECT_FLOAT_EQ(v.w, 1080);
    EXPECT_FLOAT_EQ(v.y, c.visibleTop);
    EXPECT_FLOAT_EQ(v.h, c.visibleHeight);
    // A bar on the top edge and one on the bottom edge stay on screen, 20 px in.
    eng::GameObject* top = w.Element(nullptr, "Top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 100});
    eng::GameObject* bottom = w.Element(nullptr, "Bottom", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {0, 100});
    // At 540 x 1260 the bar starts at canvas y -280, which is window y 10, or 20 x 0.5. Anchoring
    // to a fixed 1920 area would leave it 300 canvas pixels too low.
    EXPECT_NEAR(w.ui.CanvasToWindow({0, RectOf(top).y}).y, 20 * w.ui.CanvasScale(), 1e-3);
    eng::Rect b = RectOf(bottom);
    EXPECT_NEAR(w.ui.CanvasToWindow({0, b.y + b.h}).y, c.h - 20 * w.ui.CanvasScale(), 1e-3);
    EXPECT_FLOAT_EQ(RectOf(top).w, 1080);
    // The centre stays the centre.
    eng::Vec2 centre = w.ui.WindowToCanvas({c.w / 2.0f, c.h / 2.0f});
    EXPECT_NEAR(centre.x, 540, 1e-3);
    EXPECT_NEAR(centre.y, 960, 1e-3);
  }
}

TEST(UiLayout, ChildrenScaleWithTheirParentAndSetCanvasPivotPlacesThePivot) {
  UiWorld w;
  eng::GameObject* parent = w.Box({100, 0}, {400, 200});
  eng::GameObject* child = w.Element(parent, "Child", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50});
  // The parent is centred on (640, 960), so its top left corner is (440, 860).
  eng::Rect r = RectOf(child);
  EXPECT_FLOAT_EQ(r.x, 440 + 10);
  EXPECT_FLOAT_EQ(r.y, 860 + 10);
  // At half size the parent covers 200 x 100 and its corner moves to (540, 910). The child's
  // offset of 10 shrinks to 5 and its width of 100 to 50.
  parent->GetComponent<eng::RectTransform>()->scale = 0.5f;  // round its centre (640, 960)
  r = RectOf(child);
  EXPECT_FLOAT_EQ(r.x, 540 + 5);
  EXPECT_FLOAT_EQ(r.y, 910 + 5);
  EXPECT_FLOAT_EQ(r.w, 50);
  auto* crt = child->GetComponent<eng::RectTransform>();
  // The point is given in canvas pixels although the parent is scaled, so the setter has to undo
  // that scale; reading the pivot back proves the round trip.
  crt->SetCanvasPivot({700, 1000});
  EXPECT_NEAR(crt->CanvasPivot().x, 700, 1e-3);
  EXPECT_NEAR(crt->CanvasPivot().y, 1000, 1e-3);
}

// --- Hit testing ---------------------------------------------------------------------------------

TEST(UiHitTest, TheTopmostTargetWinsAndGroupsOrHiddenParentsLetTapsThrough) {
  UiWorld w;
  eng::GameObject* under = w.Box({0, 0}, {400, 400});
  // Made after the other box, so it lies on top where they overlap. The edge point is 150 from the
  // centre, outside this box's half width of 100 but inside the other's 200.
  eng::GameObject* over = w.Box({0, 0}, {200, 200});
  eng::Vec2 centre = w.ui.CanvasToWindow({540, 960});
  eng::Vec2 edge = w.ui.CanvasToWindow({540 + 150, 960});
  EXPECT_EQ(w.ui.HitTest(centre), over);
  EXPECT_EQ(w.ui.HitTest(edge), under);
  // The canvas covers this point, but it has no image and so is no target itself.
  EXPECT_EQ(w.ui.HitTest(w.ui.CanvasToWindow({10, 10})), nullptr);
  EXPECT_FALSE(w.ui.IsPointerOverUi(w.ui.CanvasToWindow({10, 10})));

  over->GetComponent<eng::UiImage>()->raycastTarget = false;
  EXPECT_EQ(w.ui.HitTest(centre), under);
  under->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(w.ui.HitTest(centre), nullptr);
  // Switched back on first, so the miss below can only come from the hidden canvas.
  under->GetComponent<eng::CanvasGroup>()->blocksRaycasts = true;
  w.canvas->SetActive(false);
  EXPECT_FALSE(w.ui.IsPointerOverUi(centre));
}

TEST(UiHitTest, AClickNeedsPressAndReleaseOnTheSameButtonAndAnInteractableGroup) {
  UiWorld w;
  eng::GameObject* a = w.Box({-200, 0}, {200, 200});
  eng::GameObject* b = w.Box({200, 0}, {200, 200});
  int clicksA = 0, clicksB = 0;
  auto* ba = a->AddComponent<eng::UiButton>();
  ba->onClick = [&] { ++clicksA; };
  b->AddComponent<eng::UiButton>()->onClick = [&] { ++clicksB; };
  w.Tap({340, 960});
  EXPECT_EQ(clicksA, 1);
  // Down on A, up on B: nobody clicks.
  w.engine.GetInput().PointerButton(true, w.ui.CanvasToWindow({340, 960}));
  // A frame between press and release lets the interface see them as two events at different
  // places.
  w.Step();
  w.engine.GetInput().PointerButton(false, w.ui.CanvasToWindow({740, 960}));
  w.Step();
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
  a->AddComponent<eng::CanvasGroup>()->interactable = false;
  w.Tap({340, 960});
  EXPECT_EQ(clicksA, 1);
  ba->interactable = true;
  // B is outside the switched off group and still clicks.
  w.Tap({740, 960});
  EXPECT_EQ(clicksB, 1);
}

// --- Text fields ---------------------------------------------------------------------------------

TEST(UiInputField, ATapFocusesTypingGoesInAndBackspaceTakesWholeCharacters) {
  UiWorld w;
  eng::UiInputField* f = w.Field({0, 0});
  std::string changed;
  f->onValueChanged = [&](const std::string& t) { changed = t; };
  w.ui.TextInput("ignored");  // nobody has the keyboard
  EXPECT_EQ(f->text, "");
  w.Step();
  EXPECT_TRUE(f->placeholder->ActiveSelf()) << "the hint shows while empty and unfocused";

  w.Tap({540, 960});
  ASSERT_EQ(w.ui.Focused(), f);
  EXPECT_TRUE(f->focused);
  EXPECT_FALSE(f->placeholder->ActiveSelf());
  w.ui.TextInput("Ab");
  // Length counts characters, 3, while the string holds 4 bytes.
  w.ui.TextInput("\xC3\xA9");  // é, two bytes
  EXPECT_EQ(f->text, "Ab\xC3\xA9");
  EXPECT_EQ(f->Length(), 3u);
  EXPECT_EQ(changed, f->text);
  w.Step();
  EXPECT_EQ(f->label->text, f->text);

  // Must take both bytes of the last character; removing one would leave broken UTF-8 behind.
  w.engine.GetInput().KeyPressed(eng::Key::Backspace);
  w.Step();
  EXPECT_EQ(f->text, "Ab");
  w.engine.GetInput().KeyPressed(eng::Key::Backspace);
  w.Step();
  w.engine.GetInput().KeyPressed(eng::Key::Backspace);
  w.Step();
  w.engine.GetInput().KeyPressed(eng::Key::Backspace);  // on an empty field: nothing
  w.Step();
  EXPECT_EQ(f->text, "");
  EXPECT_EQ(f->label->text, "");
}

TEST(UiInputField, LimitsAndTheDigitsRuleKeepWhatGoesIn) {
  UiWorld w;
  eng::UiInputField* f = w.Field({0, 0});
  f->characterLimit = 4;
  f->digitsOnly = true;
  w.Tap({540, 960});
  // Letters, the line break and the minus are dropped without using up the limit, so 1, 2, 3 and 4
  // fill it and the 5 is refused.
  w.ui.TextInput("1a2\n3-45");
  EXPECT_EQ(f->text, "1234");
  w.ui.TextInput("9");
  EXPECT_EQ(f->text, "1234");
  f->digitsOnly = false;
  f->characterLimit = 6;
  // The limit counts characters: 4 digits leave room for 2, though each euro sign is 3 bytes. The
  // text already present is not checked again when the rules change.
  w.ui.TextInput("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");  // three euro signs, room for two
  EXPECT_EQ(f->text, "1234\xE2\x82\xAC\xE2\x82\xAC");
}

TEST(UiInputField, EnterOrATapElsewhereEndsTheEditOnce) {
  UiWorld w;
  eng::UiInputField* f = w.Field({0, -300});
  eng::UiInputField* g = w.Field({0, 300});
  int ends = 0;
  std::string last;
  f->onEndEdit = [&](const std::string& t) {
    ++ends;
    last = t;
  };
  w.Tap({540, 660});
  w.ui.TextInput("42");
  w.engine.GetInput().KeyPressed(eng::Key::Enter);
  w.Step();
  EXPECT_EQ(w.ui.Focused(), nullptr);
  EXPECT_FALSE(f->focused);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(last, "42");
  w.ui.TextInput("7");
  EXPECT_EQ(f->text, "42") << "typing after Enter goes nowhere";

  w.Tap({540, 660});
  w.Tap({540, 1260});  // the other field takes the keyboard
  EXPECT_EQ(w.ui.Focused(), g);
  EXPECT_EQ(ends, 2);
  // This ends the edit of g, which has no callback here, so the count for f stays at 2.
  w.Tap({20, 20});  // empty canvas
  EXPECT_EQ(w.ui.Focused(), nullptr);
  EXPECT_EQ(ends, 2);

  w.Tap({540, 660});
  f->gameObject()->SetActive(false);  // a hidden field lets go of the keyboard
  // Checked without a frame in between: hiding the field has to release the keyboard and report
  // the end of the edit at once.
  EXPECT_EQ(w.ui.Focused(), nullptr);
  EXPECT_EQ(ends, 3);
}

TEST(UiInputField, TheCaretBlinksAfterTheTextAndOnlyWhileFocused) {
  UiWorld w;
  std::unique_ptr<eng::Renderer> renderer = eng::Renderer::CreateOffscreen(540, 960);
  ASSERT_NE(renderer, nullptr);
  eng::RenderSystem render(w.engine, renderer.get(), nullptr);
  eng::UiInputField* f = w.Field({0, 0});
  f->caretBlinkRate = 0.5f;
  // Finds the caret by elimination, as the item with neither text nor texture, so the scene must
  // hold no other solid quad; the null result before focus confirms that. The pointer leads into
  // the last draw list, which the next Draw rebuilds, so emptyX is copied out before then.
  auto caret = [&]() -> const eng::Quad* {
    render.Draw();
    for (const auto& item : render.LastList().screen.Items())
      if (item.textIndex < 0 && !item.quad.texture.Valid()) return &item.quad;  // the solid one
    return nullptr;
  };
  EXPECT_EQ(caret(), nullptr);
  w.Tap({540, 960});
  const eng::Quad* c = caret();
  ASSERT_NE(c, nullptr);
  const float emptyX = c->corners[0].x;
  // The window is 1080 wide, so canvas and window units agree: 340 + 4 = 344.
  EXPECT_NEAR(emptyX, RectOf(f->gameObject()).x + 4, 1) << "at the start of an empty field";

  w.ui.TextInput("12345");
  w.Step();
  c = caret();
  ASSERT_NE(c, nullptr) << "typing restarts the blink shown";
  EXPECT_GT(c->corners[0].x, emptyX + 50) << "after the text";
  // With this rate the caret is shown for 0.5 s and hidden for 0.5 s, counted from the last
  // typing. Checks at about 0.6 s and 1.1 s fall well inside a half, so a frame more or less does
  // not matter.
  w.Step(36);  // 0.6 s: the hidden half
  EXPECT_EQ(caret(), nullptr);
  w.Step(30);  // 1.1 s: shown again
  EXPECT_NE(caret(), nullptr);
  w.Tap({20, 20});
  EXPECT_EQ(caret(), nullptr);
}

// --- Labels --------------------------------------------------------------------------------------

TEST(UiLabel, TextWiderThanItsBoxIsShrunkUnlessAskedNotTo) {
  UiWorld w;
  std::unique_ptr<eng::Renderer> renderer = eng::Renderer::CreateOffscreen(540, 960);
  ASSERT_NE(renderer, nullptr);
  eng::RenderSystem render(w.engine, renderer.get(), nullptr);
  eng::GameObject* box =
      w.Element(nullptr, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}, false);
  auto* label = box->AddComponent<eng::UiLabel>();
  label->fontSize = 60;
  label->text = "OK";
  // Draws afresh on each call, so changes to the label made just before are included. Returns 0
  // when no text was drawn.
  auto size = [&] {
    render.Draw();
    const auto& texts = render.LastList().screen.Texts();
    return texts.empty() ? 0.0f : texts.back().style.pixelSize;
  };
  EXPECT_FLOAT_EQ(size(), 60) << "short text keeps its size";
  label->text = "A MUCH LONGER CAPTION";
  float shrunk = size();
  EXPECT_LT(shrunk, 60);
  // Measured with the renderer's own text metrics at the shrunk size; half a pixel over the 200
  // wide box is allowed for rounding.
  EXPECT_LE(renderer->MeasureText(label->text, shrunk).x, 200.5f);
  label->fitToRect = false;
  // The same long caption returns to full size, even though it then runs past the box.
  EXPECT_FLOAT_EQ(size(), 60);
}

}  // namespace
