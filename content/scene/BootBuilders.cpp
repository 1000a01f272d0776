// The boot scene's pieces other than the board: the main camera, the game flow with its skins and
// transition overlay, the interface, sound and the progress bridge; and the boot scene itself,
// which calls every piece in order.
//
// Index: camera - game flow - transition overlay - interface - sound - progress bridge -
// the boot scene.
#include <string>
#include <utility>

#include "content/Animations.h"
#include "content/Hud.h"
#include "content/MakerPanels.h"
#include "content/scene/BuildParts.h"
#include "content/scene/SceneBuilders.h"
#include "content/sound/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Animator.h"
#include "engine/render/CameraComponent.h"
#include "game/analytics/Tidewave_Api.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameServices.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/TrasitionManager.h"

namespace content::scene {

using eng::GameObject;

namespace {

/// Keeps the transition overlay's scales round whatever the window's shape. The overlay's picture
/// is stretched over the view (its transition manager sets the scale), so its tiling and its two
/// scalloped edges are refitted to that stretch every frame.
class TransitionLook : public eng::Component {
 public:
  eng::SpriteRenderer* bg = nullptr;
  eng::SpriteRenderer* top = nullptr;  // the edge above the cover, turned half a turn
  eng::SpriteRenderer* bottom = nullptr;
  float tileWorld = 5;                  // world units of one repeat of the pattern
  float edgeFraction = 64.0f / 512.0f;  // edge height over pattern height, as drawn

  void Awake() override { Fit(); }
  void Update() override { Fit(); }
  void Fit() {
    if (!bg || !top || !bottom) return;
    eng::Vec3 s = bg->gameObject()->LocalScale();
    if (s.x <= 0 || s.y <= 0) return;
    const eng::Vec2 world{bg->size.x * s.x, bg->size.y * s.y};
    bg->tiles = {world.x / tileWorld, world.y / tileWorld};
    const float edgeLocal = tileWorld * edgeFraction / s.y;
    for (auto [edge, side] : {std::pair{bottom, -1.0f}, std::pair{top, 1.0f}}) {
      edge->size = {bg->size.x, edgeLocal};
      edge->tiles = {world.x / tileWorld, 1};
      edge->gameObject()->SetLocalPosition({0, side * (bg->size.y + edgeLocal) / 2, 0});
    }
  }
};

/// Keeps the audio sources of the boot scene alive for the run.
class AudioRig : public eng::Component {
 public:
  eng::AudioSource music, sound, loop;
};

/// One size family of snake skins: one skin set of ten colours, each also marked for colour-blind
/// mode.
void AddSkinFamily(eng::Engine& e, int size, game::SkinHead& head, game::SkinBody& body) {
  for (bool marked : {false, true}) {
    auto& heads = marked ? head.listSkinMarked : head.listSkin;
    auto& bodies = marked ? body.listSkinMarked : body.listSkin;
    const std::string h = marked ? "snake/mhead_" : "snake/head_",
                      b = marked ? "snake/mbody_" : "snake/body_";
    heads.assign(1, {});
    bodies.assign(1, {});
    for (int col = 0; col < game::kColorCount; ++col) {
      std::string base = std::to_string(size) + "_0_" + std::to_string(col);
      heads[0].sprSkin.push_back(SpriteOf(e, h + base));
      game::SpriteSkin pieces;
      for (int p = 0; p < 3; ++p) pieces.sprSkin.push_back(SpriteOf(e, b + base + "_" + std::to_string(p)));
      bodies[0].colorSkin.push_back(pieces);
    }
  }
}

}  // namespace

// --- Camera --------------------------------------------------------------------------------------

eng::Camera* BuildCamera(eng::Engine& e, const BootConfig& c) {
  GameObject* camObj = e.CreateObject("Main Camera");
  camObj->SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->orthographicSize = c.minSizeCam;
  eng::Camera::SetMain(cam);
  e.DontDestroyOnLoad(camObj);
  return cam;
}

// --- Game flow -----------------------------------------------------------------------------------

game::GameManager* BuildGameFlow(eng::Engine& e) {
  GameObject* gmObj = e.CreateObject("GameManager");
  auto* gm = gmObj->AddComponent<game::GameManager>();
  AddSkinFamily(e, 4, gm->skinHead_4, gm->skinBody_4);
  AddSkinFamily(e, 6, gm->skinHead_6, gm->skinBody_6);
  AddSkinFamily(e, 10, gm->skinHead_10, gm->skinBody_10);
  gm->headQuestion_4 = SpriteOf(e, "snake/qhead_4");
  gm->headQuestion_6 = SpriteOf(e, "snake/qhead_6");
  gm->headQuestion_10 = SpriteOf(e, "snake/qhead_10");
  for (auto [size, skin] :
       {std::pair{4, &gm->bodyQuestion_4}, {6, &gm->bodyQuestion_6}, {10, &gm->bodyQuestion_10}})
    for (int p = 0; p < 3; ++p)
      skin->sprSkin.push_back(SpriteOf(e, "snake/qbody_" + std::to_string(size) + "_" + std::to_string(p)));

  // The cheat hand cursor, hidden until cheat mode shows it.
  GameObject* handVideo = e.CreateObject("HandVideo", gmObj);
  GameObject* handPic = Child(e, handVideo, "Hand");
  AddSprite(e, handPic, "ui/hand", 90);
  gm->objHandVideo = handVideo->AddComponent<eng::Animator>();
  AddHandStates(*gm->objHandVideo, handPic);
  handVideo->SetActive(false);
  return gm;
}

// --- Transition overlay --------------------------------------------------------------------------

game::TrasitionManager* BuildTransition(eng::Engine& e, game::GameManager* gm) {
  GameObject* overlay = e.CreateObject("Transition");
  overlay->SetPosition({1000, 0, -10});
  auto* overlayCam = overlay->AddComponent<eng::Camera>();
  overlayCam->orthographicSize = 10;
  overlayCam->depth = 10;
  GameObject* bg = Child(e, overlay, "Bg", {0, 40, 10});
  auto* bgSprite = AddSprite(e, bg, "ui/transition", 0, {8, 8});
  bgSprite->tiled = true;
  bgSprite->tiles = {2, 2};
  auto* look = overlay->AddComponent<TransitionLook>();
  look->bg = bgSprite;
  for (auto [name, edge] : {std::pair{"EdgeTop", &look->top}, std::pair{"EdgeBottom", &look->bottom}}) {
    GameObject* o = Child(e, bg, name);
    *edge = AddSprite(e, o, "fx/transition_edge", 1, {8, 0.5f});
    (*edge)->tiled = true;
  }
  look->top->gameObject()->SetLocalEulerAngles({0, 0, 180});
  auto* tm = overlay->AddComponent<game::TrasitionManager>();
  tm->gameManager = gm;
  tm->Bg = bg;
  tm->BgCamera = overlayCam;
  gm->animTransition = overlay->AddComponent<eng::Animator>();
  AddTransitionStates(*gm->animTransition, bg, tm, 2 * overlayCam->orthographicSize);
  e.DontDestroyOnLoad(overlay);
  return tm;
}

// --- Interface -----------------------------------------------------------------------------------

game::UIManager* BuildInterface(eng::Engine& e, game::GameManager* gm, game::LevelManager* lm) {
  game::UIManager* ui = BuildHud(e, gm, lm);
  BuildMakerOverlays(e, gm, ui);
  return ui;
}

// --- Sound ---------------------------------------------------------------------------------------

game::AudioManager* BuildAudio(eng::Engine& e, const SoundBank* sounds) {
  auto* services = game::GameServices::Find(e);
  GameObject* audioObj = e.CreateObject("AudioManager");
  auto* rig = audioObj->AddComponent<AudioRig>();
  eng::AudioDevice* device = services ? services->audio : nullptr;
  rig->music.Attach(device, "music");
  rig->sound.Attach(device, "sound");
  rig->loop.Attach(device, "soundLoop");
  rig->music.loop = true;
  // Levels checked on a whole level's mix: effects at 0.6 leave headroom for a coin chime over
  // two overlapping gulps and the music without clipping; the music sits under them.
  rig->music.SetVolume(0.75f);
  rig->sound.SetVolume(0.6f);
  rig->loop.SetVolume(0.6f);
  rig->loop.loop = true;
  auto* am = audioObj->AddComponent<game::AudioManager>();
  am->sourceMusic = &rig->music;
  am->sourceSound = &rig->sound;
  am->sourceSoundLoop = &rig->loop;
  if (sounds) {
    am->music_Home = &sounds->music_Home;
    am->music_GamePlay = &sounds->music_GamePlay;
    am->sound_BtnClick = &sounds->sound_BtnClick;
    am->sound_Eff_Coin = &sounds->sound_Eff_Coin;
    am->sound_Snake_DoneMove = &sounds->sound_Snake_DoneMove;
    am->sound_Snake_EatFood = &sounds->sound_Snake_EatFood;
    am->sound_PhaoHoa = &sounds->sound_PhaoHoa;
    am->sound_Win = &sounds->sound_Win;
  }
  return am;
}

// --- Progress bridge -----------------------------------------------------------------------------

game::Tidewave_Api* BuildAnalytics(eng::Engine& e) {
  return e.CreateObject("Tidewave_Api")->AddComponent<game::Tidewave_Api>();
}

// --- The boot scene ------------------------------------------------------------------------------

BootParts BuildBootScene(eng::Engine& e, const BootConfig& c, const SoundBank* sounds) {
  BootParts parts;
  parts.camera = BuildCamera(e, c);
  parts.gameManager = BuildGameFlow(e);
  parts.transition = BuildTransition(e, parts.gameManager);
  parts.board = BuildBoard(e, c, parts.gameManager, parts.camera);
  parts.slots = BuildSlots(e, c, parts.board.levelManager);
  parts.belt = BuildBelt(e, c, parts.board.levelManager);
  parts.ui = BuildInterface(e, parts.gameManager, parts.board.levelManager);
  parts.audio = BuildAudio(e, sounds);
  parts.analytics = BuildAnalytics(e);
  BuildLoadingScreen(e);
  return parts;
}

}  // namespace content::scene
