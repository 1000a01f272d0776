#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Pool.h"

namespace eng {

bool Engine::LaterCreated(const Component* a, const Component* b) {
  return a->serial_ > b->serial_;
}

Engine::Engine(uint64_t seed, bool seeded) : pool_(std::make_unique<ObjectPool>(*this)) {
  if (seeded) random_.Seed(seed);
}

Engine::~Engine() {
  Shutdown();
  modules_.clear();
  moduleCache_.clear();
  owned_.clear();
}

void Engine::Shutdown() {
  // Hooks may still look at the engine and its modules while objects go.
  tweens_.KillAll();
  // Every root in creation order, each looked at just before its objects go (not in a pass of its
  // own over the whole world first), and its objects freed as soon as their hooks ran, while their
  // memory is still at hand: one pass over the world rather than a pass of hooks and then one of
  // freeing. So that nothing is left pointing at them, the lists first let go of everything listed
  // (the whole world is going); what lives on is listed again at the end. Not inside a creation
  // batch, whose components wait on a list of their own: then everything goes at the end.
  // Objects made by hooks meanwhile are left to the destructor.
  const bool freeAsItGoes = batchDepth_ == 0;
  if (freeAsItGoes) UnlistForShutdown();
  const size_t objects = creationOrder_.size();
  for (size_t i = 0; i < objects; ++i) {
    GameObject* o = creationOrder_[i];
    if (o && !o->destroyed_ && !o->parent_) {
      Destroy(o);
      if (freeAsItGoes) FreeDestroyedNow();
    }
  }
  if (freeAsItGoes) RelistSurvivors();
  FreeGraveyard();
}

void Engine::UnlistForShutdown() {
  unlistedUpTo_ = nextSerial_;
  components_.clear();
  updaters_.clear();
  fixedUpdaters_.clear();
  ReindexHooks();
  startQueue_.clear();
  for (TypeList& t : typeLists_) t.items.clear();
  deadComponents_ = 0;
}

void Engine::FreeDestroyedNow() {
  // Freeing may not run hooks that destroy more objects, but be safe about it.
  while (!graveyard_.empty()) {
    // Only components made during the shutdown are listed; those of them that died go first.
    if (deadComponents_ > 0) CompactComponentLists();
    FreeBuried();
  }
}

void Engine::FreeBuried() {
  if (!freeing_.empty()) {
    // Called again while freeing (from a destructor): what it buried goes on its own.
    auto dead = std::move(graveyard_);
    graveyard_.clear();
    dead.clear();
    return;
  }
  // The graveyard's buffer and this one trade places, so neither is made anew for each root.
  freeing_.swap(graveyard_);
  freeing_.clear();
}

void Engine::RelistSurvivors() {
  const uint64_t upTo = unlistedUpTo_;
  unlistedUpTo_ = 0;
  // Components made before the shutdown whose objects live on (a hook moved them out of the walk's
  // way): back on the lists, ahead of those made since, in creation order.
  std::vector<Component*> back;
  for (GameObject* o : creationOrder_)
    if (o && !o->destroyed_)
      for (const auto& c : o->components_)
        if (!c->dead_ && c->serial_ <= upTo) back.push_back(c.get());
  if (back.empty()) return;
  std::sort(back.begin(), back.end(),
            [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
  auto putBack = [&](std::vector<Component*>& list, auto&& keep) {
    std::vector<Component*> front;
    for (Component* c : back)
      if (keep(c)) front.push_back(c);
    list.insert(list.begin(), front.begin(), front.end());
  };
  putBack(components_, [](const Component*) { return true; });
  putBack(updaters_, [](const Component* c) { return c->hasUpdate_; });
  putBack(fixedUpdaters_, [](const Component* c) { return c->hasFixedUpdate_; });
  for (TypeList& t : typeLists_) putBack(t.items, t.matches);
  ReindexHooks();
  for (Component* c : back)
    if (c->enabledNotified_ && !c->started_) QueueStart(c);
}

// --- Objects -------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  raw->slot_ = table_.Insert(raw);
  if (owned_.size() <= raw->slot_) owned_.resize(raw->slot_ + 1);
  owned_[raw->slot_] = std::move(obj);
  raw->orderIndex_ = creationOrder_.size();
  creationOrder_.push_back(raw);
  if (parent) raw->SetParent(parent, false);
  return raw;
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (obj) obj->Root()->persistent_ = true;
}

std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> roots;
  for (GameObject* o : creationOrder_)
    if (o && !o->destroyed_ && !o->parent_) roots.push_back(o);
  return roots;
}

GameObject* Engine::FindObject(std::string_view name) const {
  for (GameObject* o : creationOrder_)
    if (o && !o->destroyed_ && o->Name() == name) return o;
  return nullptr;
}

void Engine::Destroy(GameObject* obj) {
  if (!obj || obj->dying_) return;  // a hook's Destroy of an object already going is harmless
  if (obj->parent_) {
    auto& siblings = obj->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), obj), siblings.end());
    obj->Leaving();
    obj->parent_ = nullptr;
    obj->Touch();
    obj->RefreshActiveInHierarchy();
  }
  DestroyRecursive(obj);
}

void Engine::DestroyRecursive(GameObject* obj) {
  obj->dying_ = true;
  // The children as they are now, kept on a stack shared by every level of the walk: no list is
  // made per object.
  const size_t from = childStack_.size();
  childStack_.insert(childStack_.end(), obj->children_.begin(), obj->children_.end());
  const size_t to = childStack_.size();
  for (size_t i = from; i < to; ++i) {
    GameObject* child = childStack_[i];
    // Hooks run by the walk may move a child it has not reached yet. Where it is when its turn
    // comes decides: moved under another parent or to the root (or destroyed) it is no longer in
    // this subtree and lives on where it is. One reached is dying and can no longer move, nor can
    // anything be put under it (see SetParent), so no object is left pointing at a freed one.
    if (child->parent_ != obj) continue;
    child->Leaving();
    child->parent_ = nullptr;
    child->Touch();
    // Under an active parent a child's cached state does not change when it is let go.
    if (!obj->activeInHierarchy_) child->RefreshActiveInHierarchy();
    DestroyRecursive(child);
  }
  childStack_.resize(from);
  obj->children_.clear();
  // Hooks first (OnDisable), then the object stops existing for everybody. By index: a hook may
  // add a component (born dead, see AddComponent).
  for (size_t i = 0; i < obj->components_.size(); ++i) {
    Component* comp = obj->components_[i].get();
    if (comp->enabledNotified_) {
      comp->enabledNotified_ = false;
      comp->OnDisable();
    }
    if (comp->ownsSequences_) scheduler_.StopOwner(comp);
  }
  obj->destroyed_ = true;
  obj->RefreshActiveInHierarchy();
  if (obj->tweened_) tweens_.Kill(obj);
  for (auto* m : modules_) m->OnObjectDestroyed(obj);
  // Out of every list at once (they skip dead entries); the lists are compacted at the frame's end.
  for (auto& c : obj->components_) {
    if (c->dead_) continue;  // added while dying: never listed
    c->dead_ = true;
    if (Listed(c.get())) ++deadComponents_;
  }
  creationOrder_[obj->orderIndex_] = nullptr;
  somethingDied_ = true;
  uint32_t slot = obj->slot_;
  graveyard_.push_back(std::move(owned_[slot]));
  table_.Release(slot);
}

void Engine::FreeGraveyard() {
  // The lists let go of the dead before their memory goes. Freeing may not run hooks that destroy
  // more objects, but be safe about it.
  while (somethingDied_ || !graveyard_.empty()) {
    CompactLists();
    FreeBuried();
  }
}

void Engine::CompactLists() {
  if (!somethingDied_) return;
  somethingDied_ = false;
  if (deadComponents_ == components_.size() && table_.LiveCount() == 0) {
    // Everything died (the engine shutting down): every list empties without a look at the dead.
    components_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    ReindexHooks();
    pendingAwake_.clear();
    startQueue_.clear();
    for (TypeList& t : typeLists_) t.items.clear();
    deadComponents_ = 0;
    creationOrder_.clear();
    return;
  }
  CompactComponentLists();
  creationOrder_.erase(std::remove(creationOrder_.begin(), creationOrder_.end(), nullptr),
                       creationOrder_.end());
  for (size_t i = 0; i < creationOrder_.size(); ++i) creationOrder_[i]->orderIndex_ = i;
}

void Engine::CompactComponentLists() {
  auto compact = [](std::vector<Component*>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return !c || c->dead_; }),
               list.end());
  };
  compact(components_);
  compact(updaters_);
  compact(fixedUpdaters_);
  ReindexHooks();
  compact(pendingAwake_);
  compact(startQueue_);
  std::make_heap(startQueue_.begin(), startQueue_.end(), LaterCreated);
  for (TypeList& t : typeLists_) compact(t.items);
  deadComponents_ = 0;
}

// --- Components ----------------------------------------------------------------------------------

namespace {
void SetMark(std::vector<uint64_t>& marks, size_t at, bool on) {
  const size_t word = at >> 6;
  if (marks.size() <= word) marks.resize(word + 1, 0);
  const uint64_t bit = uint64_t{1} << (at & 63);
  if (on)
    marks[word] |= bit;
  else
    marks[word] &= ~bit;
}

// The first place at or after `at` whose mark is set, or `end` (marks may grow meanwhile: they are
// read afresh at each call).
inline size_t NextMarked(const std::vector<uint64_t>& marks, size_t at, size_t end) {
  size_t word = at >> 6;
  if (word >= marks.size()) return end;
  uint64_t bits = marks[word] & (~uint64_t{0} << (at & 63));
  while (bits == 0) {
    if (++word >= marks.size()) return end;
    bits = marks[word];
  }
  const size_t found = (word << 6) + static_cast<size_t>(__builtin_ctzll(bits));
  return found < end ? found : end;
}
}  // namespace

void Engine::RefreshHooks(Component* c) {
  if ((!c->hasUpdate_ && !c->hasFixedUpdate_) || !Listed(c)) return;
  const bool on = !c->dead_ && c->IsActiveAndEnabled();
  if (c->hasUpdate_) SetMark(updatersOn_, c->updateAt_, on);
  if (c->hasFixedUpdate_) SetMark(fixedUpdatersOn_, c->fixedUpdateAt_, on);
}

void Engine::ReindexHooks() {
  updatersOn_.assign((updaters_.size() + 63) / 64, 0);
  fixedUpdatersOn_.assign((fixedUpdaters_.size() + 63) / 64, 0);
  for (size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updateAt_ = static_cast<uint32_t>(i);
  for (size_t i = 0; i < fixedUpdaters_.size(); ++i)
    fixedUpdaters_[i]->fixedUpdateAt_ = static_cast<uint32_t>(i);
  for (Component* c : updaters_) RefreshHooks(c);
  for (Component* c : fixedUpdaters_)
    if (!c->hasUpdate_) RefreshHooks(c);
}

Engine::TypeList& Engine::TypeListOf(std::type_index type, bool (*matches)(const Component*)) const {
  auto [it, fresh] = typeListIndex_.try_emplace(type, typeLists_.size());
  if (fresh) {
    TypeList list;
    list.matches = matches;
    for (Component* c : components_)
      if (c && !c->dead_ && matches(c)) list.items.push_back(c);
    typeLists_.push_back(std::move(list));
  }
  return typeLists_[it->second];
}

void Engine::Register(Component* c) {
  c->serial_ = ++nextSerial_;
  components_.push_back(c);
  if (c->hasUpdate_) {
    c->updateAt_ = static_cast<uint32_t>(updaters_.size());
    updaters_.push_back(c);
  }
  if (c->hasFixedUpdate_) {
    c->fixedUpdateAt_ = static_cast<uint32_t>(fixedUpdaters_.size());
    fixedUpdaters_.push_back(c);
  }
  RefreshHooks(c);
  for (TypeList& t : typeLists_)
    if (t.matches(c)) t.items.push_back(c);
  if (batchDepth_ > 0)
    pendingAwake_.push_back(c);
  else
    NotifyAttached(c);
}

void Engine::NotifyAttached(Component* c) {
  GameObject* obj = c->object_;
  if (!obj || obj->destroyed_ || c->dead_) return;
  bool active = obj->ActiveInHierarchy();
  if (!c->awoken_) {
    if (!active) return;  // Awake comes with the first activation
    if (batchDepth_ > 0) {
      // Awake comes with the batch end. Components made in the batch are listed already; one made
      // earlier on a hidden object and shown inside the batch is not.
      if (std::find(pendingAwake_.begin(), pendingAwake_.end(), c) == pendingAwake_.end())
        pendingAwake_.push_back(c);
      return;
    }
    c->awoken_ = true;
    c->Awake();
    if (obj->destroyed_) return;
    active = obj->ActiveInHierarchy();
  }
  bool should = c->enabled_ && active;
  if (should && !c->enabledNotified_) {
    c->enabledNotified_ = true;
    if (!c->started_) QueueStart(c);
    c->OnEnable();
  } else if (!should && c->enabledNotified_) {
    c->enabledNotified_ = false;
    c->OnDisable();
  }
}

void Engine::EndBatch() {
  if (--batchDepth_ > 0) return;
  // Awakes may create more objects (outside any batch): take the list first.
  auto pending = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (Component* c : pending)
    if (c && !c->dead_) NotifyAttached(c);
}

void Engine::QueueStart(Component* c) {
  startQueue_.push_back(c);
  std::push_heap(startQueue_.begin(), startQueue_.end(), LaterCreated);
}

void Engine::RunStarts() {
  // In creation order, each component that is awake, active and enabled when its turn comes.
  // Starts may create or enable components: those made after the one starting start in this same
  // pass; one made earlier waits for the next frame (it has been passed over).
  uint64_t cursor = 0;
  while (!startQueue_.empty()) {
    std::pop_heap(startQueue_.begin(), startQueue_.end(), LaterCreated);
    Component* c = startQueue_.back();
    startQueue_.pop_back();
    if (c->started_ || c->dead_) continue;
    if (!c->awoken_ || !c->IsActiveAndEnabled()) continue;  // queued again when next enabled
    if (c->serial_ < cursor) {
      startDeferred_.push_back(c);
      continue;
    }
    cursor = c->serial_;
    c->started_ = true;
    c->Start();
  }
  for (Component* c : startDeferred_) QueueStart(c);
  startDeferred_.clear();
}

// --- Templates -----------------------------------------------------------------------------------

void Engine::RegisterTemplate(const std::string& name, TemplateFactory factory) {
  templates_[name] = std::move(factory);
}

GameObject* Engine::Instantiate(const std::string& name, Vec3 position, Quat rotation, GameObject* parent) {
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    log_.Error("no template named \"" + name + "\"");
    return nullptr;
  }
  BeginBatch();
  GameObject* obj = it->second(*this);
  if (obj) {
    if (parent) obj->SetParent(parent, false);
    obj->SetPosition(position);
    obj->SetRotation(rotation);
  }
  EndBatch();
  return obj;
}

// --- Scenes --------------------------------------------------------------------------------------

void Engine::UnloadScene() {
  for (GameObject* root : Roots())
    if (!root->persistent_) Destroy(root);
}

bool Engine::LoadScene(int buildIndex, std::string* error) {
  std::string message;
  if (!sceneFactory_ || buildIndex < 0 || buildIndex >= sceneFactory_->SceneCount()) {
    message = "there is no scene with build index " + std::to_string(buildIndex);
  } else if (!sceneFactory_->Prepare(buildIndex, &message)) {
    // message filled by the factory
  } else {
    UnloadScene();
    activeScene_ = buildIndex;
    BeginBatch();
    sceneFactory_->Build(*this, buildIndex);
    EndBatch();
    if (onSceneActivated) onSceneActivated(buildIndex);
    return true;
  }
  log_.Error(message);
  if (error) *error = message;
  return false;
}

std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(int buildIndex) {
  auto load = std::make_shared<AsyncSceneLoad>();
  load->buildIndex = buildIndex;
  std::string message;
  if (!sceneFactory_ || buildIndex < 0 || buildIndex >= sceneFactory_->SceneCount()) {
    message = "there is no scene with build index " + std::to_string(buildIndex);
  } else if (sceneFactory_->Prepare(buildIndex, &message)) {
    load->progress = 0.9f;
    pendingLoad_ = load;
    return load;
  }
  log_.Error(message);
  load->failed = true;
  load->isDone = true;
  load->error = message;
  return load;
}

bool Engine::ReloadActiveScene() {
  return activeScene_ >= 0 && LoadScene(activeScene_);
}

void Engine::ActivatePending() {
  if (!pendingLoad_ || !pendingLoad_->allowSceneActivation) return;
  auto load = std::move(pendingLoad_);
  pendingLoad_.reset();
  UnloadScene();
  activeScene_ = load->buildIndex;
  BeginBatch();
  sceneFactory_->Build(*this, load->buildIndex);
  EndBatch();
  load->progress = 1;
  load->isDone = true;
  if (onSceneActivated) onSceneActivated(load->buildIndex);
}

// --- Frame ---------------------------------------------------------------------------------------

void Engine::RemoveModule(EngineModule* module) {
  modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
  moduleCache_.clear();
}

void Engine::Frame(float frameSeconds) {
  ++frame_;
  runTime_ += frameSeconds;
  const float dt = timeHeld_ ? 0.0f : frameSeconds;
  deltaTime_ = dt;
  time_ += dt;

  ActivatePending();
  RunStarts();

  fixedAccumulator_ += dt;
  while (fixedAccumulator_ + 1e-7 >= kFixedStep) {
    fixedAccumulator_ -= kFixedStep;
    for (size_t i = NextMarked(fixedUpdatersOn_, 0, fixedUpdaters_.size()); i < fixedUpdaters_.size();
         i = NextMarked(fixedUpdatersOn_, i + 1, fixedUpdaters_.size())) {
      Component* c = fixedUpdaters_[i];
      if (c->started_ && !c->dead_ && c->IsActiveAndEnabled()) c->FixedUpdate();
    }
    for (auto* m : modules_) m->AfterFixedStep();
  }

  script_.Feed(input_, runTime_);
  for (auto* m : modules_) m->HandleInput(input_);

  for (size_t i = NextMarked(updatersOn_, 0, updaters_.size()); i < updaters_.size();
       i = NextMarked(updatersOn_, i + 1, updaters_.size())) {
    Component* c = updaters_[i];
    if (c->started_ && !c->dead_ && c->IsActiveAndEnabled()) c->Update();
  }

  scheduler_.RunDue(time_, frame_);
  pool_->Tick(time_);

  tweens_.Update(dt);
  for (auto* m : modules_) m->Animate(dt);
  for (auto* m : modules_) m->Render();

  scheduler_.RunEndOfFrame(time_, frame_);
  FreeGraveyard();
  input_.BeginFrame();
}

}  // namespace eng
