// The buying panels, laid out on the 1080 x 1920 reference canvas: the booster shop (one face per
// booster), the Auto-play panel (buy view and pause view) and the slot-unlock panel. Every free
// ("ads") variant is a blue FREE button beside the coin button: the game has no advert service,
// so it grants at once, once per level; then the panels hide it and centre the coin button.
#include "content/BoosterPanels.h"

#include "content/PanelParts.h"
#include "content/UiBuild.h"
#include "game/gameplay/KeySave.h"
#include "game/ui/PannelAutoPlay.h"
#include "game/ui/PannelBuyBooster.h"
#include "game/ui/PannelUnlockSlot.h"
#include "game/ui/RippleButton.h"

namespace content {

using namespace content::ui;
using eng::Vec2;

namespace {

// The card's header plate with a title on it.
void Header(eng::Engine& e, eng::GameObject* card, const std::string& title) {
  // The plate ignores raycasts because it is only decoration, and the title is its child so that
  // the two move together.
  eng::UiImage* header = Image(e, card, "Header", "ui/panel_header", kTop, {0, -50}, {620, 140});
  header->raycastTarget = false;
  Label(e, header->gameObject(), "Title", title, 66, kStretch, {0, -6}, {-60, -30}, kWhite);
}

// A picture that takes no taps.
eng::UiImage* Picture(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                      const std::string& sprite, Vec2 pos, Vec2 size) {
  // The size is a box to fit into, since the picture keeps its proportions. The image is returned
  // so that a caller can undo this, as the pause bars do.
  eng::UiImage* img = Image(e, parent, name, sprite, kCenter, pos, size);
  img->raycastTarget = false;
  img->preserveAspect = true;
  return img;
}

// Builds one card whose four faces share the same header, close button and buy buttons. The button
// callbacks hold the bare panel pointer, which works because panel and buttons belong to the same
// root object.
eng::GameObject* BuildShop(eng::Engine& e) {
  eng::GameObject* root = PanelRoot(e, "PannelBuyBooster");
  auto* panel = root->AddComponent<game::PannelBuyBooster>();
  eng::GameObject* card = Card(e, root, {0, 40}, {860, 960});
  Header(e, card, "SHOP");
  CloseButton(e, card, [panel] { panel->Close(); });

  // The order matters: it becomes the order of typeBoosterBuy, and it matches the order in which
  // LoadBootConfig fills the coinBuyBooster prices. The line breaks in the texts are set by hand
  // to give two lines in the label's box.
  const struct {
    const char* name;
    const char* face;
    const char* title;
    const char* text;
  } offers[] = {
      {"Sort", "ui/booster_sort", "Sort",
       "Lines up the next foods on the belt\nfor the snakes that will eat them."},
      {"Shuffle", "ui/booster_shuffle", "Shuffle",
       "Deals the colours of the snakes\nstill on the board out again."},
      {"VipSlot", "ui/booster_vip", "VIP slot",
       "Opens the VIP slot: the next snake\nyou tap flies straight in."},
      {"AutoPlay", "ui/booster_auto", "Auto-play",
       "Sit back: the snakes leave the board\nin a winning order."},
  };
  for (const auto& o : offers) {
    eng::GameObject* face = Node(e, card, o.name, kStretch, {}, {});
    InkLabel(e, face, "Name", o.title, 70, kTop, {0, 170}, {700, 90});
    Picture(e, face, "Picture", o.face, {0, -70}, {300, 300});
    Label(e, face, "Count", "x1", 60, kCenter, {150, 40}, {140, 80}, kWhite);
    InkLabel(e, face, "Text", o.text, 44, kCenter, {0, 170}, {760, 130});
    // The faces stretch over the same card and would be drawn on top of each other, so they all
    // start hidden.
    face->SetActive(false);
    panel->typeBoosterBuy.push_back(face);
  }
  panel->txtValueCoinBuy =
      CoinButton(e, card, "BtnBuyCoin", {-190, 350}, [panel] { panel->BuyBooster(false); });
  // Both buttons call BuyBooster, and the flag alone tells a free grant from a coin purchase. The
  // object is kept so that the panel can hide it later.
  panel->btnBuyFree = TextButton(e, card, "BtnBuyFree", "ui/button_blue", "FREE", 64, kCenter, {190, 350},
                                 {340, 150}, [panel] { panel->BuyBooster(true); })
                          ->gameObject();
  // CoinButton's result went into the price text field, so the button itself is found by the name
  // given above. Renaming it in one place only would break this link.
  panel->btnBuyCoin = card->Find("BtnBuyCoin");
  return root;
}

// Puts two views, buy and pause, on one card with a common header and close button. The panel
// receives both as objBuy and objPause to switch between them.
eng::GameObject* BuildAutoPlay(eng::Engine& e) {
  eng::GameObject* root = PanelRoot(e, "PannelAutoPlay");
  auto* panel = root->AddComponent<game::PannelAutoPlay>();
  eng::GameObject* card = Card(e, root, {0, 40}, {860, 900});
  Header(e, card, "AUTO-PLAY");
  CloseButton(e, card, [panel] { panel->Close(); });

  eng::GameObject* buy = Node(e, card, "Buy", kStretch, {}, {});
  Picture(e, buy, "Picture", "ui/booster_auto", {0, -80}, {300, 300});
  InkLabel(e, buy, "Text", "Let the game free the snakes\nfor you, one every two seconds.", 46, kCenter,
           {0, 140}, {760, 130});
  panel->txtCoinBuy = CoinButton(e, buy, "BtnBuyCoin", {-190, 320}, [panel] { panel->Buy(); });
  panel->btnBuyFree = TextButton(e, buy, "BtnBuyFree", "ui/button_blue", "FREE", 64, kCenter, {190, 320},
                                 {340, 150}, [panel] { panel->BuyFree(); })
                          ->gameObject();
  // Searched from the buy view because that is the parent this coin button was given.
  panel->btnBuyCoin = buy->Find("BtnBuyCoin");
  panel->objBuy = buy;

  eng::GameObject* pause = Node(e, card, "Pause", kStretch, {}, {});
  // Kept in a variable because the two bars are its children. They turn preserveAspect off again
  // to be stretched to 50 by 127; centred at -37 and 37, they leave a gap of 24 between them.
  eng::UiImage* running = Picture(e, pause, "Picture", "ui/booster_face", {0, -80}, {300, 300});
  // The pause sign of the HUD's running face, at this size.
  for (float x : {-37.0f, 37.0f})
    Picture(e, running->gameObject(), "Bar", "ui/button_green", {x, -6}, {50, 127})->preserveAspect = false;
  InkLabel(e, pause, "Text", "Auto-play is running.\nStop it for the rest of this level?", 46, kCenter,
           {0, 140}, {760, 130});
  TextButton(e, pause, "BtnPause", "ui/button_orange", "STOP", 64, kCenter, {0, 320}, {400, 150},
             [panel] { panel->Pause(); });
  // Both views cover the same area, so only the buy view is active in a newly built panel.
  pause->SetActive(false);
  panel->objPause = pause;
  return root;
}

// The close button and NO both call Continue, so declining takes a single path; only the coin
// button calls UnlockSlot. A change to what refusing does therefore belongs in Continue.
eng::GameObject* BuildUnlockSlot(eng::Engine& e) {
  eng::GameObject* root = PanelRoot(e, "PannelUnlockSlot");
  auto* panel = root->AddComponent<game::PannelUnlockSlot>();
  eng::GameObject* card = Card(e, root, {0, 40}, {860, 860});
  Header(e, card, "NEW SLOT");
  CloseButton(e, card, [panel] { panel->Continue(); });
  Picture(e, card, "Slot", "slot/normal", {0, -90}, {170, 300});  // a bay, in its own proportions
  Picture(e, card, "Plus", "ui/badge_add", {0, -90}, {84, 84});
  InkLabel(e, card, "Text", "Open one more slot\nfor the rest of this level?", 46, kCenter, {0, 130},
           {760, 130});
  panel->txtCoin = CoinButton(e, card, "BtnUnlock", {-190, 300}, [panel] { panel->UnlockSlot(); });
  TextButton(e, card, "BtnNoThanks", "ui/button_grey", "NO", 64, kCenter, {190, 300}, {340, 150},
             [panel] { panel->Continue(); });
  return root;
}

}  // namespace

// Stores only the builders; no panel is made here. The lambdas capture nothing and use the engine
// they are handed, so they do not depend on the lifetime of e.
void RegisterBoosterPanelTemplates(eng::Engine& e) {
  e.RegisterTemplate(game::KeySave::path_PannelBuyBooster, [](eng::Engine& en) { return BuildShop(en); });
  e.RegisterTemplate(game::KeySave::path_PannelAutoPlay, [](eng::Engine& en) { return BuildAutoPlay(en); });
  e.RegisterTemplate(game::KeySave::path_PannelUnlockSlot,
                     [](eng::Engine& en) { return BuildUnlockSlot(en); });
}

}  // namespace content
