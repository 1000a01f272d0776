// The makers' tools, laid out on the 1080 x 1920 reference canvas like the rest of the interface.
//
// Index: overlays (frame counter, debug read-out, the reveal on the level label) - the cheat
// panel (pass-code view, cheat controls) - the level export panel - registration.
#include "content/MakerPanels.h"

#include "content/UiBuild.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/Fps.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/ui/DebugLevel.h"
#include "game/ui/RippleButton.h"
#include "game/ui/UIExportLevel.h"
#include "game/ui/UIManager.h"

namespace content {

using namespace content::ui;
using eng::Vec2;

namespace {

const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kInk = eng::Color::Rgb(0x3a4466);

// ---- Overlays ---------------------------------------------------------------------------------

eng::GameObject* BuildFps(eng::Engine& e, eng::GameObject* canvas) {
  eng::GameObject* obj = Node(e, canvas, "Fps", kTopLeft, {}, {10, 10});
  auto* label = obj->AddComponent<eng::UiLabel>();
  label->text = game::Fps::FormatText(0);
  auto* fps = obj->AddComponent<game::Fps>();
  fps->label = label;  // Fps keeps the label at its size, colour and place every frame
  return obj;
}

eng::GameObject* BuildDebug(eng::Engine& e, eng::GameObject* canvas) {
  // Over the foot of the board, just above the booster bar (the top bar and the slots stay clear),
  // on a dark strip so it reads over any board.
  eng::UiImage* back = Image(e, canvas, "Debug", "ui/white", {{0, 1}, {0, 1}, {0, 1}}, {12, -250}, {780, 150},
                             eng::Color{0.03f, 0.05f, 0.12f, 0.55f});
  back->raycastTarget = false;
  eng::UiLabel* text = Label(e, back->gameObject(), "Text", "", 34, kStretch, {0, 0}, {-24, -12}, kWhite);
  text->align = eng::TextAlign::UpperLeft;
  text->outline = false;
  auto* debug = back->gameObject()->AddComponent<game::DebugLevel>();
  debug->label = text;
  return back->gameObject();
}

// ---- Cheat panel ------------------------------------------------------------------------------

eng::UiLabel* Ink(eng::Engine& e, eng::GameObject* parent, const std::string& name, const std::string& text,
                  float size, Anchor a, Vec2 pos, Vec2 box) {
  eng::UiLabel* l = Label(e, parent, name, text, size, a, pos, box, kInk);
  l->outline = false;
  return l;
}

game::RippleButton* Cross(eng::Engine& e, eng::GameObject* card, std::function<void()> onClick) {
  game::RippleButton* b = Button(e, card, "BtnClose", "ui/button_red", {{1, 0}, {1, 0}, {0.5f, 0.5f}},
                                 {-30, 30}, {120, 110}, std::move(onClick));
  b->btn_Close = true;
  Image(e, b->gameObject(), "Icon", "ui/icon_close", kCenter, {0, -4}, {64, 64})->raycastTarget = false;
  return b;
}

eng::UiInputField* Field(eng::Engine& e, eng::GameObject* parent, const std::string& name,
                         const std::string& hint, Vec2 pos, Vec2 size) {
  eng::UiInputField* f = InputField(e, parent, name, "ui/title_bg", hint, 52, kTop, pos, size);
  f->characterLimit = 12;
  return f;
}

eng::GameObject* BuildCheatPanel(eng::Engine& e) {
  game::UIManager* ui = game::UIManager::Of(e);
  eng::GameObject* root = Node(e, nullptr, "PannelCheat", kStretch, {}, {});
  Shade(e, root);  // child 0
  auto hide = [ref = eng::ObjectRef(root)] {
    if (eng::GameObject* r = ref.Get()) r->SetActive(false);
  };

  // Child 1: the pass-code view.
  eng::GameObject* pass = Image(e, root, "PassCode", "ui/panel", kCenter, {0, -80}, {820, 560})->gameObject();
  Ink(e, pass, "Title", "MAKERS", 64, kTop, {0, 50}, {600, 90});
  Ink(e, pass, "Hint", "Pass code", 44, kTop, {0, 140}, {600, 60});
  eng::UiInputField* code = Field(e, pass, "TxtPass", "type the code", {0, 210}, {640, 120});
  code->characterLimit = 24;
  code->masked = true;  // a pass code is not shown to whoever looks over the maker's shoulder
  TextButton(e, pass, "BtnOk", "ui/button_green", "OK", 60, kBottom, {0, -50}, {320, 140},
             [ui] { ui->CheckPassCheat(); });
  Cross(e, pass, hide);

  // Child 2: the cheat controls.
  eng::GameObject* controls =
      Image(e, root, "Controls", "ui/panel", kCenter, {0, 0}, {900, 960})->gameObject();
  Ink(e, controls, "Title", "MAKERS", 64, kTop, {0, 50}, {600, 90});
  Ink(e, controls, "CoinHint", "Coins (a minus takes away)", 40, kTop, {0, 150}, {760, 60});
  eng::UiInputField* coins = Field(e, controls, "TxtCoin", "e.g. 50", {-150, 220}, {440, 120});
  TextButton(e, controls, "BtnCoin", "ui/button_orange", "GIVE", 52, kTop, {250, 220}, {240, 120},
             [ui] { ui->HackCoin(); });
  Ink(e, controls, "LevelHint", "Jump to level", 40, kTop, {0, 380}, {760, 60});
  eng::UiInputField* level = Field(e, controls, "TxtLevelCheat", "e.g. 7", {-150, 450}, {440, 120});
  TextButton(e, controls, "BtnLevel", "ui/button_green", "GO", 52, kTop, {250, 450}, {240, 120},
             [ui] { ui->LoadLevelCheat(); });
  TextButton(e, controls, "BtnHud", "ui/button_blue", "HUD ON/OFF", 48, kTop, {-200, 640}, {380, 130},
             [ui] { ui->OnOffUI(); });
  TextButton(e, controls, "BtnExport", "ui/button_blue", "EXPORT", 48, kTop, {200, 640}, {380, 130},
             [ui] { ui->ShowExportLevel(); });
  Ink(e, controls, "Note", "Jumps are not saved until the level is won.", 34, kBottom, {0, -60}, {800, 60});
  Cross(e, controls, hide);

  if (ui) {
    ui->txtPass = code;
    ui->txtCoin = coins;
    ui->txtLevelCheat = level;
    // Return in a field is its button.
    code->onSubmit = [ui](const std::string&) { ui->CheckPassCheat(); };
    coins->onSubmit = [ui](const std::string&) { ui->HackCoin(); };
    level->onSubmit = [ui](const std::string&) { ui->LoadLevelCheat(); };
  }
  return root;
}

// ---- Level export panel -----------------------------------------------------------------------

eng::GameObject* BuildExportPanel(eng::Engine& e) {
  eng::GameObject* root = Node(e, nullptr, "UIExportLevel", kStretch, {}, {});
  Shade(e, root);
  auto* tool = root->AddComponent<game::UIExportLevel>();
  tool->gameManager = game::GameManager::Of(e);
  eng::GameObject* card = Image(e, root, "Card", "ui/panel", kCenter, {0, 0}, {820, 640})->gameObject();
  Ink(e, card, "Title", "EXPORT LEVEL", 60, kTop, {0, 50}, {640, 90});
  Ink(e, card, "Hint", "Level number", 44, kTop, {0, 140}, {600, 60});
  tool->txtInput = Field(e, card, "TxtInput", "e.g. 12", {0, 210}, {560, 120});
  tool->txtInput->onSubmit = [tool](const std::string&) { tool->LoadLevel(); };
  // One button: levels are written by the level tool, so the panel offers no save that could
  // only do nothing.
  TextButton(e, card, "BtnLoad", "ui/button_green", "LOAD", 56, kBottom, {0, -60}, {340, 140},
             [tool] { tool->LoadLevel(); });
  Cross(e, card, [ref = eng::ObjectRef(root)] {
    if (eng::GameObject* r = ref.Get()) r->SetActive(false);
  });
  return root;
}

}  // namespace

void BuildMakerOverlays(eng::Engine& e, game::GameManager* gm, game::UIManager* ui) {
  eng::GameObject* canvas = CanvasRoot(e, "MakersOverlay", 90);
  e.DontDestroyOnLoad(canvas);
  if (gm) {
    gm->objFps = BuildFps(e, canvas);
    gm->objDebug = BuildDebug(e, canvas);
    gm->objFps->SetActive(false);
    gm->objDebug->SetActive(false);
  }
  // The reveal: taps on the level label count towards the cheat panel (a plain button, with no
  // press feedback or click sound to give it away).
  if (ui && ui->txtLevel) {
    eng::GameObject* bar = ui->txtLevel->gameObject()->Parent();
    if (auto* img = bar ? bar->GetComponent<eng::UiImage>() : nullptr) img->raycastTarget = true;
    if (bar) bar->AddComponent<eng::UiButton>()->onClick = [ui] { ui->Check_Show_Cheat(); };
  }
}

void RegisterMakerPanels(eng::Engine& e) {
  e.RegisterTemplate(game::KeySave::path_PannelCheat, [](eng::Engine& en) { return BuildCheatPanel(en); });
  e.RegisterTemplate(game::KeySave::path_UIExportLevel, [](eng::Engine& en) { return BuildExportPanel(en); });
}

}  // namespace content
