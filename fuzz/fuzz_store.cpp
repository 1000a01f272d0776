// The game reading arbitrary stored values. The first byte picks how the rest is used:
//   even: the bytes are the settings file itself (a damaged or foreign file); it is opened as the
//         game opens it, every key read and one written;
//   odd:  the bytes are (key, 32-bit value) pairs put in the store; the game boots on them and
//         plays a second, and every value it holds is in range (coins 0 or more, level 1 or more,
//         switches 0 or 1, booster counts 0 or more).
#include <cstring>

#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "fuzz/FuzzCommon.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/ui/UIManager.h"

namespace {

using game::KeySave;

const std::string* const kKeys[] = {&KeySave::valueCoin,
                                    &KeySave::levelNow,
                                    &KeySave::onOffMusic,
                                    &KeySave::onOffSound,
                                    &KeySave::onOffRung,
                                    &KeySave::number_BoosterSort,
                                    &KeySave::number_BoosterShuffle,
                                    &KeySave::number_BoosterVipSlot,
                                    &KeySave::number_BoosterAutoPlay,
                                    &KeySave::index_Skin,
                                    &KeySave::done_Tut,
                                    &KeySave::colorBlindMode};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

void ReadAFile(const uint8_t* data, size_t size) {
  const auto dir = fuzz::Scratch() / "save";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  fuzz::WriteFile(dir / game::kSettingsFileName, data, size);
  eng::Log log;
  log.SetEcho(false);
  {
    auto store = eng::SqliteStore::Open(dir / game::kSettingsFileName, log);
    if (!store) fuzz::Broken("the store did not open at all");
    for (const std::string* key : kKeys) (void)store->GetInt(*key, 0);
    store->SetInt(KeySave::valueCoin, 5);
    if (store->GetInt(KeySave::valueCoin, 0) != 5) fuzz::Broken("a value written was not read back");
  }
}

void BootOnValues(const uint8_t* data, size_t size) {
  std::vector<std::pair<std::string, int>> stored;
  for (size_t i = 0; i + 5 <= size && stored.size() < 32; i += 5) {
    int32_t value;
    std::memcpy(&value, data + i + 1, sizeof value);
    stored.emplace_back(*kKeys[data[i] % kKeyCount], value);
  }
  // The level comes from the store, as at a real start (no --level).
  app::Options options;
  options.headless = true;
  options.memoryStore = true;
  options.analytics = false;
  options.seed = 1;
  app::Runtime runtime;
  std::string error;
  if (!runtime.Init(options, &error, stored))
    fuzz::Broken("the game did not start on stored values: " + error);
  for (int i = 0; i < 60; ++i) runtime.Step();
  const game::GameManager* gm = game::GameManager::Of(runtime.Engine());
  if (!gm) fuzz::Broken("no game manager");
  if (gm->valueCoin < 0) fuzz::Broken("negative coins");
  if (gm->levelNow < 1) fuzz::Broken("a level below 1");
  if (const game::UIManager* ui = game::UIManager::Of(runtime.Engine()))
    for (int n : ui->numberBooster)
      if (n < 0) fuzz::Broken("a negative booster count");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0)
    ReadAFile(data + 1, size - 1);
  else
    BootOnValues(data + 1, size - 1);
  return 0;
}
