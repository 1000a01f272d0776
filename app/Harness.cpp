/*
 * Maps HarnessOptions onto the run's options, starts one runtime with them and drives it by steps
 * and taps. Taps pass down a chain, from snake id to world position to pixel to the engine's
 * script, and need a later step to take effect. Managers and snakes are looked up again on each
 * call instead of being kept here.
 */
#include "app/Harness.h"

#include "content/Scenes.h"

#include "engine/render/CameraComponent.h"
#include "engine/store/Store.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/ui/UIManager.h"

namespace app {

std::filesystem::path FixturePath(const std::string& name) {
  return std::filesystem::path(SNAKEBELT_DATA_DIR) / ".." / "tests" / "fixtures" / name;
}

Harness::Harness(HarnessOptions o) {
  Options opts;
  opts.headless = true;
  opts.memoryStore = true;
  opts.analytics = false;
  opts.seed = o.seed;
  opts.level = o.level;
  opts.levelFile = o.levelFile;
  opts.dataDir = o.dataDir;
  opts.width = o.width;
  opts.height = o.height;
  opts.resizes = o.resizes;
  if (o.bot) opts.bot = o.randomBot ? "random" : "solution";
  // Assigned last, so autoPlayBot wins over bot. randomBot without bot selects no bot at all.
  if (o.autoPlayBot) opts.bot = "autoplay";
  opts.boosters = o.boosters;
  if (o.pictures) opts.screenshot = "/dev/null";  // asks for pictures; nothing is written unless asked
  ok_ = runtime_.Init(opts, &error_, o.stored);
}

Harness::~Harness() = default;

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) runtime_.Step();
}

bool Harness::StepUntil(const std::function<bool()>& done, int maxFrames) {
  return runtime_.StepUntil(done, maxFrames);
}

// The managers and the level content are tested for null on each poll, so this can be called
// straight after construction.
bool Harness::WaitUntilPlayable(int maxFrames) {
  return StepUntil(
      [&] {
        auto* gm = game::GameManager::Of(runtime_.Engine());
        auto* lm = game::LevelManager::Of(runtime_.Engine());
        return gm && lm && gm->dataLevel && lm->doneMoveFood && !gm->lockAllSnake;
      },
      maxFrames);
}

void Harness::TapScreen(eng::Vec2 pixel) {
  runtime_.Engine().Script().TapAt(pixel, runtime_.Engine().RunTime());
}

void Harness::TapWorld(eng::Vec3 world) {
  if (eng::Camera* cam = eng::Camera::Main(runtime_.Engine())) TapScreen(cam->WorldToScreen(world));
}

// An id that no current snake has queues no tap and reports nothing; check Snake(id) first when
// that matters.
void Harness::TapSnake(int id) {
  if (game::SnakeManager* s = Snake(id)) TapWorld(s->gameObject()->Position());
}

game::SnakeManager* Harness::Snake(int id) const {
  for (game::SnakeManager* s : const_cast<Harness*>(this)->runtime_.Engine().All<game::SnakeManager>())
    if (s->id == id) return s;
  return nullptr;
}

// The manager must exist, for instance after WaitUntilPlayable() has returned true; the same holds
// for Board(), while Level() may return null.
game::GameManager& Harness::Game() const {
  return *game::GameManager::Of(runtime_.Engine());
}
game::LevelManager& Harness::Board() const {
  return *game::LevelManager::Of(runtime_.Engine());
}
game::DataLevel* Harness::Level() const {
  return game::GameManager::Of(runtime_.Engine()) ? game::GameManager::Of(runtime_.Engine())->dataLevel
                                                  : nullptr;
}
game::UIManager* Harness::Ui() const {
  return game::UIManager::Of(runtime_.Engine());
}

game::Tuning& Harness::Tuning() {
  return runtime_.Scenes().Config();
}

}  // namespace app
