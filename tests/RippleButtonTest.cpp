// The press-feedback button through the interface's real pointer path: the shrink over a tenth of a
// second, the release, clicks that run once when asked, the interactable switch, the click sound,
// and the reset on enable and disable.
#include <memory>

#include <gtest/gtest.h>

#include "ShippedSounds.h"
#include "content/scene/SceneBuilders.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameServices.h"
#include "game/ui/RippleButton.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Builds a canvas stretched over the 1080x1920 window with one 200x100 button at its middle, so
// that button covers x 440 to 640 and y 910 to 1010 at scale 1. Pointer events go in through the
// engine's input, and the tests step a frame before they look at the outcome.
struct ButtonWorld {
  explicit ButtonWorld(float scale = 1) {
    engine.AddModule(&services);  // the game's managers are published there
    ui.SetWindowSize(1080, 1920);
    engine.BeginBatch();
    eng::GameObject* canvas = engine.CreateObject("Canvas");
    auto* crt = canvas->AddComponent<eng::RectTransform>();
    crt->anchorMin = {0, 0};
    crt->anchorMax = {1, 1};
    crt->sizeDelta = {};
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* b = engine.CreateObject("Button", canvas);
    rt = b->AddComponent<eng::RectTransform>();
    rt->sizeDelta = {200, 100};
    // Has to be set before the button component is added: the button takes its resting scale from
    // here, so 2 gives an activeScale of 1.8.
    rt->scale = scale;
    b->AddComponent<eng::UiImage>();
    button = b->AddComponent<game::RippleButton>();
    // The callback keeps a pointer to this world, so the world must stay where it was constructed.
    button->onClick = [this] { ++clicks; };
    engine.EndBatch();
    engine.Frame(kFrame);  // Start
  }

  // The button's centre, in window pixels (the window is the reference canvas here).
  eng::Vec2 Centre() const { return {540, 960}; }
  void Down() { engine.GetInput().PointerButton(true, Centre()); }
  void Up(eng::Vec2 at) { engine.GetInput().PointerButton(false, at); }
  void Up() { Up(Centre()); }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }

  // Members are destroyed in reverse order: the UI goes before the engine it refers to, and the
  // engine before the services module registered with it.
  game::GameServices services;
  eng::Engine engine;
  eng::UiSystem ui{engine};
  eng::RectTransform* rt = nullptr;
  game::RippleButton* button = nullptr;
  int clicks = 0;
};

TEST(RippleButton, PressShrinksOverATenthOfASecondAndHoldsUntilRelease) {
  ButtonWorld w;
  EXPECT_FLOAT_EQ(w.button->baseScale, 1);
  EXPECT_FLOAT_EQ(w.button->activeScale, 0.9f);
  w.Down();
  w.Step();
  // The drop of 0.1 is spread evenly over six frames, so one frame leaves 1 - 0.0167, about 0.983.
  EXPECT_NEAR(w.rt->scale, 1 - 0.1f / 6, 1e-4) << "the first step falls in the frame of the press";
  float last = w.rt->scale;
  // Five more frames make six, the full tenth of a second.
  for (int i = 0; i < 5; ++i) {
    w.Step();
    EXPECT_LT(w.rt->scale, last);
    last = w.rt->scale;
  }
  EXPECT_FLOAT_EQ(w.rt->scale, 0.9f);
  w.Step(30);
  EXPECT_FLOAT_EQ(w.rt->scale, 0.9f) << "held at the pressed scale";
  EXPECT_EQ(w.clicks, 0);
  w.Up();
  w.Step();
  EXPECT_FLOAT_EQ(w.rt->scale, 1) << "back at once";
  EXPECT_EQ(w.clicks, 1);
  w.Step(10);
  EXPECT_FLOAT_EQ(w.rt->scale, 1);
}

TEST(RippleButton, AShortTapEndsAtTheBaseScaleAndAReleaseElsewhereIsNoClick) {
  ButtonWorld w;
  w.Down();
  w.Step(2);
  // Far outside the button's rectangle, so the release restores the scale without counting as a
  // click.
  w.Up({10, 10});  // dragged off the button
  w.Step();
  EXPECT_FLOAT_EQ(w.rt->scale, 1);
  EXPECT_EQ(w.clicks, 0);
  // Ten frames are longer than the whole shrink; a press sequence still alive would have pulled
  // the scale down by now.
  w.Step(10);
  EXPECT_FLOAT_EQ(w.rt->scale, 1) << "the press sequence was stopped";
}

TEST(RippleButton, TheShrinkIsRelativeToTheScaleTheButtonWasMadeWith) {
  ButtonWorld w(2);
  EXPECT_FLOAT_EQ(w.button->activeScale, 1.8f);
  w.Down();
  w.Step(8);
  EXPECT_FLOAT_EQ(w.rt->scale, 1.8f)
      << "a pressed button is 0.9 of its resting scale: it shrinks, never grows";
  w.Up();
  w.Step();
  EXPECT_FLOAT_EQ(w.rt->scale, 2);
}

TEST(RippleButton, ANonInteractableButtonNeitherShrinksNorClicksButReleaseRestores) {
  ButtonWorld w;
  w.button->interactable = false;
  // Neither the resting 1 nor the pressed 0.9, so a press that touched the scale in either
  // direction would show.
  w.rt->scale = 0.95f;  // somebody left it part-pressed
  w.Down();
  w.Step(3);
  EXPECT_FLOAT_EQ(w.rt->scale, 0.95f);
  w.Up();
  w.Step();
  // The release writes the base scale even though the press before it was ignored.
  EXPECT_FLOAT_EQ(w.rt->scale, 1);
  EXPECT_EQ(w.clicks, 0);
}

TEST(RippleButton, InvokeOnceRunsTheActionsOnceUntilResetOrReEnabled) {
  ButtonWorld w;
  auto click = [&] {
    w.engine.Script().TapAt(w.Centre(), w.engine.Time());
    w.Step(3);
  };
  w.button->invokeOnce = true;
  click();
  click();
  EXPECT_EQ(w.clicks, 1);
  w.button->ResetInvokeState();
  EXPECT_FALSE(w.button->invokeOnce);
  // Both of these clicks pass, which takes the count from 1 to 3.
  click();
  click();
  EXPECT_EQ(w.clicks, 3) << "reset clears invokeOnce itself";

  // A click has run since the reset, so asking for "once" now lets nothing more through.
  w.button->invokeOnce = true;
  click();
  EXPECT_EQ(w.clicks, 3);
  // Disabling clears both flags within the call, before another frame runs. That is why invokeOnce
  // is set again below, where one click of the two passes and the count goes from 3 to 4.
  w.button->gameObject()->SetActive(false);
  EXPECT_FALSE(w.button->invokeOnce);
  EXPECT_FALSE(w.button->invoked);
  w.button->gameObject()->SetActive(true);
  w.Step();
  w.button->invokeOnce = true;
  click();
  click();
  EXPECT_EQ(w.clicks, 4);
}

TEST(RippleButton, EnableAndDisableRestoreTheMadeScaleAndInteractability) {
  ButtonWorld w;
  w.Down();
  w.Step(3);
  ASSERT_LT(w.rt->scale, 1);
  // Switched off so that the disable has something to restore.
  w.button->interactable = false;
  w.button->gameObject()->SetActive(false);  // hidden mid-press
  EXPECT_FLOAT_EQ(w.rt->scale, 1);
  EXPECT_TRUE(w.button->interactable);
  w.Step(10);
  EXPECT_FLOAT_EQ(w.rt->scale, 1) << "no press runs on while hidden";
  // Written while the button is inactive: enabling must go back to the remembered base scale, not
  // adopt the one it finds.
  w.rt->scale = 0.5f;
  w.button->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(w.rt->scale, 1);
}

TEST(RippleButton, AClickPlaysTheButtonSoundWhenAskedAndRunsSilentlyWithoutASoundManager) {
  ButtonWorld w;
  // Called directly, so the click needs no hit test and no frame.
  w.button->OnPointerClick();
  EXPECT_EQ(w.clicks, 1) << "no sound manager: the actions still run";

  // The game's sound manager, with its sounds, on a null device.
  std::unique_ptr<eng::AudioDevice> device = eng::AudioDevice::CreateNull();
  w.services.audio = device.get();
  w.engine.BeginBatch();
  game::AudioManager* audio = content::scene::BuildAudio(w.engine, &testrig::ShippedSounds());
  w.engine.EndBatch();
  w.button->OnPointerClick();
  ASSERT_EQ(device->History().size(), 1u);
  EXPECT_EQ(device->History()[0].clip, "sound_BtnClick");
  w.button->playSoundClick = false;
  w.button->OnPointerClick();
  EXPECT_EQ(device->History().size(), 1u);
  // One click without a manager, one with sound and one with the sound switched off.
  EXPECT_EQ(w.clicks, 3);
  // The sound manager goes before the device it plays on.
  w.engine.Destroy(audio->gameObject());
  w.Step();
  // The device is a local declared after the world and is destroyed first, so the services must
  // not keep its address.
  w.services.audio = nullptr;
}

}  // namespace
