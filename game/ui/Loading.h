// The boot scene's loading bar: fills over the tuning's timeLoading seconds, exactly full at the end.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class UiImage;
}

namespace game {

class Loading : public eng::Component {
 public:
  eng::UiImage* imgFill = nullptr;

  void Start() override;
  eng::Sequence Fill();
  /// The fill fraction last set (readable without an image, for tests).
  float fill = 0;

 private:
  void SetFill(float fraction);
};

}  // namespace game
