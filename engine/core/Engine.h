// The engine: owns every object, runs the frame, loads scenes by build index.
//
// One frame, in this order:
//   1. activate a scene whose background load was allowed to activate;
//   2. Start for components that have not started;
//   3. fixed steps (0.02 s each, as many as the elapsed time needs), each: FixedUpdate hooks,
//      then the modules' AfterFixedStep (physics: trigger contacts);
//   4. input: scripted input is fed, then modules handle pointer events (interface first);
//   5. Update hooks;
//   6. timed sequences that are due, and the pool's delayed returns;
//   7. tweens, then the modules' Animate (animators);
//   8. the modules' Render;
//   9. end-of-frame sequences; destroyed objects are freed.
// Frame time is real time (capped) in a window and exactly 1/60 s headless; the caller decides.
// While time is held (the game paused in the background) steps 3, 6 and 7 see no time pass.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/core/Tween.h"

namespace eng {

class ObjectPool;

/// A subsystem plugged into the frame (physics, rendering, interface, animators).
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void AfterFixedStep() {}
  /// Input phase. Modules are asked in the order they were added.
  virtual void HandleInput(Input& /*input*/) {}
  virtual void Animate(float /*dt*/) {}
  virtual void Render() {}
  /// An object is being destroyed (drop anything that points at it).
  virtual void OnObjectDestroyed(GameObject* /*obj*/) {}
};

/// Where scenes come from: index 0 is the boot scene, 1..n the levels.
class SceneFactory {
 public:
  virtual ~SceneFactory() = default;
  /// Number of build indices (boot scene included).
  virtual int SceneCount() const = 0;
  /// Reads and checks what the scene needs (files). False with a message when it cannot be built.
  virtual bool Prepare(int buildIndex, std::string* error) = 0;
  /// Creates the scene's objects (called inside a creation batch).
  virtual void Build(Engine& engine, int buildIndex) = 0;
};

/// A scene load in the background; it activates once allowSceneActivation is set.
struct AsyncSceneLoad {
  int buildIndex = -1;
  bool allowSceneActivation = false;
  float progress = 0;   // 0.9 once prepared and waiting for activation, 1 when active
  bool isDone = false;  // activated (or failed)
  bool failed = false;
  std::string error;
};

using TemplateFactory = std::function<GameObject*(Engine&)>;

/// The live components of one type, in creation order, as the engine keeps them (see Engine::All).
/// Components destroyed earlier in this frame are skipped. Components made while iterating are not
/// visited. Do not hold one across a frame.
template <class T>
class ComponentRange {
 public:
  class iterator {
   public:
    iterator(const std::vector<Component*>* items, size_t i, size_t end) : items_(items), i_(i), end_(end) {
      Skip();
    }
    T* operator*() const { return static_cast<T*>((*items_)[i_]); }
    iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    void Skip() {
      while (i_ < end_ && (*items_)[i_]->Destroyed()) ++i_;
    }
    const std::vector<Component*>* items_;
    size_t i_, end_;
  };
  explicit ComponentRange(const std::vector<Component*>& items) : items_(&items), end_(items.size()) {}
  iterator begin() const { return iterator(items_, 0, end_); }
  iterator end() const { return iterator(items_, end_, end_); }
  bool empty() const { return begin() == end(); }

 private:
  const std::vector<Component*>* items_;
  size_t end_;
};

class Engine {
 public:
  static constexpr float kFixedStep = 0.02f;

  explicit Engine(uint64_t seed = 0, bool seeded = false);
  ~Engine();
  /// Destroys every object (their hooks run while the modules are still plugged in). The owner of
  /// the modules calls it before taking them away; the destructor calls it too. Roots go in
  /// creation order, and each root's objects are freed once their hooks ran: a later root's hooks
  /// reach an earlier one's objects only through ObjectRef / Ref (which read as null), and while it
  /// runs the engine's lists (All, ComponentCount) hold only the components made since it began.
  void Shutdown();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- Objects -------------------------------------------------------------------------------
  /// A new empty object (a root unless `parent` is given).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// Destroys the object and its children now (hooks run now; memory is freed at the end of the frame).
  void Destroy(GameObject* obj);
  /// Marks a root object to survive scene changes.
  void DontDestroyOnLoad(GameObject* obj);
  /// Objects made between Begin and End get Awake/OnEnable at End, all before any Start.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  const ObjectTable& Objects() const { return table_; }
  /// Every live root object (persistent ones included), in creation order.
  std::vector<GameObject*> Roots() const;
  /// First live object with this name anywhere, or null (slow; for tests and tools).
  GameObject* FindObject(std::string_view name) const;

  // --- Templates -----------------------------------------------------------------------------
  void RegisterTemplate(const std::string& name, TemplateFactory factory);
  bool HasTemplate(const std::string& name) const { return templates_.count(name) != 0; }
  /// Builds an instance of a template (in a batch of its own), placed at world pos / rot.
  GameObject* Instantiate(const std::string& name, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr);

  // --- Scenes --------------------------------------------------------------------------------
  void SetSceneFactory(SceneFactory* factory) { sceneFactory_ = factory; }
  SceneFactory* GetSceneFactory() const { return sceneFactory_; }
  /// Loads a scene at once (the old scene's objects go; persistent ones stay).
  bool LoadScene(int buildIndex, std::string* error = nullptr);
  /// Starts a background load; it activates at the start of a frame once allowed.
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex);
  /// Rebuilds the active scene at once.
  bool ReloadActiveScene();
  int ActiveScene() const { return activeScene_; }
  /// Called after a scene was activated (for the app and tests).
  std::function<void(int)> onSceneActivated;

  // --- Frame ---------------------------------------------------------------------------------
  /// Runs one frame of `dt` seconds.
  void Frame(float dt);
  /// Game time: the sum of the frames' times, less the frames run while time was held.
  double Time() const { return time_; }
  /// Seconds of frames run since the start, held or not (scripted input follows this clock).
  double RunTime() const { return runTime_; }
  /// While held, frames still handle input and run their Update hooks, but game time stands still:
  /// no fixed steps, no timed sequence or pooled return comes due, tweens and animators do not move
  /// (DeltaTime() is 0). The game holds time while it is paused in the background.
  void HoldTime(bool held) { timeHeld_ = held; }
  bool TimeHeld() const { return timeHeld_; }
  float DeltaTime() const { return deltaTime_; }
  uint64_t FrameCount() const { return frame_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int TargetFrameRate() const { return targetFrameRate_; }
  /// The game's screen in pixels: what this engine's cameras and interface draw to and what
  /// pointer positions are measured in; eng::Camera reads it. 540 x 960 until the app says
  /// otherwise. Sets an output of that size, all of it the game's.
  void SetScreenSize(int width, int height) {
    output_ = {width > 0 ? width : 1, height > 0 ? height : 1};
    SetScreenArea({0, 0, output_.width, output_.height});
  }
  int ScreenWidth() const { return screenArea_.width; }
  int ScreenHeight() const { return screenArea_.height; }
  /// The screen shapes (width / height) the game is laid out for; an output of another shape
  /// shows the game at the nearest of them, centred, with bands round it. Any shape by default.
  void SetAspectRange(float narrowest, float widest) {
    narrowest_ = narrowest;
    widest_ = widest;
  }
  /// The whole output changed size (a window's drawable, an offscreen target): the game's screen
  /// becomes ScreenAreaOf(output), and pointer positions are measured from its corner.
  void SetOutputSize(PixelSize output) {
    output_ = {output.width > 0 ? output.width : 1, output.height > 0 ? output.height : 1};
    SetScreenArea(ScreenAreaOf(output_));
  }
  PixelSize OutputSize() const { return output_; }
  /// Where the game's screen lies within an output of that size (see SetAspectRange).
  PixelRect ScreenAreaOf(PixelSize output) const { return FitAspect(output, narrowest_, widest_); }
  /// The game's screen within the current output.
  PixelRect ScreenArea() const { return screenArea_; }
  /// This engine's main camera (an eng::Camera; kept here so two engines never share one).
  Component* MainCamera() const { return mainCamera_; }
  void SetMainCamera(Component* camera) { mainCamera_ = camera; }

  // --- Services ------------------------------------------------------------------------------
  Scheduler& Sequences() { return scheduler_; }
  TweenManager& Tweens() { return tweens_; }
  ObjectPool& Pool() { return *pool_; }
  Input& GetInput() { return input_; }
  ScriptedInput& Script() { return script_; }
  Random& Rng() { return random_; }
  Log& GetLog() { return log_; }
  void AddModule(EngineModule* module) {
    modules_.push_back(module);
    moduleCache_.clear();
  }
  void RemoveModule(EngineModule* module);
  /// The first module that is a T, or null. Components ask this many times a frame: the answer is
  /// kept per type until a module is added or removed.
  template <class T>
  T* FindModule() const {
    const size_t slot = ModuleSlot<T>();
    if (slot < moduleCache_.size() && moduleCache_[slot].known)
      return static_cast<T*>(moduleCache_[slot].module);
    T* found = nullptr;
    for (auto* m : modules_)
      if ((found = dynamic_cast<T*>(m))) break;
    if (moduleCache_.size() <= slot) moduleCache_.resize(slot + 1);
    moduleCache_[slot] = {true, found};
    return found;
  }

  /// Every live component of type T (on shown and hidden objects), in creation order, from the
  /// engine's list of that type: nothing is scanned. The first ask for a type makes its list (one
  /// walk over every component); from then on the list is kept as components come and go.
  template <class T>
  ComponentRange<T> All() const {
    return ComponentRange<T>(TypeListOf(std::type_index(typeid(T)), &IsA<T>).items);
  }
  /// All<T>() copied into a vector (for tests and tools that step frames while they hold it).
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (T* t : All<T>()) out.push_back(t);
    return out;
  }
  /// Live components, and those of them on the frame-hook lists (for tests and benchmarks).
  size_t ComponentCount() const { return components_.size() - deadComponents_; }
  size_t UpdateListSize() const { return updaters_.size() + fixedUpdaters_.size(); }
  /// Ticks once at every change of an object's own placement (position, rotation, scale) or
  /// parent; with GameObject::MovedSince it tells whether a world placement worked out earlier
  /// still holds.
  uint64_t TransformClock() const { return transformClock_; }

 private:
  friend class GameObject;
  friend class Component;
  struct TypeList {
    bool (*matches)(const Component*) = nullptr;
    std::vector<Component*> items;
  };
  struct CachedModule {
    bool known = false;
    void* module = nullptr;  // the T* found (null: none)
  };
  /// A small number of its own for each module type asked for (the same in every engine).
  template <class T>
  static size_t ModuleSlot() {
    static const size_t slot = nextModuleSlot_++;
    return slot;
  }
  static inline std::atomic<size_t> nextModuleSlot_{0};
  template <class T>
  static bool IsA(const Component* c) {
    if constexpr (std::is_final_v<T>)
      return HasExactType<T>(*c);  // nothing derives from T (see GameObject::GetComponent)
    else
      return dynamic_cast<const T*>(c) != nullptr;
  }
  TypeList& TypeListOf(std::type_index type, bool (*matches)(const Component*)) const;
  /// Drops destroyed components and objects from every list (only after something died).
  void CompactLists();
  /// The same for the lists of components only (the creation order keeps its places).
  void CompactComponentLists();
  /// Shutdown's steps: the lists let go of everything listed; the objects destroyed so far are
  /// freed; components of objects that live on are listed again.
  void UnlistForShutdown();
  void FreeDestroyedNow();
  /// Frees what is in the graveyard now (freeing may bury more: they wait for the next call).
  void FreeBuried();
  void RelistSurvivors();
  /// On the engine's lists: always, but while a shutdown runs only if made since it began.
  bool Listed(const Component* c) const { return c->serial_ > unlistedUpTo_; }
  void Register(Component* c);
  /// Marks on the hook lists whether `c` is enabled on an active object now (after either changed).
  void RefreshHooks(Component* c);
  /// Renumbers the hook lists' places and marks after they were compacted.
  void ReindexHooks();
  void NotifyAttached(Component* c);
  void DestroyRecursive(GameObject* obj);
  void UnloadScene();
  void RunStarts();
  void QueueStart(Component* c);
  /// Heap order for the start queue: the earliest-created component on top.
  static bool LaterCreated(const Component* a, const Component* b);
  void FreeGraveyard();
  void ActivatePending();

  ObjectTable table_;
  std::vector<std::unique_ptr<GameObject>> owned_;  // by slot index
  std::vector<GameObject*> creationOrder_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<GameObject>> freeing_;  // the graveyard being freed (FreeBuried)
  std::vector<GameObject*> childStack_;               // DestroyRecursive's children, every level of the walk
  // Lists hold destroyed entries (marked dead) until the end of the frame, when CompactLists drops
  // them in one pass: destroying n objects costs O(n), and a frame where nothing died costs nothing.
  std::vector<Component*> components_;
  std::vector<Component*> updaters_;       // components whose class has an Update
  std::vector<Component*> fixedUpdaters_;  // ... a FixedUpdate
  // One bit per place on updaters_ / fixedUpdaters_: set while that component is enabled on an
  // active object, so a frame visits the components that can run and skips the hidden ones a word
  // at a time.
  std::vector<uint64_t> updatersOn_;
  std::vector<uint64_t> fixedUpdatersOn_;
  mutable std::deque<TypeList> typeLists_;  // a deque: ranges keep pointing at their list
  mutable std::unordered_map<std::type_index, size_t> typeListIndex_;
  uint64_t transformClock_ = 0;
  size_t deadComponents_ = 0;
  bool somethingDied_ = false;
  // While a shutdown runs: the serial of the last component made before it (those are on no list).
  uint64_t unlistedUpTo_ = 0;
  std::vector<Component*> pendingAwake_;
  // Components that may be due a Start: pushed when they are enabled (OnEnable) before their
  // first frame, a min-heap by creation order. Hidden components that never start cost nothing.
  std::vector<Component*> startQueue_;
  std::vector<Component*> startDeferred_;
  uint64_t nextSerial_ = 0;
  int batchDepth_ = 0;

  std::map<std::string, TemplateFactory> templates_;
  SceneFactory* sceneFactory_ = nullptr;
  int activeScene_ = -1;
  std::shared_ptr<AsyncSceneLoad> pendingLoad_;

  Scheduler scheduler_;
  TweenManager tweens_;
  std::unique_ptr<ObjectPool> pool_;
  Input input_;
  ScriptedInput script_;
  Random random_;
  Log log_;
  std::vector<EngineModule*> modules_;
  mutable std::vector<CachedModule> moduleCache_;  // by ModuleSlot; cleared when modules_ changes

  double time_ = 0;
  double runTime_ = 0;
  bool timeHeld_ = false;
  float deltaTime_ = 0;
  double fixedAccumulator_ = 0;
  uint64_t frame_ = 0;
  int targetFrameRate_ = 60;
  void SetScreenArea(PixelRect area) {
    screenArea_ = area;
    input_.SetArea(area);
  }
  PixelSize output_{540, 960};
  PixelRect screenArea_{0, 0, 540, 960};
  float narrowest_ = 0, widest_ = 1e9f;
  Component* mainCamera_ = nullptr;
};

}  // namespace eng
