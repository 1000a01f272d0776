#include "content/MessagePanel.h"

#include "content/PanelParts.h"
#include "content/UiBuild.h"
#include "engine/ui/Ui.h"
#include "game/ui/PannelMessage.h"
#include "game/ui/RippleButton.h"

namespace content {

using namespace content::ui;

namespace {

eng::GameObject* BuildMessagePanel(eng::Engine& e) {
  eng::GameObject* root = PanelRoot(e, "PannelMessage");
  auto* panel = root->AddComponent<game::PannelMessage>();
  eng::GameObject* card = Card(e, root, {0, 40}, {860, 900});
  Ribbon(e, card, "ui/ribbon_lose", "LEVEL BROKEN", -120);
  InkLabel(e, card, "Title", "This level cannot be played.", 52, kTop, {0, 150}, {720, 90});
  panel->txtMessage = InkLabel(e, card, "Message", "", 34, kTop, {0, 250}, {740, 330});
  game::RippleButton* next = Button(e, card, "BtnNext", "ui/button_green", kBottom, {0, -250}, {520, 150},
                                    [panel] { panel->Btn_Next(); });
  Label(e, next->gameObject(), "Text", "NEXT LEVEL", 56, kStretch, {0, -6}, {-80, -30});
  game::RippleButton* replay = Button(e, card, "BtnReplay", "ui/button_blue", kBottom, {0, -80}, {520, 150},
                                      [panel] { panel->Btn_Replay(); });
  Image(e, replay->gameObject(), "Icon", "ui/icon_replay", kLeft, {44, -6}, {72, 72})->raycastTarget = false;
  Label(e, replay->gameObject(), "Text", "TRY AGAIN", 56, kStretch, {50, -6}, {-170, -30});
  return root;
}

}  // namespace

void RegisterMessagePanel(eng::Engine& e) {
  e.RegisterTemplate(kPathPannelMessage, [](eng::Engine& en) { return BuildMessagePanel(en); });
}

}  // namespace content
