#pragma once
// Base of every component: behaviour attached to a scene object. Hooks are
// opt-in: a component type pays per frame only for the hooks it overrides.
#include <cstdint>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;

enum HookBits : uint32_t {
    kHookFrame = 1u << 0,
    kHookFixedStep = 1u << 1,
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) {
        if (on != enabled_) ++switchEpoch_;
        enabled_ = on;
    }
    // Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool HasStarted() const { return started_; }
    // Moves whenever a component is added, created, or switched on or off.
    static uint64_t SwitchEpoch() { return switchEpoch_; }

    // Creation: the object's fields are loaded, its siblings and the rest of its
    // template exist and references are resolved; other objects' creation hooks
    // may not have run yet. Runs when the object is first active.
    virtual void OnCreate() {}
    // Start: before the first frame or fixed-step hook; every object of the scene exists.
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnFixedStep() {}
    // Contacts (both sides are told). `other` is the other side's collider.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnApplicationQuit() {}
    // Just before the component goes away (scene unload, destroy).
    virtual void OnDestroy() {}

    // Timed routines, owned by this component: they end quietly when it is
    // destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // The first live component of type T on this component's object (callers
    // include GameObject.h, which this header only names).
    template <class T>
    T* GetComponent() const {
        const typename Deferred<T, GameObject>::type* go = owner_;
        return go->template GetComponent<T>();
    }

  private:
    // GameObject, named through T so that it need only be complete where GetComponent is used.
    template <class T, class U>
    struct Deferred {
        using type = U;
    };
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool dying_ = false;
    uint32_t hooks_ = 0;
    // Counts switches that may let a waiting component start: enables,
    // creations and new components (the engine's start pass skips a frame when
    // neither this nor the hierarchy moved).
    static inline uint64_t switchEpoch_ = 0;
};

// Which per-frame hooks a component type overrides, found at compile time.
template <class T>
constexpr uint32_t HooksOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) m |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnFixedStep), void (Component::*)()>)
        m |= kHookFixedStep;
    return m;
}

}  // namespace eng
