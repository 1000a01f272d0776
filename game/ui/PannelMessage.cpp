#include "game/ui/PannelMessage.h"

#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/core/StoredValue.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"

namespace game {

namespace {
constexpr float kLoadSeconds = 1.2f;  // as the win panel's claim
constexpr size_t kMaxShown = 240;     // characters of the message on screen (the log has all)
}  // namespace

void PannelMessage::Show(const std::string& message) {
  std::string shown = message.size() > kMaxShown ? message.substr(0, kMaxShown) + "..." : message;
  if (txtMessage) txtMessage->text = shown;
  if (GameManager* gm = GameManager::Of(GetEngine())) gm->lockAllSnake = true;
}

void PannelMessage::Btn_Next() {
  GameManager* gm = GameManager::Of(GetEngine());
  gameObject()->SetActive(false);
  if (!gm) return;
  gm->levelNow = SaturatingAdd(gm->levelNow, 1, 1, kMaxLevel);
  if (GameServices* s = GameServices::Find(GetEngine()); s && s->store)
    if (s->store->GetInt(KeySave::levelNow, 1) < gm->levelNow)
      s->store->SetInt(KeySave::levelNow, gm->levelNow);
  gm->LoadLevel(kLoadSeconds);
}

void PannelMessage::Btn_Replay() {
  gameObject()->SetActive(false);
  if (GameManager* gm = GameManager::Of(GetEngine())) gm->LoadLevel(kLoadSeconds);
}

void PannelMessage::OnDisable() {
  if (GameManager* gm = GameManager::Of(GetEngine())) gm->lockAllSnake = false;
}

}  // namespace game
