/*
 * Builds the panel for a level that cannot be played, on the shared panel pieces, and hands its
 * builder to the engine under the panel's resource path.
 */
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
  // The ribbon is 230 high and starts 120 above the card's top edge, so it ends 110 below that
  // edge and clears the title at 150 by 40.
  Ribbon(e, card, "ui/ribbon_lose", "LEVEL BROKEN", -120);
  InkLabel(e, card, "Title", "This level cannot be played.", 52, kTop, {0, 150}, {720, 90});
  panel->txtMessage = InkLabel(e, card, "Message", "", 34, kTop, {0, 250}, {740, 230});
  // Bottom-anchored, so a negative y lifts: this button spans 250 to 400 above the card's foot, 20
  // clear of both the message and the replay button.
  TextButton(e, card, "BtnNext", "ui/button_green", "NEXT LEVEL", 56, kBottom, {0, -250}, {520, 150},
             [panel] { panel->Btn_Next(); });
  IconTextButton(e, card, "BtnReplay", "ui/button_blue", "ui/icon_replay", "TRY AGAIN", 56, kBottom, {0, -80},
                 {520, 150}, [panel] { panel->Btn_Replay(); });
  return root;
}

}  // namespace

void RegisterMessagePanel(eng::Engine& e) {
  e.RegisterTemplate(kPathPannelMessage, [](eng::Engine& en) { return BuildMessagePanel(en); });
}

}  // namespace content
