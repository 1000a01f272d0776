// The fly-to-counter effect on a canvas of its own: the burst, the shares each arrival adds, one
// callback per flying icon, icons beyond `number` hidden for the whole run, the stagger, and the
// effect going back to the pool by itself.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "game/ui/Effect_UI_Manager.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kIcons = 4;

eng::RectTransform* Rect(eng::GameObject* o) {
  return o->GetComponent<eng::RectTransform>();
}

eng::GameObject* Element(eng::Engine& e, eng::GameObject* parent, const char* name, eng::Vec2 pos) {
  eng::GameObject* o = e.CreateObject(name, parent);
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->anchoredPosition = pos;
  rt->sizeDelta = {40, 40};
  return o;
}

struct EffectWorld {
  EffectWorld() {
    ui.SetWindowSize(1080, 1920);
    engine.RegisterTemplate("Fx", [](eng::Engine& e) {
      eng::GameObject* root = Element(e, nullptr, "Fx", {});
      auto* fx = root->AddComponent<game::Effect_UI_Manager>();
      const eng::Vec2 places[kIcons] = {{30, 0}, {0, 30}, {-30, 0}, {0, -30}};
      for (eng::Vec2 p : places) {
        eng::GameObject* icon = Element(e, root, "Icon", p);
        fx->img_Show.push_back(icon->AddComponent<eng::UiImage>());
      }
      fx->speedMove = 1000;
      fx->time_Base_Delay = 0.1f;
      return root;
    });
    engine.BeginBatch();
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<eng::RectTransform>()->anchorMin = {0, 0};
    Rect(canvas)->anchorMax = {1, 1};
    Rect(canvas)->sizeDelta = {};
    canvas->AddComponent<eng::Canvas>();
    // The counter, 800 px above the start point.
    target = Element(engine, canvas, "Counter", {0, -800});
    anim = target->AddComponent<eng::Animator>();
    eng::AnimClip pulse;
    pulse.length = 0.1f;
    pulse.apply = [](eng::GameObject&, float) {};
    anim->AddState("Scale", pulse);
    label = Element(engine, canvas, "Label", {0, -860})->AddComponent<eng::UiLabel>();
    engine.EndBatch();
    icon.name = "coin";
    icon.pixelWidth = 64;
    icon.pixelHeight = 48;
  }

  game::Effect_UI_Manager* Spawn() {
    eng::GameObject* o = engine.Pool().Spawn("Fx", {}, {}, canvas);
    return o ? o->GetComponent<game::Effect_UI_Manager>() : nullptr;
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }

  eng::Engine engine;
  eng::UiSystem ui{engine};
  eng::GameObject* canvas = nullptr;
  eng::GameObject* target = nullptr;
  eng::Animator* anim = nullptr;
  eng::UiLabel* label = nullptr;
  eng::Sprite icon;
};

TEST(EffectUi, TenOverThreeCountsThreeThreeThreeOneCallbackPerIconAndTheRestStayHidden) {
  EffectWorld w;
  game::Effect_UI_Manager* fx = w.Spawn();
  ASSERT_NE(fx, nullptr);
  ASSERT_EQ(fx->posOld.size(), static_cast<size_t>(kIcons));
  EXPECT_EQ(fx->posOld[1].y, 30);
  w.label->text = "50";
  std::vector<std::string> labels;
  int calls = 0;
  fx->Show_Eff_Ui(&w.icon, 3, w.target, w.anim, w.label, 50, 10, nullptr, [&] {
    ++calls;
    labels.push_back(w.label->text);
  });
  // Every icon was reset and given the picture at its native size; the fourth is hidden at once.
  for (eng::UiImage* img : fx->img_Show) {
    EXPECT_EQ(img->sprite, &w.icon);
    EXPECT_EQ(Rect(img->gameObject())->sizeDelta.x, 64);
    EXPECT_EQ(Rect(img->gameObject())->sizeDelta.y, 48);
  }
  eng::RectTransform* fourth = Rect(fx->img_Show[3]->gameObject());
  EXPECT_EQ(fourth->scale, 0);

  eng::GameObject* effect = fx->gameObject();
  eng::ObjectRef ref(effect);
  w.Step(18);  // the burst: out to 1.8 times their places, shrunk to 0.8
  eng::RectTransform* first = Rect(fx->img_Show[0]->gameObject());
  EXPECT_NEAR(first->anchoredPosition.x, 54, 0.5);
  EXPECT_NEAR(first->scale, 0.8f, 1e-3);
  EXPECT_EQ(calls, 0);
  for (int i = 0; i < 120 && ref.Get(); ++i) {
    w.Step();
    if (ref.Get()) {
      EXPECT_EQ(fourth->scale, 0);
    }
  }
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(labels, (std::vector<std::string>{"53", "56", "59"})) << "the remainder is not shown";
  EXPECT_EQ(w.label->text, "59");
  EXPECT_EQ(w.anim->PlayCount("Scale"), 3);
  EXPECT_FALSE(ref.Get()) << "back in the pool";
  EXPECT_EQ(w.engine.Pool().FreeCount("Fx"), 1u);
}

TEST(EffectUi, IconsArriveOneStaggerApartOrAllAtOnce) {
  for (float stagger : {0.1f, 0.0f}) {
    SCOPED_TRACE(stagger);
    EffectWorld w;
    game::Effect_UI_Manager* fx = w.Spawn();
    fx->time_Base_Delay = stagger;
    // To the right, the last icon (burst to the left) has the longest flight: the effect goes back
    // to the pool the last flight plus the stagger after the burst, so a longer earlier flight
    // would be cut short with no stagger to cover it.
    Rect(w.target)->anchoredPosition = {800, 0};
    std::vector<double> arrivals;
    fx->Show_Eff_Ui(&w.icon, 3, w.target, nullptr, nullptr, 0, 3, nullptr,
                    [&] { arrivals.push_back(w.engine.Time()); });
    w.Step(120);
    ASSERT_EQ(arrivals.size(), 3u);
    for (size_t i = 1; i < arrivals.size(); ++i) {
      // The icons start from different burst places, so flights differ by a frame or two.
      EXPECT_NEAR(arrivals[i] - arrivals[i - 1], stagger, 0.075) << i;
    }
  }
}

TEST(EffectUi, MoreThanTheIconsFliesEachOnceAndSharesByTheIconCount) {
  EffectWorld w;
  game::Effect_UI_Manager* fx = w.Spawn();
  int calls = 0;
  fx->Show_Eff_Ui(&w.icon, 9, w.target, nullptr, w.label, 0, 10, nullptr, [&] { ++calls; });
  w.Step(150);
  EXPECT_EQ(calls, kIcons);
  EXPECT_EQ(w.label->text, "8");  // 10 / 4 = 2 a piece
}

TEST(EffectUi, FlightTimeIsThePlaneDistanceOverTheSpeed) {
  EffectWorld w;
  game::Effect_UI_Manager* fx = w.Spawn();
  eng::GameObject* a = Element(w.engine, w.canvas, "A", {0, 0});
  eng::GameObject* b = Element(w.engine, w.canvas, "B", {300, 400});
  EXPECT_FLOAT_EQ(fx->Get_Time_Move(a, b), 0.5f);
  // Objects off the canvas are measured by their world x and y; depth is ignored.
  eng::GameObject* p = w.engine.CreateObject("P");
  eng::GameObject* q = w.engine.CreateObject("Q");
  p->SetPosition({0, 0, 5});
  q->SetPosition({600, 800, -3});
  EXPECT_FLOAT_EQ(fx->Get_Time_Move(p, q), 1.0f);
}

TEST(EffectUi, AReusedEffectStartsCleanAndARunWithoutExtrasJustFlies) {
  EffectWorld w;
  game::Effect_UI_Manager* fx = w.Spawn();
  fx->Show_Eff_Ui(&w.icon, 1, w.target, nullptr, nullptr, 0, 5, nullptr, nullptr);
  w.Step(120);
  game::Effect_UI_Manager* again = w.Spawn();
  ASSERT_EQ(again, fx) << "the pool hands the same object out again";
  int calls = 0;
  again->Show_Eff_Ui(&w.icon, 2, w.target, nullptr, nullptr, 0, 5, nullptr, [&] { ++calls; });
  for (size_t i = 0; i < again->img_Show.size(); ++i) {
    eng::RectTransform* rt = Rect(again->img_Show[i]->gameObject());
    EXPECT_EQ(rt->anchoredPosition.x, again->posOld[i].x);
    EXPECT_EQ(rt->anchoredPosition.y, again->posOld[i].y);
    EXPECT_EQ(rt->scale, i < 2 ? 1.0f : 0.0f);
  }
  w.Step(120);
  EXPECT_EQ(calls, 2);
}

}  // namespace
