/*
 * Holds the Component methods that need GameObject or Engine to be complete types, which the
 * header only names or leaves out; they forward to the owner or the engine.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
    // Needs owner_ set if enabled, since it starts null.
    return enabled_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Get().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    Engine::Get().StopRoutine(handle);
}
void Component::StopAllRoutines() {
    Engine::Get().StopRoutinesOf(this);
}

}  // namespace eng
