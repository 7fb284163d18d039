/*
 * Keeps an object's active state and tells the engine when that state flips or a component is
 * added, so that hooks and routines follow it.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace eng {

GameObject::GameObject(std::string objectName) : transform_(this) {
    name = std::move(objectName);
}

GameObject::~GameObject() {
    // Components go first, while the object they point at still exists.
    components_.clear();
}

// The parent answers from its own cached value when that is current, so a deep tree is climbed
// once per epoch.
bool GameObject::activeInHierarchy() const {
    if (activeEpoch_ != hierarchyEpoch_) {
        const Transform* parent = transform_.parent();
        activeCached_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
        activeEpoch_ = hierarchyEpoch_;
    }
    return activeCached_;
}

// Compares the state before and after, because under an inactive parent the flag changes nothing
// in the hierarchy and the engine need not hear of it.
void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    HierarchyChanged();
    const bool now = activeInHierarchy();
    if (was && !now) Engine::Get().OnDeactivated(this);
    if (!was && now) Engine::Get().OnActivated(this);
}

Component* GameObject::AddComponentRaw(std::unique_ptr<Component> c, uint32_t hooks) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    Engine::Get().OnComponentAdded(raw, hooks);
    return raw;
}

}  // namespace eng
