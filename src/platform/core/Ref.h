#pragma once
// A liveness-checked reference to an Object (a scene object or a component).
// Copying is cheap (pointer, slot, generation); Get() returns nullptr once the
// object has been destroyed.
#include <cassert>
#include <type_traits>

#include "platform/core/Object.h"

namespace eng {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        if (p) {
            const Object* o = p;
            slot_ = o->Slot();
            gen_ = o->Generation();
        }
    }

    T* Get() const { return (ptr_ && Object::SlotGeneration(slot_) == gen_) ? ptr_ : nullptr; }
    // Reaching through a reference to an object that is gone is a bug in the
    // caller: debug builds stop here; release builds read null.
    T* operator->() const {
        T* p = Get();
        assert(p && "reached through a Ref to a destroyed or absent object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace eng
