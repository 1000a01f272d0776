/*
 * Passes a component's enabling and timed sequences on to the engine, with the component itself as
 * the sequences' owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace eng {

Component::~Component() {
  if (object_ && ownsSequences_) object_->GetEngine().Sequences().StopOwner(this);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before attachment only the flag is kept; afterwards the update marks are refreshed before
  // OnEnable or OnDisable can run.
  if (!object_) return;
  object_->GetEngine().RefreshHooks(this);
  object_->GetEngine().NotifyAttached(this);
}

void Component::StartSequence(Sequence sequence) {
  Engine& e = GetEngine();
  e.Sequences().Start(this, std::move(sequence), e.Time(), e.FrameCount());
}

void Component::StopAllSequences() {
  GetEngine().Sequences().StopOwner(this);
}

}  // namespace eng
