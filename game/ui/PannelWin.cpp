#include "game/ui/PannelWin.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void PannelWin::Awake() {
  uiManager = UIManager::Of(GetEngine());
}

void PannelWin::OnEnable() {
  if (txtCoinClaim) txtCoinClaim->text = std::to_string(TuningOf(GetEngine()).coinClaim);
  if (AudioManager* audio = AudioManager::Of(GetEngine())) audio->PlaySound_Effect(audio->sound_PhaoHoa);
  UIManager* ui = uiManager ? uiManager : UIManager::Of(GetEngine());
  if (!ui) return;
  if (ui->titleAutoPlay) ui->titleAutoPlay->SetActive(false);
  // Panels of the finished level go; the Auto-play, lose and cheat panels are left as they are.
  for (eng::GameObject* panel : {ui->pannelSetting, ui->pannelBuyBooster, ui->pannelUnlockSlot})
    if (panel) panel->SetActive(false);
}

void PannelWin::Btn_Claim() {
  ClaimCoinWin(1);
}

void PannelWin::Btn_ClaimX3() {
  ClaimCoinWin(3);
}

void PannelWin::ClaimCoinWin(int gt) {
  // The figure the panel showed is paid, and stored, before the next level loads.
  UIManager* ui = uiManager ? uiManager : UIManager::Of(GetEngine());
  if (ui && TuningOf(GetEngine()).coinClaim > 0 && gt > 0)
    ui->Change_Value_Coin(TuningOf(GetEngine()).coinClaim * gt, false, {});
  if (GameManager::Of(GetEngine())) GameManager::Of(GetEngine())->LoadLevel(1.2f);
  gameObject()->SetActive(false);
}

}  // namespace game
