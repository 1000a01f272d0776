// The interface content of the boot scene, laid out on the 1080 x 1920 reference canvas.
//
// Index: pictures made from the art (booster faces and icons) - small animator states for the
// interface - the HUD (top bar, titles, booster bar, Auto-play button, anchors) - the loading
// screen - the panel templates (win, lose, settings, home; the booster panels are in
// BoosterPanels.cpp) and the fly-to-counter effect.
//
// Portrait screens from 9:16 to 9:21 only add canvas above and below the reference canvas: the top
// bar hangs from the top of the visible canvas, the booster bar stands on its bottom, the titles
// and panels sit on its centre, where the board is.
#include "content/Hud.h"

#include <algorithm>
#include <cmath>

#include "content/BoosterPanels.h"
#include "content/CoinShortage.h"
#include "content/PanelParts.h"
#include "content/UiBuild.h"
#include "content/scene/BuildParts.h"
#include "engine/core/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/ui/Effect_UI_Manager.h"
#include "game/ui/KeyboardCursor.h"
#include "game/ui/Loading.h"
#include "game/ui/PannelHome.h"
#include "game/ui/PannelLose.h"
#include "game/ui/PannelPause.h"
#include "game/ui/PannelSetting.h"
#include "game/ui/PannelWin.h"
#include "game/ui/RippleButton.h"
#include "game/ui/UIManager.h"

namespace content {

using namespace content::ui;
using eng::Vec2;

namespace {

const eng::Color kGold = eng::Color::Rgb(0xffd54a);

// ---- Pictures made from the art ---------------------------------------------------------------
//
// The booster art comes as whole faces (a blue rim round a light disc with the booster's picture on
// it) plus one grey face without a picture. The bar wants the face and the picture apart, so that
// the usable and greyed faces can be swapped under the picture: the picture is keyed out of the
// disc, and a clean blue face is the sort face with its disc painted over.

// The disc of a booster face (180 x 180 art): centre, radius, and its top-to-bottom gradient.
constexpr float kDiscX = 90, kDiscY = 86, kDiscR = 66;
constexpr float kDiscTop = 20, kDiscBottom = 152;
const uint8_t kDiscTopRgb[3] = {0xff, 0xff, 0xff}, kDiscBottomRgb[3] = {0xd6, 0xe4, 0xfa};

void DiscBackground(float y, uint8_t out[3]) {
  float k = std::clamp((y - kDiscTop) / (kDiscBottom - kDiscTop), 0.0f, 1.0f);
  for (int c = 0; c < 3; ++c)
    out[c] = static_cast<uint8_t>(std::lround(kDiscTopRgb[c] + (kDiscBottomRgb[c] - kDiscTopRgb[c]) * k));
}

eng::SpriteLibrary* Library(eng::Engine& e) {
  auto* s = game::GameServices::Find(e);
  return s ? s->sprites : nullptr;
}

const eng::Sprite* SpriteNamed(eng::Engine& e, const std::string& name) {
  auto* s = game::GameServices::Find(e);
  return s ? s->Sprite(name) : nullptr;
}

// A picture made from another once per run (kept in the library under `name`). Null when the source
// is missing or already handed to the renderer (its pixels are gone then).
template <class Make>
const eng::Sprite* Derived(eng::Engine& e, const std::string& name, const std::string& from, Make make) {
  eng::SpriteLibrary* lib = Library(e);
  if (!lib) return nullptr;
  if (const eng::Sprite* done = lib->Find(name)) return done;
  eng::Sprite* src = lib->Find(from);
  if (!src || !src->EnsurePixels()) return nullptr;
  eng::Sprite s;
  s.name = name;
  s.pixelsPerUnit = src->pixelsPerUnit;
  s.image = make(src->image);
  s.pixelWidth = s.image.width;
  s.pixelHeight = s.image.height;
  return lib->Add(std::move(s));
}

// The booster's picture alone: the disc's pixels that differ from its plain gradient.
eng::Image KeyedIcon(const eng::Image& face) {
  const int x0 = static_cast<int>(kDiscX - kDiscR), y0 = static_cast<int>(kDiscY - kDiscR);
  const int size = static_cast<int>(2 * kDiscR);
  eng::Image out;
  out.width = out.height = size;
  out.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int sx = x0 + x, sy = y0 + y;
      if (sx < 0 || sy < 0 || sx >= face.width || sy >= face.height) continue;
      float r = std::hypot(sx + 0.5f - kDiscX, sy + 0.5f - kDiscY);
      if (r > kDiscR - 4) continue;  // the disc's shaded rim belongs to the face
      const uint8_t* p = face.Pixel(sx, sy);
      uint8_t bg[3];
      DiscBackground(static_cast<float>(sy), bg);
      int diff = 0;
      for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(p[c] - bg[c]));
      float keep = std::clamp((static_cast<float>(diff) - 22.0f) / 36.0f, 0.0f, 1.0f);
      keep *= std::clamp((kDiscR - 4 - r) / 3.0f, 0.0f, 1.0f);
      uint8_t* d = out.Pixel(x, y);
      d[0] = p[0];
      d[1] = p[1];
      d[2] = p[2];
      d[3] = static_cast<uint8_t>(std::lround(p[3] * keep));
    }
  return out;
}

// The face with its disc painted plain.
eng::Image CleanFace(const eng::Image& face) {
  eng::Image out = face;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      float r = std::hypot(x + 0.5f - kDiscX, y + 0.5f - kDiscY);
      if (r > kDiscR - 5) continue;
      uint8_t bg[3];
      DiscBackground(static_cast<float>(y), bg);
      uint8_t* d = out.Pixel(x, y);
      d[0] = bg[0];
      d[1] = bg[1];
      d[2] = bg[2];
      d[3] = 255;
    }
  return out;
}

// ---- Animator states --------------------------------------------------------------------------

eng::RectTransform* RectOf(eng::GameObject* o) {
  return o ? o->GetComponent<eng::RectTransform>() : nullptr;
}

// "Scale": a quick swell of an element (a coin landing on the counter).
void AddPulseState(eng::Animator& anim, eng::GameObject* obj, float peak) {
  eng::ObjectRef ref(obj);
  eng::AnimClip c;
  c.length = 0.16f;
  c.apply = [ref, peak, len = c.length](eng::GameObject&, float t) {
    if (auto* rt = RectOf(ref.Get()))
      rt->scale = 1 + (peak - 1) * std::sin(3.14159265f * std::clamp(t / len, 0.0f, 1.0f));
  };
  anim.AddState("Scale", c);
}

// A slow breathing swell, looping (rewards and offers on the panels).
void AddBreatheState(eng::Animator& anim, eng::GameObject* obj, float amount) {
  eng::ObjectRef ref(obj);
  eng::AnimClip c;
  c.length = 1.2f;
  c.loop = true;
  c.apply = [ref, amount, len = c.length](eng::GameObject&, float t) {
    if (auto* rt = RectOf(ref.Get())) rt->scale = 1 + amount * std::sin(2 * 3.14159265f * t / len);
  };
  anim.AddState("Idle", c);
  anim.defaultState = "Idle";
}

// Fireworks over the win ribbon: each burst grows and fades, one after another, looping.
void AddFireworkState(eng::Animator& anim, std::vector<eng::UiImage*> bursts) {
  std::vector<eng::Ref<eng::UiImage>> refs(bursts.begin(), bursts.end());
  eng::AnimClip c;
  c.length = 1.8f;
  c.loop = true;
  c.apply = [refs, len = c.length](eng::GameObject&, float t) {
    for (size_t i = 0; i < refs.size(); ++i) {
      eng::UiImage* img = refs[i].Get();
      if (!img) continue;
      float phase = std::fmod(t / len + static_cast<float>(i) / static_cast<float>(refs.size()), 1.0f);
      float grow = std::min(1.0f, phase / 0.6f);
      if (auto* rt = RectOf(img->gameObject())) rt->scale = 0.3f + 0.9f * (1 - (1 - grow) * (1 - grow));
      img->color.a = phase < 0.6f ? 1.0f : std::max(0.0f, 1 - (phase - 0.6f) / 0.4f);
    }
  };
  anim.AddState("Play", c);
  anim.defaultState = "Play";
}

// ---- Panel pieces -----------------------------------------------------------------------------

// One continue offer: its message, its picture and its two buttons (coins, free).
eng::GameObject* ContinueOffer(eng::Engine& e, eng::GameObject* card, const std::string& name,
                               const std::string& message, eng::GameObject*& picture, eng::UiLabel*& price,
                               game::PannelLose* panel) {
  eng::GameObject* view = Node(e, card, name, kStretch, {}, {});
  Ribbon(e, view, "ui/ribbon_lose", "OUT OF SPACE", -120);
  InkLabel(e, view, "Message", message, 50, kTop, {0, 150}, {700, 150});
  picture = Node(e, view, "Picture", kCenter, {0, -10}, {300, 300});
  price = CoinButton(e, view, "BtnContinueCoin", {-190, 280}, [panel] { panel->Btn_Continue(false); });
  panel->btnContinueCoin.push_back(price->gameObject()->Parent());
  // The free variant is granted at once, once per level: the game has no advert service to stand
  // before it.
  panel->btnContinueFree.push_back(TextButton(e, view, "BtnContinueFree", "ui/button_blue", "FREE", 64,
                                              kCenter, {190, 280}, {340, 150},
                                              [panel] { panel->Btn_Continue(true); })
                                       ->gameObject());
  CloseButton(e, view, [panel] { panel->Btn_Close(); });
  return view;
}

// One switch row of the settings panel: a round icon, its name and the on / off switch.
void SwitchRow(eng::Engine& e, eng::GameObject* card, const std::string& name, const std::string& icon,
               const std::string& caption, float y, std::function<void()> onClick, eng::GameObject*& on,
               eng::GameObject*& off) {
  eng::GameObject* row = Node(e, card, name, kTop, {0, y}, {780, 130});
  eng::UiImage* disc = Image(e, row, "IconBack", "ui/circle_button", kLeft, {0, 0}, {120, 120});
  disc->raycastTarget = false;
  Image(e, disc->gameObject(), "Icon", icon, kCenter, {0, -4}, {76, 76})->raycastTarget = false;
  eng::UiLabel* l = InkLabel(e, row, "Name", caption, 56, kLeft, {146, 0}, {400, 100});
  l->align = eng::TextAlign::MiddleLeft;
  game::RippleButton* sw = Button(e, row, "Switch", "", kRight, {0, 0}, {220, 100}, std::move(onClick));
  on = Image(e, sw->gameObject(), "On", "ui/toggle_on", kStretch, {}, {})->gameObject();
  off = Image(e, sw->gameObject(), "Off", "ui/toggle_off", kStretch, {}, {})->gameObject();
  off->SetActive(false);
}

// ---- Templates --------------------------------------------------------------------------------

eng::GameObject* BuildWinPanel(eng::Engine& e) {
  eng::GameObject* root = PanelRoot(e, "PannelWin");
  auto* panel = root->AddComponent<game::PannelWin>();
  eng::GameObject* card = Card(e, root, {0, 40}, {860, 820});

  // Fireworks behind the ribbon.
  eng::GameObject* fireworks = Node(e, card, "Fireworks", kTop, {0, -150}, {10, 10});
  std::vector<eng::UiImage*> bursts;
  const Vec2 spots[] = {{-360, -60}, {330, -110}, {-220, -230}, {250, 40}, {20, -260}};
  for (size_t i = 0; i < std::size(spots); ++i) {
    eng::UiImage* b =
        Image(e, fireworks, "Burst" + std::to_string(i), "fx/firework", kCenter, spots[i], {240, 240});
    b->raycastTarget = false;
    bursts.push_back(b);
  }
  AddFireworkState(*fireworks->AddComponent<eng::Animator>(), bursts);
  Ribbon(e, card, "ui/ribbon_win", "LEVEL COMPLETE!", -130);

  for (int i = 0; i < 3; ++i) {
    float x = (i - 1) * 150.0f, y = i == 1 ? 110.0f : 140.0f;
    Image(e, card, "Star" + std::to_string(i), "ui/icon_star", kTop, {x, y},
          {i == 1 ? 150.0f : 120.0f, i == 1 ? 150.0f : 120.0f})
        ->raycastTarget = false;
  }
  InkLabel(e, card, "Reward", "REWARD", 48, kCenter, {0, -40}, {600, 70});
  eng::GameObject* figure = Node(e, card, "CoinClaim", kCenter, {0, 70}, {330, 140});
  Image(e, figure, "Coin", "ui/coin", kLeft, {0, 0}, {120, 120})->raycastTarget = false;
  panel->txtCoinClaim = Label(e, figure, "Value", "0", 96, kStretch, {60, 0}, {-120, 0}, kGold);
  panel->txtCoinClaim->outlineColor = eng::Color{0.45f, 0.28f, 0.0f, 0.95f};
  AddBreatheState(*figure->AddComponent<eng::Animator>(), figure, 0.05f);

  TextButton(e, card, "BtnClaim", "ui/button_green", "CLAIM", 68, kBottom, {0, -70}, {460, 160},
             [panel] { panel->Btn_Claim(); });
  // Triple claim after an advert: there is no advert service, so it stays hidden.
  game::RippleButton* x3 = TextButton(e, card, "BtnClaimX3", "ui/button_orange", "CLAIM x3", 60, kBottom,
                                      {0, -250}, {460, 150}, [panel] { panel->Btn_ClaimX3(); });
  panel->btnClaimX3 = x3->gameObject();
  panel->btnClaimX3->SetActive(false);
  return root;
}

eng::GameObject* BuildLosePanel(eng::Engine& e) {
  eng::GameObject* root = PanelRoot(e, "PannelLose");
  auto* panel = root->AddComponent<game::PannelLose>();
  eng::GameObject* card = Card(e, root, {0, 40}, {860, 900});

  eng::GameObject* picture = nullptr;
  panel->objContinue_Unlock =
      ContinueOffer(e, card, "Continue_Unlock", "No room left for your snakes.\nOpen one more slot?", picture,
                    panel->txtCoin_Unlock, panel);
  // An open slot with a plus on it.
  eng::UiImage* bay = Image(e, picture, "Slot", "slot/normal", kCenter, {0, 0}, {170, 300});
  bay->raycastTarget = false;
  bay->preserveAspect = true;  // a bay, in its own proportions
  Image(e, picture, "Plus", "ui/badge_add", kCenter, {0, 0}, {84, 84})->raycastTarget = false;

  panel->objContinue_Sort =
      ContinueOffer(e, card, "Continue_Sort", "No snake can take the next food.\nSort the belt?", picture,
                    panel->txtCoin_Sort, panel);
  Image(e, picture, "Sort", "ui/booster_sort", kCenter, {0, 0}, {280, 280})->raycastTarget = false;
  panel->objContinue_Sort->SetActive(false);

  // The final view, when the continue is declined.
  eng::GameObject* lose = Node(e, card, "Lose", kStretch, {}, {});
  Ribbon(e, lose, "ui/ribbon_lose", "LEVEL FAILED", -120);
  panel->txtLoseMessage =
      InkLabel(e, lose, "Message", "So close!\nGive it another go.", 52, kTop, {0, 160}, {740, 190});
  eng::UiImage* face = Image(e, lose, "Snake", "snake/head_6_0_3", kCenter, {0, 36}, {230, 230});
  face->raycastTarget = false;
  face->preserveAspect = true;
  IconTextButton(e, lose, "BtnReplay", "ui/button_green", "ui/icon_replay", "REPLAY", 62, kBottom, {0, -90},
                 {460, 160}, [panel] { panel->Btn_Replay(); });
  panel->objLose = lose;
  lose->SetActive(false);
  return root;
}

eng::GameObject* BuildSettingPanel(eng::Engine& e) {
  eng::GameObject* root = PanelRoot(e, "PannelSetting");
  auto* panel = root->AddComponent<game::PannelSetting>();
  eng::GameObject* card = Card(e, root, {0, 0}, {860, 1180});
  eng::UiImage* header = Image(e, card, "Header", "ui/panel_header", kTop, {0, -50}, {620, 140});
  header->raycastTarget = false;
  Label(e, header->gameObject(), "Title", "SETTINGS", 72, kStretch, {0, -6}, {-60, -30}, kWhite);
  CloseButton(e, card, [panel] { panel->Close(); });

  SwitchRow(
      e, card, "Music", "ui/icon_music", "Music", 160, [panel] { panel->ChangeStateMusic(); },
      panel->obj_On_Music, panel->obj_Off_Music);
  SwitchRow(
      e, card, "Sound", "ui/icon_sound", "Sound", 310, [panel] { panel->ChangeStateSound(); },
      panel->obj_On_Sound, panel->obj_Off_Sound);
  SwitchRow(
      e, card, "Vibration", "ui/icon_vibration", "Vibration", 460, [panel] { panel->ChangeStateRung(); },
      panel->obj_On_Rung, panel->obj_Off_Rung);
  SwitchRow(
      e, card, "ColorBlind", "ui/icon_marks", "Colour-blind", 610,
      [panel] { panel->ChangeStateColorBlind(); }, panel->obj_On_ColorBlind, panel->obj_Off_ColorBlind);

  IconTextButton(e, card, "BtnHome", "ui/button_blue", "ui/icon_home", "HOME", 54, kTop, {-195, 780},
                 {360, 150}, [panel] { panel->Home(); });
  IconTextButton(e, card, "BtnReplay", "ui/button_green", "ui/icon_replay", "REPLAY", 54, kTop, {195, 780},
                 {360, 150}, [panel] { panel->Replay(); });

  const struct {
    const char* name;
    const char* text;
    float x;
    void (game::PannelSetting::*action)();
  } links[] = {{"BtnRate", "Rate us", -260, &game::PannelSetting::RateUs},
               {"BtnPolicy", "Privacy", 0, &game::PannelSetting::Policy},
               {"BtnRestore", "Restore", 260, &game::PannelSetting::Restore}};
  for (const auto& link : links) {
    auto action = link.action;
    TextButton(e, card, link.name, "ui/button_grey", link.text, 44, kBottom, {link.x, -70}, {250, 110},
               [panel, action] { (panel->*action)(); });
  }
  panel->obj_Main = card;

  // The note card the three small buttons turn the panel over to (its texts are set when shown).
  eng::GameObject* info = Card(e, root, {0, 0}, {860, 900});
  info->SetName("Info");
  eng::UiImage* infoHeader = Image(e, info, "Header", "ui/panel_header", kTop, {0, -50}, {620, 140});
  infoHeader->raycastTarget = false;
  panel->txtInfoTitle =
      Label(e, infoHeader->gameObject(), "Title", "", 72, kStretch, {0, -6}, {-60, -30}, kWhite);
  CloseButton(e, info, [panel] { panel->Close(); });
  panel->txtInfoBody = InkLabel(e, info, "Body", "", 48, kTop, {0, 170}, {740, 440});
  TextButton(e, info, "BtnBack", "ui/button_blue", "BACK", 60, kBottom, {0, -90}, {400, 150},
             [panel] { panel->InfoBack(); });
  panel->obj_Info = info;
  info->SetActive(false);

  // The title screen Home shows over everything, the level paused beneath it.
  eng::GameObject* title = Node(e, root, "Home", kStretch, {}, {});
  Image(e, title, "Background", "ui/loading_bg", kStretch, {}, {});
  Image(e, title, "Logo", "ui/logo", kCenter, {0, -300}, {800, 300})->raycastTarget = false;
  panel->txtHomeLevel = Label(e, title, "Level", "LEVEL 1", 72, kCenter, {0, 500}, {560, 110}, kWhite);
  TextButton(e, title, "BtnPlay", "ui/button_green", "PLAY", 80, kCenter, {0, 650}, {400, 150},
             [panel] { panel->Play(); });
  panel->obj_Home = title;
  title->SetActive(false);
  return root;
}

eng::GameObject* BuildHomePanel(eng::Engine& e) {
  eng::GameObject* root = Node(e, nullptr, "PannelHome", kStretch, {}, {});
  root->AddComponent<game::PannelHome>();
  Image(e, root, "Background", "ui/loading_bg", kStretch, {}, {});
  Image(e, root, "Logo", "ui/logo", kCenter, {0, -300}, {800, 300})->raycastTarget = false;
  return root;
}

eng::GameObject* BuildCoinEffect(eng::Engine& e) {
  eng::GameObject* root = Node(e, nullptr, "EffectUiCoin", kTopLeft, {}, {10, 10});
  root->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0.5f};
  auto* fx = root->AddComponent<game::Effect_UI_Manager>();
  fx->speedMove = 2600;
  // The stagger is longer than the spread of the icons' flight times (the ring is under 180 px
  // across), so every icon lands before the effect goes back to the pool.
  fx->time_Base_Delay = 0.08f;
  // The burst places: a loose ring round the start point.
  constexpr int kIcons = 6;
  for (int i = 0; i < kIcons; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / kIcons + 0.4f;
    float r = i % 2 ? 34.0f : 50.0f;
    eng::UiImage* icon = Image(e, root, "Icon" + std::to_string(i), "ui/coin", kCenter,
                               {r * std::cos(a), r * std::sin(a)}, {72, 72});
    icon->raycastTarget = false;
    fx->img_Show.push_back(icon);
  }
  return root;
}

}  // namespace

// The overlay of the pause the game takes while its window is away: over everything, it takes
// every tap, and its tap resumes play.
static void BuildPauseOverlay(eng::Engine& e) {
  eng::GameObject* canvas = CanvasRoot(e, "PannelPause", 300);
  e.DontDestroyOnLoad(canvas);
  auto* pause = canvas->AddComponent<game::PannelPause>();
  eng::GameObject* overlay = Node(e, canvas, "Overlay", kStretch, {}, {});
  eng::UiImage* shade = Shade(e, overlay, 0.72f);
  auto* tap = shade->gameObject()->AddComponent<eng::UiButton>();
  tap->onClick = [pause] { pause->Continue(); };
  Image(e, overlay, "Play", "ui/booster_auto", kCenter, {0, -80}, {300, 300})->raycastTarget = false;
  pause->txtMessage = Label(e, overlay, "Message", "PAUSED", 88, kCenter, {0, 160}, {900, 140}, kWhite);
  pause->objOverlay = overlay;
  overlay->SetActive(false);
}

// The keyboard and pad cursor: a marker over the chosen snake (board art, over the snakes) and a
// ring round the focused button of a panel (over every panel, never taking a tap).
static void BuildKeyboardCursor(eng::Engine& e) {
  eng::GameObject* holder = e.CreateObject("KeyboardCursor");
  e.DontDestroyOnLoad(holder);
  auto* cursor = holder->AddComponent<game::KeyboardCursor>();
  eng::GameObject* marker = e.CreateObject("Marker", holder);
  marker->SetPosition({0, 0, -1});
  auto* r = marker->AddComponent<eng::SpriteRenderer>();
  if (auto* services = game::GameServices::Find(e)) r->sprite = services->Sprite("fx/cursor");
  r->sortingOrder = 70;
  marker->SetActive(false);
  cursor->objCursor = marker;
  eng::GameObject* canvas = CanvasRoot(e, "KeyboardFocus", 250);
  e.DontDestroyOnLoad(canvas);
  eng::UiImage* ring = Image(e, canvas, "Ring", "ui/focus_ring", kTopLeft, {}, {100, 100});
  ring->raycastTarget = false;
  ring->gameObject()->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0.5f};
  ring->gameObject()->SetActive(false);
  cursor->objFocus = ring->gameObject();
}

// ---- HUD --------------------------------------------------------------------------------------

game::UIManager* BuildHud(eng::Engine& e, game::GameManager* gm, game::LevelManager* lm) {
  eng::GameObject* canvas = CanvasRoot(e, "UIManager", 0);
  e.DontDestroyOnLoad(canvas);
  auto* ui = canvas->AddComponent<game::UIManager>();
  ui->gameManager = gm;
  ui->levelManager = lm;
  ui->canvasGroup = canvas->AddComponent<eng::CanvasGroup>();

  // Top bar: settings, level, coins.
  eng::GameObject* topBar = Node(e, canvas, "TopBar", {{0, 0}, {1, 0}, {0.5f, 0}}, {0, 16}, {0, 140});
  game::RippleButton* gear = Button(e, topBar, "BtnSetting", "ui/circle_button", kLeft, {30, 0}, {124, 124},
                                    [ui] { ui->ShowSetting(); });
  Image(e, gear->gameObject(), "Icon", "ui/icon_settings", kCenter, {0, -3}, {84, 84})->raycastTarget = false;
  eng::UiImage* levelBar = Image(e, topBar, "LevelBar", "ui/level_bar", kCenter, {0, 0}, {340, 104});
  levelBar->raycastTarget = false;
  ui->txtLevel =
      Label(e, levelBar->gameObject(), "TxtLevel", "LEVEL 1", 60, kStretch, {0, -2}, {-40, -20}, kWhite);
  eng::UiImage* coinBar = Image(e, topBar, "CoinBar", "ui/coin_bar", kRight, {-30, 0}, {290, 92});
  coinBar->raycastTarget = false;
  eng::UiImage* coin = Image(e, coinBar->gameObject(), "Coin", "ui/coin", kLeft, {-30, 0}, {108, 108});
  coin->raycastTarget = false;
  ui->txt_Value_Coin =
      Label(e, coinBar->gameObject(), "TxtCoin", "0", 54, kStretch, {34, 0}, {-110, -16}, kGold);
  ui->coinTarget = coin->gameObject();
  ui->anim_CoinTarget = coin->gameObject()->AddComponent<eng::Animator>();
  AddPulseState(*ui->anim_CoinTarget, coin->gameObject(), 1.3f);
  BuildCoinShortage(e, ui, coinBar->gameObject());
  ui->sprCoinFly = SpriteNamed(e, "ui/coin");
  // The makers' cheat button sits under the settings button; shown only in cheat mode.
  ui->btnCheat = TextButton(e, topBar, "BtnCheat", "ui/button_grey", "DEV", 40, {{0, 1}, {0, 1}, {0, 0}},
                            {22, 24}, {156, 90}, [ui] { ui->ShowCheat(); })
                     ->gameObject();
  ui->btnCheat->SetActive(false);

  // Title messages over the top of the board.
  // 0 and 1 warn about the slots; 2 and 3 say why a booster press did nothing.
  const char* titles[] = {"Only one slot left!", "No free slot left!", "Nothing to sort right now",
                          "Nothing to shuffle right now"};
  for (int i = 0; i < 4; ++i) {
    eng::UiImage* bg = Image(e, canvas, std::string("Title") + std::to_string(i), "ui/title_bg", kCenter,
                             {0, -190}, {760, 120});
    bg->raycastTarget = false;
    Label(e, bg->gameObject(), "Text", titles[i], 56, kStretch, {}, {-60, -20},
          i == 1 ? eng::Color::Rgb(0xff8a7a) : kWhite);
    bg->gameObject()->SetActive(false);
    ui->objTitle.push_back(bg->gameObject());
  }

  // The bottom bar: the three boosters, and the Auto-play button beside them (it stays while
  // Auto-play runs and the boosters are put away).
  eng::GameObject* bottom = Node(e, canvas, "BottomBar", {{0, 1}, {1, 1}, {0.5f, 1}}, {0, -30}, {0, 190});
  eng::GameObject* bar = Node(e, bottom, "Boosters", kStretch, {}, {});
  ui->parentBooster = bar;
  const eng::Sprite* face = Derived(e, "ui/booster_face", "ui/booster_sort", CleanFace);
  ui->sprBtnBooster = {face ? face : SpriteNamed(e, "ui/booster_sort"),
                       SpriteNamed(e, "ui/booster_disabled")};
  const char* faces[] = {"ui/booster_sort", "ui/booster_shuffle", "ui/booster_vip"};
  for (int i = 0; i < 3; ++i) {
    float x = -360.0f + 230.0f * static_cast<float>(i);
    game::RippleButton* btn = Button(e, bar, "Booster" + std::to_string(i), "", kCenter, {x, 0}, {180, 180},
                                     [ui, i] { ui->UseBooster(i); });
    eng::GameObject* b = btn->gameObject();
    b->GetComponent<eng::UiImage>()->sprite = ui->sprBtnBooster[0];
    const eng::Sprite* icon = Derived(e, std::string(faces[i]) + "_icon", faces[i], KeyedIcon);
    // Without pixels to key (no art drawn) the whole face stands in for the picture.
    eng::UiImage* pic = icon ? Image(e, b, "Icon", "", kCenter, {0, -4}, {132, 132})
                             : Image(e, b, "Icon", faces[i], kStretch, {}, {});
    pic->raycastTarget = false;
    if (icon) pic->sprite = icon;
    ui->btnBooster.push_back(b);
    eng::UiImage* num = Image(e, b, "Number", "ui/badge_count", kTopRight, {6, -6}, {72, 72});
    num->raycastTarget = false;
    ui->objNumber.push_back(num->gameObject());
    ui->txt_ValueBooster.push_back(
        Label(e, num->gameObject(), "Value", "0", 40, kStretch, {0, -2}, {-14, -14}, kWhite));
    eng::UiImage* add = Image(e, b, "Add", "ui/badge_add", kTopRight, {6, -6}, {72, 72});
    add->raycastTarget = false;
    ui->objAdd.push_back(add->gameObject());
  }
  // Auto-play button, with its three faces: the offer, the offer spent, and running (a pause).
  game::RippleButton* autoBtn =
      Button(e, bottom, "BtnAutoPlay", "", kCenter, {360, 0}, {180, 180}, [ui] { ui->ShowAutoPlay(); });
  ui->btn_AutoPlay = autoBtn->gameObject();
  // A transparent hit area: the faces draw the button.
  autoBtn->gameObject()->GetComponent<eng::UiImage>()->sprite = nullptr;
  Image(e, ui->btn_AutoPlay, "Offer", "ui/booster_auto", kStretch, {}, {})->raycastTarget = false;
  eng::UiImage* spent = Image(e, ui->btn_AutoPlay, "Spent", "ui/booster_disabled", kStretch, {}, {});
  spent->raycastTarget = false;
  eng::UiImage* spentIcon =
      Image(e, spent->gameObject(), "Icon", "", kCenter, {0, -4}, {132, 132}, eng::Color{1, 1, 1, 0.4f});
  spentIcon->raycastTarget = false;
  spentIcon->sprite = Derived(e, "ui/booster_auto_icon", "ui/booster_auto", KeyedIcon);
  eng::UiImage* running = Image(e, ui->btn_AutoPlay, "Running", "", kStretch, {}, {});
  running->sprite = ui->sprBtnBooster[0];
  running->raycastTarget = false;
  for (float x : {-22.0f, 22.0f})
    Image(e, running->gameObject(), "Bar", "ui/button_green", kCenter, {x, -4}, {30, 76})->raycastTarget =
        false;
  spent->gameObject()->SetActive(false);
  running->gameObject()->SetActive(false);

  eng::UiImage* autoTitle = Image(e, bottom, "TitleAutoPlay", "ui/title_bg",
                                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}, {-110, 0}, {640, 120});
  autoTitle->raycastTarget = false;
  Label(e, autoTitle->gameObject(), "Text", "Auto-play is on", 54, kStretch, {}, {-60, -20}, kWhite);
  autoTitle->gameObject()->SetActive(false);
  ui->titleAutoPlay = autoTitle->gameObject();
  // Level 1 is the tutorial: the bar and the Auto-play button start hidden; later levels show them.
  ui->parentBooster->SetActive(false);
  ui->btn_AutoPlay->SetActive(false);

  // Coins fly above the HUD and under the panels.
  ui->parentEffect = Node(e, canvas, "Effects", kStretch, {}, {});
  // Panels live under their own full-screen parent, above the HUD.
  ui->parentPannel = Node(e, canvas, "Panels", kStretch, {}, {});

  // World anchors at the screen's edges, placed for the camera by RefreshScreenAnchors().
  for (auto [field, name] :
       {std::pair{&ui->posLeft, "PosLeft"}, {&ui->posRight, "PosRight"}, {&ui->posBottom, "PosBottom"}}) {
    eng::GameObject* o = e.CreateObject(name);
    e.DontDestroyOnLoad(o);
    *field = o;
  }
  // Under the bottom wall (which stands on PosBottom) the board has ended: a darker base fills the
  // screen below it, behind the booster bar, so the floor never reads as more board (level 1 has
  // no bar there). It follows the anchor, so it is there on conveyor levels too, whose bottom wall
  // is hidden.
  BuildBoardBase(e, ui->posBottom);
  BuildPauseOverlay(e);
  BuildKeyboardCursor(e);
  return ui;
}

void BuildBoardBase(eng::Engine& e, eng::GameObject* anchor) {
  constexpr float kWidth = 18, kHeight = 16;
  // Just under the bottom wall's drawn edge (0.12 below the wall, 0.3 high).
  eng::GameObject* base = scene::Child(e, anchor, "BoardBase", {0, -0.27f - kHeight / 2, 2});
  auto* sprite = scene::AddSprite(e, base, "board/tile", scene::kOrderBoardFloor + 1, {kWidth, kHeight});
  sprite->tiled = true;
  sprite->tiles = {kWidth, kHeight};
  sprite->color = eng::Color::Rgb(0xB9C3DE);
}

// ---- Loading screen ---------------------------------------------------------------------------

void BuildLoadingScreen(eng::Engine& e) {
  eng::GameObject* canvas = CanvasRoot(e, "Loading", 50);
  Image(e, canvas, "Background", "ui/loading_bg", kStretch, {}, {});
  // The background stretches with the screen and its foods with it; the logo, the bar and its
  // caption hold their places on the picture (a fraction of its height, laid out at 1920), so the
  // foods stay clear of them on tall screens too.
  auto onPicture = [](float yAt1920) {
    const float v = 0.5f + yAt1920 / 1920.0f;
    return Anchor{{0.5f, v}, {0.5f, v}, {0.5f, 0.5f}};
  };
  Image(e, canvas, "Logo", "ui/logo", onPicture(-300), {}, {800, 300});
  eng::UiImage* barBg = Image(e, canvas, "BarBg", "ui/bar_bg", onPicture(520), {}, {800, 60});
  eng::UiImage* fill = Image(e, barBg->gameObject(), "Fill", "ui/bar_fill", kStretch, {}, {});
  fill->fillAmount = 0;
  Label(e, canvas, "Text", "Loading...", 50, onPicture(610), {}, {600, 80}, kWhite);
  auto* loading = canvas->AddComponent<game::Loading>();
  loading->imgFill = fill;
}

// ---- Templates --------------------------------------------------------------------------------

void RegisterPanelTemplates(eng::Engine& e) {
  e.RegisterTemplate(game::KeySave::path_PannelWin, [](eng::Engine& en) { return BuildWinPanel(en); });
  e.RegisterTemplate(game::KeySave::path_PannelLose, [](eng::Engine& en) { return BuildLosePanel(en); });
  e.RegisterTemplate(game::KeySave::path_PannelSetting,
                     [](eng::Engine& en) { return BuildSettingPanel(en); });
  e.RegisterTemplate(game::KeySave::path_PannelHome, [](eng::Engine& en) { return BuildHomePanel(en); });
  e.RegisterTemplate("EffectUiCoin", [](eng::Engine& en) { return BuildCoinEffect(en); });
  RegisterBoosterPanelTemplates(e);
}

}  // namespace content
