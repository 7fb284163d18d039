#pragma once
// Internal: where tweens live and how they step. Two parallel arrays in
// creation order: a small hot record the per-frame loop reads for every tween
// (32 bytes; a plain float tween is stepped from it alone) and a cold record
// with everything else. Tweens made during an update wait in a pending list
// until the next update, so callbacks may create, kill or rewind freely.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Compat.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

namespace eng {

enum class TweenChannel : uint8_t {
    FloatPtr,  // hot.out
    Accessor,  // cold.accessor
    Position,  // world position
    LocalPosition,
    PositionAxis,  // one world axis (cold.axis)
    LocalPositionAxis,
    Euler,  // world rotation as Euler degrees
    LocalEuler,
    Rotation,  // world rotation as a quaternion (x, y, z, w)
    LocalScale,
};

enum class TweenShape : uint8_t {
    Lerp,           // from + change * ease
    EulerShortest,  // Lerp with each angle's change wrapped into [-180, 180]
    Slerp,          // quaternion from -> to
    WorldAxisAdd,   // Euler(change * ease) * from
    LocalAxisAdd,   // from * Euler(change * ease)
    Punch,          // from + change * punch shape (ends at from)
    Jump,           // Lerp plus hops on y
};

// Hot flags; a tween with none of them set takes the fast float path.
enum : uint16_t {
    kTweenDead = 1,
    kTweenPaused = 2,
    kTweenWaiting = 4,  // delay running (or not yet started)
    kTweenSlow = 8,     // not a plain float step: other channel, target, update callback, snapping
    kTweenBackward = 16,  // a yo-yo loop playing back
};

struct TweenHot {
    float* out = nullptr;   // FloatPtr: where the value goes
    float elapsed = 0.0f;   // seconds into the current loop; negative while the delay runs
    float duration = 0.0f;  // seconds per loop
    float rate = 0.0f;      // 1 / duration (0 for zero-length tweens)
    float from = 0.0f;      // FloatPtr: value at start
    float change = 0.0f;    // FloatPtr: end - start
    uint16_t flags = kTweenWaiting;
    Ease ease = Ease::OutQuad;
    TweenChannel channel = TweenChannel::FloatPtr;
};

struct TweenCold {
    uint32_t slot = 0;
    uint64_t id = 0;
    bool hasTarget = false;
    Ref<Object> target;
    Transform* transform = nullptr;
    std::unique_ptr<tween_detail::Accessor> accessor;
    TweenShape shape = TweenShape::Lerp;
    uint8_t axis = 0;
    bool relative = false;
    bool snapping = false;
    bool started = false;  // start values have been read
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int64_t loopIndex = 0;
    uint32_t epoch = 0;  // bumped by Rewind/Restart so a callback's rewind is noticed
    float delay = 0.0f;
    glm::vec4 from{0.0f}, to{0.0f},
        change{0.0f};  // `to`: the end value, or the offset when relative
    float end = 0.0f;  // FloatPtr end value
    float punchVibrato = 10.0f, punchElasticity = 1.0f;
    float jumpPower = 0.0f;
    int jumps = 1;
    std::function<void()> onUpdate, onComplete;
};

struct TweenStore {
    static TweenStore& Get();

    Tween Add(TweenHot hot, TweenCold cold);
    // Looks a handle up (main or pending list); nullptrs if it names no live tween.
    bool Locate(const Tween& t, TweenHot*& hot, TweenCold*& cold);

    void Update(float dt);
    void Clear();
    // Calls fn(hot, cold) for every live tween, main list then pending.
    template <class Fn>
    int ForEachLive(Fn&& fn);

    void MarkDead(TweenHot& h);
    void Rewind(TweenHot& h, TweenCold& c);
    void Restart(TweenHot& h, TweenCold& c);
    static void RefreshSlow(TweenHot& h, const TweenCold& c);
    size_t LiveCount() const;

    std::vector<TweenHot> hot;
    std::vector<TweenCold> cold;
    std::vector<TweenHot> pendingHot;
    std::vector<TweenCold> pendingCold;

  private:
    static constexpr uint32_t kPendingBit = 0x80000000u;
    struct Slot {
        uint32_t generation = 1;
        uint32_t where = 0;  // index into hot/cold, or kPendingBit | index into the pending lists
    };

    void Step(size_t i, float dt);
    void Startup(TweenHot& h, TweenCold& c);
    void Apply(TweenHot& h, TweenCold& c, float position);
    glm::vec4 Read(const TweenHot& h, const TweenCold& c) const;
    void Write(TweenHot& h, TweenCold& c, const glm::vec4& v);
    void MergePending();
    void Compact();
    void FreeSlot(uint32_t slot);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    bool updating_ = false;
    bool clearRequested_ = false;
    bool dirty_ = false;  // some tween died since the last compaction
};

template <class Fn>
int TweenStore::ForEachLive(Fn&& fn) {
    int n = 0;
    // Index loops: fn may add tweens (to the pending list) or rewind ones that call back.
    for (size_t i = 0; i < hot.size(); ++i)
        if (!(hot[i].flags & kTweenDead) && (!cold[i].hasTarget || cold[i].target))
            n += fn(hot[i], cold[i]) ? 1 : 0;
    for (size_t i = 0; i < pendingHot.size(); ++i)
        if (!(pendingHot[i].flags & kTweenDead) &&
            (!pendingCold[i].hasTarget || pendingCold[i].target))
            n += fn(pendingHot[i], pendingCold[i]) ? 1 : 0;
    return n;
}

}  // namespace eng

static_assert(!eng::kPointers64 || sizeof(eng::TweenHot) == 32,
              "the hot record is sized for two per cache line");
