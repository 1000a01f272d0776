#include "game/gameplay/Fps.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Ui.h"

namespace game {

std::string Fps::FormatText(float deltaTimeSeconds) {
  if (!(deltaTimeSeconds > 0)) return "-- ms (-- fps)";
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%ld fps)", deltaTimeSeconds * 1000.0,
                std::lround(1.0 / deltaTimeSeconds));
  return text;
}

void Fps::Awake() {
  GetEngine().SetTargetFrameRate(60);
}

void Fps::Update() {
  // Moves a tenth of the way to the newest frame time each frame. The first frame measured seeds
  // the average: climbing from 0 would show thousands of frames per second for the first second.
  const float dt = GetEngine().DeltaTime();
  deltaTime = deltaTime > 0 ? deltaTime + (dt - deltaTime) * 0.1f : dt;
  if (!label) return;
  label->text = FormatText(deltaTime);
  label->color = eng::Color{0, 0, 0.5f, 1};
  label->align = eng::TextAlign::UpperLeft;
  label->outline = false;
  // The size is given in screen pixels; the label measures canvas pixels.
  const eng::UiSystem* ui = eng::UiSystem::Of(GetEngine());
  const float scale = ui && ui->CanvasScale() > 0 ? ui->CanvasScale() : 1;
  const float size = static_cast<float>(FontSize(GetEngine().ScreenHeight())) / scale;
  label->fontSize = size;
  if (auto* rect = label->gameObject()->GetComponent<eng::RectTransform>()) {
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {static_cast<float>(GetEngine().ScreenWidth()) / scale, size};
  }
}

}  // namespace game
