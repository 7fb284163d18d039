#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
// Create with Engine::CreateObject (or by instantiating a template); destroy
// with Engine::Destroy. The engine owns it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace eng {

class Component;

class GameObject : public Object {
  public:
    explicit GameObject(std::string objectName);
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    bool CompareTag(std::string_view t) const { return tag == t; }
    bool activeSelf() const { return activeSelf_; }
    // Active only if this object and every ancestor is active. Kept until the
    // hierarchy changes anywhere (an activation or a new parent), so that the
    // per-frame searches do not walk every object's ancestors again.
    bool activeInHierarchy() const;
    // Forgets every object's kept activeInHierarchy (any change of activation or parents).
    static void HierarchyChanged() { ++hierarchyEpoch_; }
    // Grows with every such change.
    static uint64_t HierarchyEpoch() { return hierarchyEpoch_; }
    void SetActive(bool active);

    // Survive scene loads (applies to the root of this object's tree).
    bool survivesLoad() const { return survivesLoad_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Adds a component made elsewhere (the asset loader); hooks as given by HooksOf.
    Component* AddComponentRaw(std::unique_ptr<Component> c, uint32_t hooks);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Transform;
    void OnParentChanged() {}
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Transform transform_;
    bool activeSelf_ = true;
    bool survivesLoad_ = false;
    bool dying_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    mutable uint64_t activeEpoch_ = 0;  // hierarchyEpoch_ when activeCached_ was found
    mutable bool activeCached_ = false;
    static inline uint64_t hierarchyEpoch_ = 1;
};

}  // namespace eng

#include "platform/core/Component.h"

namespace eng {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponentRaw(std::move(c), HooksOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->dying_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->dying_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (!c->dying_)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
                if (firstOnly) return;
            }
    for (const Transform* child : transform_.children()) {
        if (firstOnly && !out.empty()) return;
        child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace eng
