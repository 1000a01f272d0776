// The frame counter overlay of cheat mode: the smoothed frame time and rate in the top-left corner
// ("16.7 ms (60 fps)"), dark blue, two hundredths of the screen height tall. It sits on
// GameManager::objFps, which stays hidden until cheat mode is switched on.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {
class UiLabel;
}

namespace game {

class Fps : public eng::Component {
 public:
  /// Where the text is drawn (an interface label at the top-left corner); may be null.
  eng::UiLabel* label = nullptr;

  /// The smoothed frame time in seconds: 0 until the first frame is measured, which then seeds
  /// the average (it is shown only from cheat mode on, so its first frame is its first measure).
  float DeltaTime() const { return deltaTime; }

  /// "16.7 ms (60 fps)": milliseconds with one decimal, the rate rounded to a whole number.
  /// Before the first frame is measured the rate is unknown: "-- ms (-- fps)".
  static std::string FormatText(float deltaTimeSeconds);
  /// Text size and line height in screen pixels for a screen `screenHeight` pixels high.
  static int FontSize(int screenHeight) { return (2 * screenHeight) / 100; }

  void Awake() override;
  void Update() override;

 private:
  float deltaTime = 0;
};

}  // namespace game
