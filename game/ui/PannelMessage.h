// The message panel: shown when a level cannot be played (its file went bad while the game ran).
// It says what is wrong and offers the way on: the next level, or the same level again (a maker
// may have mended the file meanwhile). Taps on the board wait while it is open.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {
class UiLabel;
}

namespace game {

class PannelMessage : public eng::Component {
 public:
  // --- Set in the template -----------------------------------------------------------------------
  eng::UiLabel* txtMessage = nullptr;

  /// Shows the panel with `message` (cut to a few lines for the screen, broken between words).
  void Show(const std::string& message);
  /// `text` broken into lines of at most `lineChars` characters between words (its own line
  /// breaks kept, a longer word cut).
  static std::string WrapWords(const std::string& text, size_t lineChars);
  /// Skips the level: the level number goes one on (stored), and that level loads.
  void Btn_Next();
  /// Loads the same level again.
  void Btn_Replay();

  void OnDisable() override;
};

}  // namespace game
