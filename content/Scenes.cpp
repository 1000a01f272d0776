// Index: helpers - templates - boot scene (camera, game flow, board, slots, belt, sound, loading
// screen) - level scene (level content, snakes).
#include "content/Scenes.h"

#include "content/MessagePanel.h"

#include <cmath>
#include <filesystem>

#include "content/Animations.h"
#include "content/Hud.h"
#include "content/LevelMachines.h"
#include "content/MakerPanels.h"
#include "content/sound/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Ui.h"
#include "game/analytics/Tidewave_Api.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameServices.h"
#include "game/gameplay/BangChuyenManager.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GaraManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/TrasitionManager.h"
#include "game/gameplay/WallController.h"
#include "game/planner/RefreshDataLoadlevel.h"
#include "game/ui/Loading.h"
#include "game/ui/UIManager.h"

namespace content {

using eng::GameObject;
using eng::Vec3;
using game::layers::Bit;

// --- Helpers -------------------------------------------------------------------------------------

namespace {

/// Shrinks a world label's letters as its text grows past `fullDigits` characters, so a long count
/// stays inside the pad it is written on.
class FitWorldText : public eng::Component {
 public:
  eng::TextRenderer* text = nullptr;
  float fullHeight = 0.4f;
  float fullDigits = 2;
  void Update() override {
    if (!text) return;
    float n = static_cast<float>(text->text.size());
    text->height = n > fullDigits ? fullHeight * 0.9f * fullDigits / n : fullHeight;
  }
};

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

const eng::Sprite* SpriteOf(eng::Engine& e, const std::string& name) {
  auto* s = game::GameServices::Find(e);
  return s ? s->Sprite(name) : nullptr;
}

eng::SpriteRenderer* AddSprite(eng::Engine& e, GameObject* obj, const std::string& name, int order,
                               eng::Vec2 size = {}) {
  auto* r = obj->AddComponent<eng::SpriteRenderer>();
  r->sprite = SpriteOf(e, name);
  r->sortingOrder = order;
  r->size = size;
  return r;
}

GameObject* Child(eng::Engine& e, GameObject* parent, const std::string& name, Vec3 local = {}) {
  GameObject* o = e.CreateObject(name, parent);
  o->SetLocalPosition(local);
  return o;
}

GameObject* Point(eng::Engine& e, GameObject* parent, const std::string& name, Vec3 world) {
  GameObject* o = e.CreateObject(name, parent);
  o->SetPosition(world);
  return o;
}

// Sorting orders of the board's layers (snakes use 1 and below for their bodies and +20 in flight).
constexpr int kOrderBoardFloor = -200;
constexpr int kOrderSlots = -150;
constexpr int kOrderBelt = -120;
constexpr int kOrderEffects = 60;

}  // namespace

SnakeGeometry GeometryOf(const SnakeDef& def, const BootConfig& config) {
  SnakeGeometry g;
  auto [x0, dx] = config.BodySpacing(def.size);
  g.radius = config.colliderRadius;
  g.headRadius = def.size == 4 ? 0.4f : def.size == 6 ? 0.37f : 0.34f;
  g.front = g.headRadius * 0.9f;
  int last = std::max(0, def.bodyStart - 1);
  g.back = x0 + dx * static_cast<float>(last) - g.radius * 0.5f;
  return g;
}

GameScenes::GameScenes(std::filesystem::path dataDir, BootConfig config, const SoundBank* sounds)
    : dataDir_(std::move(dataDir)), config_(std::move(config)), sounds_(sounds) {}

GameScenes::~GameScenes() = default;

void GameScenes::OverrideLevel(int buildIndex, std::filesystem::path file) {
  overrides_[buildIndex] = std::move(file);
  prepared_.erase(buildIndex);
}

std::filesystem::path GameScenes::LevelFile(int buildIndex) const {
  auto it = overrides_.find(buildIndex);
  return it != overrides_.end() ? it->second : LevelPath(dataDir_, buildIndex);
}

const LevelData* GameScenes::Level(int buildIndex) const {
  auto it = prepared_.find(buildIndex);
  return it == prepared_.end() ? nullptr : &it->second;
}

BoardArea BoardOf(const BootConfig& config) {
  BoardArea a;
  a.top = config.topWallY;
  return a;
}

bool GameScenes::Prepare(int buildIndex, std::string* error) {
  if (buildIndex == 0) return true;
  const BoardArea board = BoardOf(config_);
  auto level =
      LoadLevelFile(LevelFile(buildIndex), static_cast<int>(config_.listAllColor.size()), error, &board);
  if (!level) return false;
  prepared_[buildIndex] = std::move(*level);
  return true;
}

void GameScenes::Build(eng::Engine& engine, int buildIndex) {
  if (buildIndex == 0) {
    BuildBoot(engine);
    return;
  }
  auto it = prepared_.find(buildIndex);
  if (it != prepared_.end()) BuildLevel(engine, it->second);
}

// --- Templates -----------------------------------------------------------------------------------

void GameScenes::RegisterTemplates(eng::Engine& engine) {
  engine.RegisterTemplate("BodySnake", [](eng::Engine& e) {
    GameObject* root = e.CreateObject("BodySnake");
    auto* seg = root->AddComponent<game::BodySnakeManager>();
    GameObject* body = Child(e, root, "Body");
    seg->body2D = AddSprite(e, body, "", 0);
    // The outline shows the same picture; it is drawn as part of the body sprite here.
    seg->OutLineBody2D = seg->body2D;
    GameObject* food = Child(e, body, "Food");
    AddSprite(e, food, "", 1);
    std::vector<const eng::Sprite*> icons;
    for (int c = 0; c < game::kColorCount; ++c)
      icons.push_back(SpriteOf(e, "food/icon_" + std::to_string(c)));
    AddFoodIconStates(*food->AddComponent<eng::Animator>(), food, seg, std::move(icons));
    food->SetActive(false);
    seg->objFood = food;
    seg->anim = root->AddComponent<eng::Animator>();
    AddBodySwellStates(*seg->anim, body, seg);
    seg->anim->SetEnabled(false);
    return root;
  });

  engine.RegisterTemplate("Food", [](eng::Engine& e) {
    GameObject* root = e.CreateObject("Food");
    auto* food = root->AddComponent<game::FoodManager>();
    food->imgIcon = AddSprite(e, root, "food/0", 0);
    for (int c = 0; c < game::kColorCount; ++c) {
      food->sprites.push_back(SpriteOf(e, "food/" + std::to_string(c)));
      food->spritesMarked.push_back(SpriteOf(e, "food/mark_" + std::to_string(c)));
    }
    return root;
  });

  auto burst = [](const char* name, const char* sprite, float length, float s0, float s1, float spin) {
    return [=](eng::Engine& e) {
      GameObject* root = e.CreateObject(name);
      AddSprite(e, root, sprite, kOrderEffects);
      auto* anim = root->AddComponent<eng::Animator>();
      AddBurstStates(*anim, root, length, s0, s1, 0, spin);
      return root;
    };
  };
  engine.RegisterTemplate("EffDown", burst("EffDown", "fx/ripple", 0.45f, 0.25f, 1.1f, 0));
  engine.RegisterTemplate("EffCoin", burst("EffCoin", "fx/coin", 0.6f, 0.6f, 1.6f, 0));
  engine.RegisterTemplate("EffSnakeHit", burst("EffSnakeHit", "fx/spark", 0.4f, 0.4f, 1.3f, 90));
  engine.RegisterTemplate("EffStoneBreak", [](eng::Engine& e) {
    GameObject* root = e.CreateObject("EffStoneBreak");
    for (int i = 0; i < 6; ++i)
      AddSprite(e, Child(e, root, "Chip"), "fx/stone_" + std::to_string(i % 3), kOrderEffects);
    auto* anim = root->AddComponent<eng::Animator>();
    AddStoneStates(*anim, root);
    return root;
  });
  engine.RegisterTemplate("TutHand", [](eng::Engine& e) {
    GameObject* root = e.CreateObject("TutHand");
    GameObject* hand = Child(e, root, "Hand", {0.1f, -0.1f, 0});
    AddSprite(e, hand, "ui/hand", 80);
    auto* anim = root->AddComponent<eng::Animator>();
    AddHandStates(*anim, hand);
    return root;
  });
  RegisterPanelTemplates(engine);
  RegisterMakerPanels(engine);
  RegisterMessagePanel(engine);
}

// --- Boot scene ----------------------------------------------------------------------------------

void GameScenes::BuildBoot(eng::Engine& e) {
  const BootConfig& c = config_;
  auto* services = game::GameServices::Find(e);

  // Main camera.
  GameObject* camObj = e.CreateObject("Main Camera");
  camObj->SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->orthographicSize = c.minSizeCam;
  eng::Camera::SetMain(cam);
  e.DontDestroyOnLoad(camObj);

  // Game flow.
  GameObject* gmObj = e.CreateObject("GameManager");
  auto* gm = gmObj->AddComponent<game::GameManager>();
  // Skins: one skin set, ten colours, three size families; each also marked for colour-blind mode.
  auto family = [&](int size, game::SkinHead& head, game::SkinBody& body) {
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
  };
  family(4, gm->skinHead_4, gm->skinBody_4);
  family(6, gm->skinHead_6, gm->skinBody_6);
  family(10, gm->skinHead_10, gm->skinBody_10);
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

  // The transition overlay: its own camera, far from the board, drawn above everything.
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

  // Board.
  GameObject* lmObj = e.CreateObject("LevelManager");
  auto* lm = lmObj->AddComponent<game::LevelManager>();
  auto* planner = lmObj->AddComponent<game::RefreshDataLoadlevel>();
  planner->gameManager = gm;
  planner->levelManager = lm;
  lm->refresData = planner;
  lm->gameManager = gm;
  gm->levelManager = lm;
  lm->mainCam = cam;

  // Board floor: a tiled field under the snakes.
  GameObject* floor = Child(e, lmObj, "Floor", {0, (c.topWallY - 13) / 2, 2});
  auto* floorSprite = AddSprite(e, floor, "board/tile", kOrderBoardFloor, {14, c.topWallY + 13});
  floorSprite->tiled = true;
  floorSprite->tiles = {14, c.topWallY + 13};

  // Walls: boxes standing just outside the board's edges; the left and right ones are moved to the
  // screen's edges at every level start.
  auto wall = [&](const char* name, Vec3 pos, eng::Vec2 halfExtents, eng::Vec2 offset) {
    GameObject* w = Child(e, lmObj, name, pos);
    w->SetTag(std::string(game::tags::kWall));
    w->SetLayer(game::layers::kBoard);
    eng::ShapeDef box;
    box.kind = eng::ShapeKind::Box;
    box.halfExtents = halfExtents;
    box.center = offset;
    w->AddComponent<eng::Collider>(box, false);
    return w;
  };
  float t = c.wallThickness;
  GameObject* top = wall("WallTop", {0, c.topWallY, 0}, {40, t / 2}, {0, t / 2});
  GameObject* bottom = wall("WallBottom", {0, kBoardBottomY, 0}, {40, t / 2}, {0, -t / 2});
  GameObject* left = wall("WallLeft", {-kBoardHalfWidth, 0, 0}, {t / 2, 40}, {-t / 2, 0});
  GameObject* right = wall("WallRight", {kBoardHalfWidth, 0, 0}, {t / 2, 40}, {t / 2, 0});
  auto* wt = top->AddComponent<game::WallController>();
  wt->wallTop = true;
  auto* wb = bottom->AddComponent<game::WallController>();
  wb->wallBottom = true;
  left->AddComponent<game::WallController>()->wallLeft = true;
  right->AddComponent<game::WallController>()->wallRight = true;
  for (auto* w : {wt, wb}) {
    w->posMove.push_back(Child(e, w->gameObject(), "End0"));
    w->posMove.push_back(Child(e, w->gameObject(), "End1"));
  }
  lm->wallTop = wt;
  lm->wallBottom = wb;
  lm->wallLeft = left;
  lm->wallRight = right;
  // The board's edge drawn along the top wall.
  AddSprite(e, Child(e, top, "Edge", {0, 0.12f, 1}), "board/wall_h", kOrderBoardFloor + 5, {14, 0.3f})
      ->tiled = true;
  if (auto* r = top->Find("Edge")->GetComponent<eng::SpriteRenderer>()) r->tiles = {14, 1};
  AddSprite(e, Child(e, bottom, "Edge", {0, -0.12f, 1}), "board/wall_h", kOrderBoardFloor + 5, {14, 0.3f})
      ->tiled = true;
  if (auto* r = bottom->Find("Edge")->GetComponent<eng::SpriteRenderer>()) r->tiles = {14, 1};

  // Slots.
  GameObject* slotsRoot = Child(e, lmObj, "Slots");
  float slotH = c.slotTop - c.slotBottom;
  for (size_t i = 0; i < c.slots.size(); ++i) {
    const SlotDef& s = c.slots[i];
    GameObject* slot =
        Child(e, slotsRoot, "Park_" + std::to_string(i), {s.x, (c.slotTop + c.slotBottom) / 2, 1});
    slot->SetLayer(game::layers::kBoard);
    auto* park = slot->AddComponent<game::ParkManager>();
    park->levelManager = lm;
    park->indexPark = static_cast<int>(i);
    park->parkVip = s.kind == SlotKind::Vip;
    park->parkVideo = s.kind == SlotKind::Buy;
    const char* pic = park->parkVip ? "slot/vip" : "slot/normal";
    park->sprite = AddSprite(e, slot, pic, kOrderSlots, {c.slotWidth, slotH});
    if (park->parkVideo) {
      // A bought slot shows the locked bay under its lock label until it opens.
      GameObject* lockedBay = Child(e, slot, "LockedBay");
      AddSprite(e, lockedBay, "slot/locked", kOrderSlots - 1, {c.slotWidth, slotH});
    }
    GameObject* label = Child(e, slot, "Label", {0, 0, -0.1f});
    const char* labelPic = park->parkVip ? "slot/label_vip" : "slot/label_lock";
    AddSprite(e, label, labelPic, kOrderSlots + 2,
              park->parkVip ? eng::Vec2{1.3f, 0.5f} : eng::Vec2{0.9f, 0.9f});
    if (park->parkVip) label->SetLocalPosition({0, slotH / 2 - 0.35f, -0.1f});
    Child(e, label, "Glow");  // the VIP tap hides this first child
    park->namePark = label;
    if (!park->parkVip && !park->parkVideo) label->SetActive(false);  // normal slots have no label
    park->posMovePark.push_back(Point(e, slot, "In0", {s.x, c.routeY, 0}));
    park->posMovePark.push_back(Point(e, slot, "In1", {s.x, c.parkY, 0}));
    park->posDonePark.push_back(Point(e, slot, "Out0", {s.x, c.exitY, 0}));
    if (park->parkVideo) {
      eng::ShapeDef box;
      box.kind = eng::ShapeKind::Box;
      box.halfExtents = {c.slotWidth / 2, slotH / 2};
      slot->AddComponent<eng::Collider>(box, true);
    }
    lm->listPark.push_back(park);
  }
  // The hint that points at the VIP slot.
  GameObject* vipHint = Child(e, slotsRoot, "TutParkVip", {c.slots[0].x, c.slotTop + 0.5f, 0});
  GameObject* vipArrow = Child(e, vipHint, "Arrow");
  AddSprite(e, vipArrow, "slot/vip_hint", kOrderSlots + 10);
  AddBobStates(*vipHint->AddComponent<eng::Animator>(), vipArrow, 0.15f);
  vipHint->SetActive(false);
  lm->tut_ParkVip = vipHint;

  // Food belt.
  GameObject* belt = Child(e, lmObj, "Belt", {0, c.beltY, 1});
  GameObject* track = Child(e, belt, "Track", {0.5f, 0, 0});
  constexpr float kBeltHeight = 0.8f;
  auto* trackSprite = AddSprite(e, track, "belt/track", kOrderBelt, {11, kBeltHeight});
  // Parked bodies keep a little clear of the belt's top edge.
  lm->parkFloorY = c.beltY + kBeltHeight / 2 + 0.06f;
  trackSprite->tiled = true;
  trackSprite->tiles = {11, 1};
  GameObject* endCap = Child(e, belt, "End", {c.posFoodMove.back().x - 0.6f, 0, 0});
  AddSprite(e, endCap, "belt/end", kOrderBelt + 1, {1.0f, 1.0f});
  lm->animBangChuyen = belt->AddComponent<eng::Animator>();
  AddBeltStates(*lm->animBangChuyen, track);
  lm->animBangChuyen->SetEnabled(false);
  lm->posInsFood = Point(e, belt, "FoodStart", c.posInsFood);
  for (size_t i = 0; i < c.posFoodMove.size(); ++i)
    lm->posFoodMove.push_back(Point(e, belt, "FoodPath" + std::to_string(i), c.posFoodMove[i]));
  GameObject* counter = Child(e, endCap, "Counter", {0, -0.02f, -0.1f});
  lm->txtSumFood = counter->AddComponent<eng::TextRenderer>();
  lm->txtSumFood->text = "0";
  lm->txtSumFood->height = 0.42f;
  lm->txtSumFood->sortingOrder = kOrderBelt + 3;
  auto* fit = counter->AddComponent<FitWorldText>();
  fit->text = lm->txtSumFood;
  fit->fullHeight = lm->txtSumFood->height;

  // Interface.
  auto* ui = BuildHud(e, gm, lm);
  BuildMakerOverlays(e, gm, ui);

  // Sound.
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
  if (sounds_) {
    am->music_Home = &sounds_->music_Home;
    am->music_GamePlay = &sounds_->music_GamePlay;
    am->sound_BtnClick = &sounds_->sound_BtnClick;
    am->sound_Eff_Coin = &sounds_->sound_Eff_Coin;
    am->sound_Snake_DoneMove = &sounds_->sound_Snake_DoneMove;
    am->sound_Snake_EatFood = &sounds_->sound_Snake_EatFood;
    am->sound_PhaoHoa = &sounds_->sound_PhaoHoa;
    am->sound_Win = &sounds_->sound_Win;
  }

  e.CreateObject("Tidewave_Api")->AddComponent<game::Tidewave_Api>();

  // The loading screen: not kept, so the first level scene replaces it.
  BuildLoadingScreen(e);
}

// --- Level scene ---------------------------------------------------------------------------------

namespace {

game::SnakeManager* BuildSnake(eng::Engine& e, const SnakeDef& def, const BootConfig& c) {
  SnakeGeometry g = GeometryOf(def, c);
  GameObject* root = e.CreateObject("Snake_" + std::to_string(def.id));
  root->SetPosition({def.position.x, def.position.y, 0});
  root->SetEulerAngles({0, 0, def.angle});
  root->SetTag(std::string(game::tags::kBotHead));
  root->SetLayer(game::layers::kSnake);
  auto* s = root->AddComponent<game::SnakeManager>();
  s->id = def.id;
  s->snakeColor = def.color;
  s->snakeType = def.kind;
  s->sumFood = def.size;
  s->bodyStart = def.bodyStart;

  eng::ShapeDef capsule;
  capsule.kind = eng::ShapeKind::Capsule;
  capsule.radius = g.radius;
  capsule.center = {(g.front + g.back) / 2, 0};
  capsule.halfLength = std::max(0.0f, (g.front - g.back) / 2 - g.radius);
  s->boxBody = root->AddComponent<eng::Collider>(capsule, false);

  GameObject* head = Child(e, root, "Head");
  s->headPart = head;
  s->head2D = AddSprite(e, head, "", 1);
  s->animHead = head->AddComponent<eng::Animator>();
  AddHeadStates(*s->animHead, head);
  s->animHead->SetEnabled(false);
  GameObject* tongueHolder = Child(e, head, "Tongue", {g.headRadius * 0.85f, 0, 0.01f});
  AddSprite(e, tongueHolder, "snake/tongue", 0);
  tongueHolder->SetLocalScale({0, 1, 1});
  s->animLuoi = tongueHolder->AddComponent<eng::Animator>();
  AddTongueStates(*s->animLuoi, tongueHolder);
  s->animLuoi->SetEnabled(false);

  // The arrow sits a little back on the head, smaller than the head, so the eyes show round it.
  GameObject* arrow = Child(e, root, "Arrow", {-0.07f, 0, -0.05f});
  AddSprite(e, arrow, "snake/arrow", 3);
  const float arrowScale = g.headRadius * 1.7f / 0.58f * 0.72f;
  arrow->SetLocalScale({arrowScale, arrowScale, 1});
  s->objArrow = arrow;
  GameObject* question = Child(e, root, "Question", {0, 0.05f, -0.05f});
  AddSprite(e, question, "snake/question_mark", 4);
  question->SetActive(false);
  s->objQuestion = question;

  s->posStart = Child(e, root, "PosStart", {1.5f, 0, 0});
  s->posRaycast1 = Child(e, root, "Ray1", {0, g.radius * 0.92f, 0});
  s->posRaycast2 = Child(e, root, "Ray2", {0, -g.radius * 0.92f, 0});

  GameObject* body = Child(e, root, "ParentBody");
  for (int i = 0; i <= def.size; ++i) Child(e, body, "P" + std::to_string(i));
  s->parentBody = body;
  return s;
}

}  // namespace

void GameScenes::BuildLevel(eng::Engine& e, const LevelData& level) {
  GameObject* root = e.CreateObject("Level");
  auto* data = root->AddComponent<game::DataLevel>();
  data->changeSizeCam = level.changeSizeCam;
  data->sizeCamNew = level.sizeCamNew;
  data->deltaX = level.deltaX;
  data->levelFileName = std::filesystem::path(level.file).filename().string();
  data->listColorRandom = level.listColorRandom;
  std::map<int, game::SnakeManager*> byId;
  GameObject* snakes = Child(e, root, "Snakes");
  (void)snakes;
  for (const SnakeDef& def : level.snakes) {
    game::SnakeManager* s = BuildSnake(e, PlacedSnake(def, level), config_);
    byId[def.id] = s;
    data->listSnake.push_back(s);
  }
  for (int id : level.solution) data->Lst_CoilRushs_Succes.push_back(byId[id]);
  for (int id : level.questions) data->listSnakeQuestion.push_back(byId[id]);
  for (const GarageDef& g : level.garages) data->listGara.push_back(BuildGarage(e, g, config_, byId));
  for (const ConveyorDef& c : level.conveyors)
    data->listBangChuyen.push_back(BuildConveyor(e, c, config_, byId));
}

}  // namespace content
