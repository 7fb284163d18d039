#pragma once
// Base of everything in a scene that can be destroyed: scene objects and components.
// Each live object owns a slot in a generation table, so that a Ref to it tests as
// none once it is gone (a handle, never a dangling pointer).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    // A destroy has been requested; the object goes away at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    std::string name;

    // Generation currently held by a slot. It is bumped when the slot's object is
    // released, so a generation once released is never handed out again (short of
    // 2^32 reuses of one slot); 0 is never a live generation.
    static uint32_t SlotGeneration(uint32_t slot) { return generations_[slot]; }
    // Number of live objects (for leak reports and tests).
    static size_t LiveCount() { return liveCount_; }

  private:
    friend class Engine;
    uint32_t slot_;
    uint32_t generation_;
    bool destroyRequested_ = false;

    static std::vector<uint32_t> generations_;
    static std::vector<uint32_t> freeSlots_;
    static size_t liveCount_;
};

}  // namespace eng
