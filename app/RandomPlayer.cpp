/*
 * Counts calls down to the next tap, then aims at a random screen point or an unsent snake and
 * queues the tap at the current game time.
 */
#include "app/RandomPlayer.h"

#include <vector>

#include "engine/render/CameraComponent.h"
#include "game/gameplay/SnakeManager.h"

namespace app {

void RandomPlayer::BeforeFrame() {
  // A wait of 2 skips one call and taps on the next.
  if (--wait_ > 0) return;
  wait_ = rng_.Range(2, 25);
  const float w = static_cast<float>(engine_.ScreenWidth());
  const float h = static_cast<float>(engine_.ScreenHeight());
  eng::Vec2 px{rng_.Range(0.0f, w), rng_.Range(0.0f, h)};
  eng::Camera* cam = eng::Camera::Main(engine_);
  if (cam && rng_.Value() < 0.5f) {
    std::vector<game::SnakeManager*> snakes;
    for (game::SnakeManager* s : engine_.All<game::SnakeManager>())
      if (!s->stage.Sent()) snakes.push_back(s);
    // With every snake sent, the random point stands.
    if (!snakes.empty()) {
      // The index relies on Range leaving out its upper end.
      game::SnakeManager* s = snakes[static_cast<size_t>(rng_.Range(0, static_cast<int>(snakes.size())))];
      px = cam->WorldToScreen(s->gameObject()->Position());
    }
  }
  engine_.Script().TapAt(px, engine_.Time());
  ++taps_;
}

}  // namespace app
