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
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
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

class Engine {
 public:
  static constexpr float kFixedStep = 0.02f;

  explicit Engine(uint64_t seed = 0, bool seeded = false);
  ~Engine();
  /// Destroys every object (their hooks run while the modules are still plugged in). The owner of
  /// the modules calls it before taking them away; the destructor calls it too.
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
  double Time() const { return time_; }
  float DeltaTime() const { return deltaTime_; }
  uint64_t FrameCount() const { return frame_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int TargetFrameRate() const { return targetFrameRate_; }

  // --- Services ------------------------------------------------------------------------------
  Scheduler& Sequences() { return scheduler_; }
  TweenManager& Tweens() { return tweens_; }
  ObjectPool& Pool() { return *pool_; }
  Input& GetInput() { return input_; }
  ScriptedInput& Script() { return script_; }
  Random& Rng() { return random_; }
  Log& GetLog() { return log_; }
  void AddModule(EngineModule* module) { modules_.push_back(module); }
  void RemoveModule(EngineModule* module);
  template <class T>
  T* FindModule() const {
    for (auto* m : modules_)
      if (auto* t = dynamic_cast<T*>(m)) return t;
    return nullptr;
  }

  /// Every live component of type T on active objects (slow; for tests and tools).
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }

 private:
  friend class GameObject;
  friend class Component;
  void Register(Component* c);
  void NotifyAttached(Component* c);
  void DestroyRecursive(GameObject* obj);
  void UnloadScene();
  void RunStarts();
  void FreeGraveyard();
  void ActivatePending();

  ObjectTable table_;
  std::vector<std::unique_ptr<GameObject>> owned_;  // by slot index
  std::vector<GameObject*> creationOrder_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<Component*> components_;
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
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

  double time_ = 0;
  float deltaTime_ = 0;
  double fixedAccumulator_ = 0;
  uint64_t frame_ = 0;
  int targetFrameRate_ = 60;
};

}  // namespace eng
