#include "content/Hud.h"

#include "content/UiBuild.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/ui/Loading.h"
#include "game/ui/UIManager.h"

namespace content {

using namespace content::ui;
using eng::Vec2;

namespace {
const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kGold = eng::Color::Rgb(0xffd54a);
}  // namespace

game::UIManager* BuildHud(eng::Engine& e, const BootConfig& config, game::GameManager* gm,
                          game::LevelManager* lm) {
  eng::GameObject* canvas = CanvasRoot(e, "UIManager", 0);
  e.DontDestroyOnLoad(canvas);
  auto* ui = canvas->AddComponent<game::UIManager>();
  ui->gameManager = gm;
  ui->levelManager = lm;
  ui->timeBaseChangeTextCoin = config.timeBaseChangeTextCoin;
  ui->canvasGroup = canvas->AddComponent<eng::CanvasGroup>();

  // Top bar: settings, level, coins.
  eng::GameObject* topBar = Node(e, canvas, "TopBar", {{0, 0}, {1, 0}, {0.5f, 0}}, {0, 0}, {0, 150});
  Button(e, topBar, "BtnSetting", "ui/icon_settings", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}}, {36, 0}, {110, 110},
         [ui] { ui->ShowSetting(); });
  eng::UiImage* levelBar = Image(e, topBar, "LevelBar", "ui/level_bar", kCenter, {0, 0}, {330, 100});
  ui->txtLevel = Label(e, levelBar->gameObject(), "TxtLevel", "LEVEL 1", 58, kStretch, {}, {}, kWhite);
  eng::UiImage* coinBar =
      Image(e, topBar, "CoinBar", "ui/coin_bar", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}}, {-30, 0}, {290, 92});
  Image(e, coinBar->gameObject(), "Coin", "ui/coin", {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}}, {10, 0},
        {100, 100});
  ui->txt_Value_Coin =
      Label(e, coinBar->gameObject(), "TxtCoin", "0", 52, kStretch, {30, 0}, {-60, 0}, kGold);
  ui->coinTarget = coinBar->gameObject();
  ui->btnCheat =
      Button(e, topBar, "BtnCheat", "ui/circle_button", {{0, 1}, {0, 1}, {0, 0}}, {40, 10}, {80, 80}, [ui] {
        ui->ShowCheat();
      })->gameObject();
  ui->btnCheat->SetActive(false);

  // Title messages over the board.
  const char* titles[] = {"Only one slot left!", "No free slot!"};
  for (int i = 0; i < 2; ++i) {
    eng::UiImage* bg = Image(e, canvas, std::string("Title") + std::to_string(i), "ui/title_bg", kCenter,
                             {0, -560}, {760, 120});
    bg->raycastTarget = false;
    Label(e, bg->gameObject(), "Text", titles[i], 56, kStretch, {}, {}, kWhite);
    bg->gameObject()->SetActive(false);
    ui->objTitle.push_back(bg->gameObject());
  }

  // Booster bar at the bottom.
  ui->sprBtnBooster = {nullptr, nullptr};
  eng::GameObject* bar = Node(e, canvas, "Boosters", {{0, 1}, {1, 1}, {0.5f, 1}}, {0, -24}, {0, 190});
  ui->parentBooster = bar;
  const char* faces[] = {"ui/booster_sort", "ui/booster_shuffle", "ui/booster_vip"};
  for (int i = 0; i < 3; ++i) {
    float x = -330.0f + 220.0f * i;
    auto* btn = Button(e, bar, "Booster" + std::to_string(i), faces[i], kCenter, {x, 0}, {180, 180},
                       [ui, i] { ui->UseBooster(i); });
    eng::GameObject* b = btn->gameObject();
    ui->btnBooster.push_back(b);
    eng::UiImage* num = Image(e, b, "Number", "ui/badge_count", kTopRight, {-4, 4}, {64, 64});
    ui->objNumber.push_back(num->gameObject());
    ui->txt_ValueBooster.push_back(Label(e, num->gameObject(), "Value", "0", 38, kStretch, {}, {}, kWhite));
    ui->objAdd.push_back(Image(e, b, "Add", "ui/badge_add", kTopRight, {-4, 4}, {64, 64})->gameObject());
  }
  // Auto-play button, with its three faces.
  auto* autoBtn =
      Button(e, bar, "BtnAutoPlay", "", kCenter, {330, 0}, {180, 180}, [ui] { ui->ShowAutoPlay(); });
  autoBtn->gameObject()->GetComponent<eng::UiImage>()->color.a = 0;
  ui->btn_AutoPlay = autoBtn->gameObject();
  Image(e, ui->btn_AutoPlay, "Offer", "ui/booster_auto", kStretch, {}, {});
  Image(e, ui->btn_AutoPlay, "Spent", "ui/booster_disabled", kStretch, {}, {});
  Image(e, ui->btn_AutoPlay, "Running", "ui/booster_auto", kStretch, {}, {}, kGold);
  eng::UiImage* autoTitle = Image(e, canvas, "TitleAutoPlay", "ui/title_bg", kCenter, {0, -700}, {700, 110});
  autoTitle->raycastTarget = false;
  Label(e, autoTitle->gameObject(), "Text", "Auto-play is on", 52, kStretch, {}, {}, kWhite);
  autoTitle->gameObject()->SetActive(false);
  ui->titleAutoPlay = autoTitle->gameObject();
  // On level 1 the bar and the Auto-play button start hidden; later levels show them.
  ui->parentBooster->SetActive(false);

  // Panels live under their own full-screen parent, above the HUD.
  ui->parentPannel = Node(e, canvas, "Panels", kStretch, {}, {});

  // World anchors at the screen's edges, placed for the camera by RefreshScreenAnchors().
  for (auto [field, name] :
       {std::pair{&ui->posLeft, "PosLeft"}, {&ui->posRight, "PosRight"}, {&ui->posBottom, "PosBottom"}}) {
    eng::GameObject* o = e.CreateObject(name);
    e.DontDestroyOnLoad(o);
    *field = o;
  }
  return ui;
}

void BuildLoadingScreen(eng::Engine& e, const BootConfig& config) {
  eng::GameObject* canvas = CanvasRoot(e, "Loading", 50);
  Image(e, canvas, "Background", "ui/loading_bg", kStretch, {}, {});
  Image(e, canvas, "Logo", "ui/logo", kCenter, {0, -300}, {800, 300});
  eng::UiImage* barBg = Image(e, canvas, "BarBg", "ui/bar_bg", kCenter, {0, 520}, {800, 60});
  eng::UiImage* fill = Image(e, barBg->gameObject(), "Fill", "ui/bar_fill", kStretch, {}, {});
  fill->fillAmount = 0;
  Label(e, canvas, "Text", "Loading...", 50, kCenter, {0, 610}, {600, 80}, kWhite);
  auto* loading = canvas->AddComponent<game::Loading>();
  loading->timeLoading = config.timeLoading;
  loading->imgFill = fill;
}

void RegisterPanelTemplates(eng::Engine& e, const BootConfig& config) {
  (void)e;
  (void)config;
  // The panels' templates are registered with the interface work; until then the panel manager
  // finds no template and shows nothing.
}

}  // namespace content
