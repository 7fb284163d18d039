// Stepping, starting and writing tweens; the hot loop with its float fast path.
#include "platform/tween/TweenStore.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/core/Transform.h"

namespace eng {

namespace {

glm::quat ToQuat(const glm::vec4& v) {
    // The glm constructor takes w first while the vector keeps it last, so the components are
    // reordered here and back again in FromQuat.
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 FromQuat(const glm::quat& q) {
    return glm::vec4(q.x, q.y, q.z, q.w);
}

// Change of angle the short way round, in [-180, 180].
float WrapAngle(float degrees) {
    // fmod keeps the sign and leaves less than one full turn, so a single correction is enough:
    // 350 becomes -10 and -270 becomes 90.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

// Offset factor of a punch at normalised time p: `vibrato` half swings under a
// linear decay, the swings past the start scaled by the elasticity; 0 at both ends.
float PunchShape(float p, float vibrato, float elasticity) {
    if (p <= 0.0f || p >= 1.0f) return 0.0f;
    // With vibrato 2, p = 0.25 gives 1 * 0.75 = 0.75, and p = 0.75 gives -1 * 0.25 = -0.25, which
    // is then scaled by the elasticity.
    const float s = std::sin(ease::kPi * vibrato * p) * (1.0f - p);
    return s < 0.0f ? s * elasticity : s;
}

// Height factor of a hop at progress e: `jumps` parabolas, each 0 at its ends and 1 at its top.
float JumpArc(float e, int jumps) {
    float a = e * float(jumps);
    // Keeps the fraction of the current hop: with 2 jumps, e = 0.25 gives a = 0.5, the top of the
    // first hop. The floor also keeps a in range when an overshooting curve takes e below 0 or
    // above 1.
    a -= std::floor(a);
    return 4.0f * a * (1.0f - a);
}

}  // namespace

TweenStore& TweenStore::Get() {
    static TweenStore store;
    return store;
}

// Puts the tween on the pending lists even when no update is running; the next Update moves it to
// the main lists. Callbacks can therefore create tweens while Step holds references into hot and
// cold.
Tween TweenStore::Add(TweenHot h, TweenCold c) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.push_back({});
    }
    // The slot records where the tween is stored, with kPendingBit telling the pending lists from
    // the main ones. Handles stay good when the tween moves, because only this entry changes.
    slots_[slot].where = kPendingBit | uint32_t(pendingHot.size());
    c.slot = slot;
    // A delay is negative elapsed time: 0.5 s starts at -0.5 and the tween begins once the sum
    // reaches 0.
    h.elapsed = -c.delay;
    // The reciprocal lets each frame multiply instead of divide. A zero duration gets rate 0, and
    // Step sends such a tween straight to its end.
    h.rate = h.duration > 0.0f ? 1.0f / h.duration : 0.0f;
    RefreshSlow(h, c);
    pendingHot.push_back(h);
    pendingCold.push_back(std::move(c));
    return Tween(slot, slots_[slot].generation);
}

// Resolves a handle to its two records, or sets both pointers to null and returns false. The
// pointers lead into vectors, so they must not be kept across an Add, a merge or a compaction.
bool TweenStore::Locate(const Tween& t, TweenHot*& h, TweenCold*& c) {
    h = nullptr;
    c = nullptr;
    if (t.generation_ == 0 || t.slot_ >= slots_.size() ||
        slots_[t.slot_].generation != t.generation_)
        return false;
    const uint32_t where = slots_[t.slot_].where;
    if (where & kPendingBit) {
        const uint32_t k = where & ~kPendingBit;
        if (k >= pendingHot.size()) return false;
        h = &pendingHot[k];
        c = &pendingCold[k];
    } else {
        if (where >= hot.size()) return false;
        h = &hot[where];
        c = &cold[where];
    }
    // A dead tween keeps its slot and generation until Compact, so the generation check alone
    // would still accept it; a destroyed target counts as ended at once.
    if ((h->flags & kTweenDead) || (c->hasTarget && !c->target)) {
        h = nullptr;
        c = nullptr;
        return false;
    }
    return true;
}

// Sets the flag that keeps a tween off the fast path in Update. It has to run again after a change
// to the target, onUpdate or snapping, or the fast path would ignore them. onComplete does not
// count, since finishing always goes through Step.
void TweenStore::RefreshSlow(TweenHot& h, const TweenCold& c) {
    const bool slow =
        h.channel != TweenChannel::FloatPtr || c.hasTarget || c.onUpdate || c.snapping;
    h.flags = slow ? uint16_t(h.flags | kTweenSlow) : uint16_t(h.flags & ~kTweenSlow);
}

// Only flags the tween; Compact removes it later, so indices do not shift while the list is being
// walked.
void TweenStore::MarkDead(TweenHot& h) {
    h.flags |= kTweenDead;
    dirty_ = true;
}

size_t TweenStore::LiveCount() const {
    size_t n = 0;
    // Uses the same test as Locate, so a tween whose target is gone is not counted even before
    // Step marks it.
    for (size_t i = 0; i < hot.size(); ++i)
        if (!(hot[i].flags & kTweenDead) && (!cold[i].hasTarget || cold[i].target)) ++n;
    for (size_t i = 0; i < pendingHot.size(); ++i)
        if (!(pendingHot[i].flags & kTweenDead) &&
            (!pendingCold[i].hasTarget || pendingCold[i].target))
            ++n;
    return n;
}

// ------------------------------------------------------------------ frame

void TweenStore::Update(float dt) {
    if (updating_) return;  // a callback driving the clock itself: ignored
    MergePending();
    // With a zero or negative dt nothing steps, but pending tweens have been merged and dead ones
    // are still removed below.
    if (dt > 0.0f) {
        updating_ = true;
        // Nothing appends to the main list while it is walked (new tweens go
        // to the pending list), so this pointer stays valid.
        TweenHot* const hp = hot.data();
        const size_t n = hot.size();
        size_t i = 0;
        while (i < n) {
            // Plain float tweens mid-way: a tight loop with no calls for the default curve.
            for (; i < n; ++i) {
                TweenHot& h = hp[i];
                // Any flag, whether slow, paused, waiting, backward or dead, sends the tween to
                // Step.
                if (h.flags != 0) break;
                const float e = h.elapsed + dt;
                // A tween that would reach its end this frame goes to Step for looping and
                // completion. elapsed is not stored yet, so Step adds dt once and not twice. The
                // negated test also sends a NaN there.
                if (!(e < h.duration)) break;
                h.elapsed = e;
                const float t = e * h.rate;
                const float k = h.ease == Ease::OutQuad ? ease::OutQuad(t) : Evaluate(h.ease, t);
                *h.out = h.from + h.change * k;
            }
            if (i == n) break;
            Step(i++, dt);
            // A callback has called Clear, which marked everything dead, so the rest of the walk
            // is pointless.
            if (clearRequested_) break;
        }
        updating_ = false;
    }
    // updating_ is already false here, so this Clear frees the storage instead of requesting
    // itself again.
    if (clearRequested_) {
        clearRequested_ = false;
        Clear();
        return;
    }
    if (dirty_) Compact();
}

// Advances one tween by the full route: target check, delay, start, loops, write, callbacks. h and
// c stay valid across the callbacks because new tweens go to the pending lists and removal waits
// for Compact.
void TweenStore::Step(size_t i, float dt) {
    TweenHot& h = hot[i];
    TweenCold& c = cold[i];
    if (h.flags & kTweenDead) return;
    if (c.hasTarget && !c.target) {
        MarkDead(h);  // target destroyed: end quietly
        return;
    }
    if (h.flags & kTweenPaused) return;
    h.elapsed += dt;
    // Time beyond the delay is kept: with -0.1 left and a dt of 0.16 the tween starts 0.06 s in.
    if (h.elapsed < 0.0f) return;  // still waiting its delay
    if (h.flags & kTweenWaiting) {
        h.flags &= ~kTweenWaiting;
        // Rewind sets the waiting flag again but leaves started alone, so a replay reuses the
        // first start values.
        if (!c.started) {
            Startup(h, c);
            if ((h.flags & kTweenDead) || (c.hasTarget && !c.target)) return;  // a getter killed it
        }
    }

    bool done = false;
    if (h.elapsed >= h.duration) {
        // Zero-based index of the final loop: 3 loops give 2. A count of 0 or -1 gives 0, which
        // matters for -1 only when the duration is zero.
        const int64_t lastLoop = c.loops > 0 ? int64_t(c.loops) - 1 : 0;
        if (h.duration <= 0.0f) {
            // Zero length: straight to the end, also when looping forever.
            c.loopIndex = lastLoop;
            done = true;
        } else {
            // One long frame can cross several loops. With duration 1, 3 loops and loopIndex 0, an
            // elapsed of 2.3 wraps twice and goes on at 0.3 in the last loop; 3.1 would wrap three
            // times, more than the 2 remaining, and finish.
            const int64_t wraps = int64_t(h.elapsed / h.duration);
            const int64_t remaining =
                c.loops < 0 ? std::numeric_limits<int64_t>::max() : lastLoop - c.loopIndex;
            if (wraps > remaining) {
                c.loopIndex = lastLoop;
                h.elapsed = h.duration;
                done = true;
            } else {
                c.loopIndex += wraps;
                h.elapsed -= float(wraps) * h.duration;
                // Rounding in the subtraction can leave elapsed just outside the loop, so it falls
                // back to the loop's start.
                if (h.elapsed >= h.duration || h.elapsed < 0.0f) h.elapsed = 0.0f;
            }
        }
    }
    // Odd loop indices play backwards, so a Yoyo tween with 2 loops finishes on its start value.
    const bool backward = c.loopType == LoopType::Yoyo && (c.loopIndex & 1);
    h.flags = backward ? uint16_t(h.flags | kTweenBackward) : uint16_t(h.flags & ~kTweenBackward);
    // A finished tween uses exactly 1, because duration times rate can miss it by a rounding
    // error.
    float p = (done || h.duration <= 0.0f) ? 1.0f : h.elapsed * h.rate;
    if (backward) p = 1.0f - p;
    Apply(h, c, p);

    // Rewind increases the epoch. Comparing it after the callback keeps a tween that was rewound
    // on its last frame from being marked dead below.
    const uint32_t epoch = c.epoch;
    if (c.onUpdate) {
        c.onUpdate();
        if ((h.flags & kTweenDead) || c.epoch != epoch)
            return;  // killed or rewound by its own callback
    }
    if (done) {
        // Marked before onComplete runs, so the tween's handle already reads as invalid inside the
        // callback.
        MarkDead(h);
        if (c.onComplete) {
            // Moved to a local so that the callable belongs to this call while it runs and is
            // released right after it.
            auto fn = std::move(c.onComplete);
            c.onComplete = nullptr;
            fn();
        }
    }
}

void TweenStore::Startup(TweenHot& h, TweenCold& c) {
    c.started = true;
    if (h.channel == TweenChannel::FloatPtr) {
        h.from = *h.out;
        // From 4 to an end of 10 the change is 6; a relative tween takes the 10 itself as the
        // change and ends at 14.
        h.change = c.relative ? c.end : c.end - h.from;
        return;
    }
    c.from = Read(h, c);
    switch (c.shape) {
        case TweenShape::Lerp:
        case TweenShape::Jump:
            c.change = c.relative ? c.to : c.to - c.from;
            break;
        case TweenShape::EulerShortest:
            if (c.relative) {
                // Relative turns are not wrapped, so 720 degrees makes two full turns.
                c.change = c.to;
            } else {
                const glm::vec4 d = c.to - c.from;
                // From 350 to 10 degrees the difference of -340 wraps to 20, the short way through
                // 360.
                c.change = glm::vec4(WrapAngle(d.x), WrapAngle(d.y), WrapAngle(d.z), 0.0f);
            }
            break;
        case TweenShape::Slerp:
            // Replaces the offset by the absolute end rotation, turned in the start rotation's own
            // axes. This must happen once per tween, which the started flag ensures.
            if (c.relative) c.to = FromQuat(ToQuat(c.from) * ToQuat(c.to));
            break;
        case TweenShape::WorldAxisAdd:
        case TweenShape::LocalAxisAdd:
        case TweenShape::Punch:
            // For these shapes the given value is already an offset, so the relative flag makes no
            // difference.
            c.change = c.to;
            break;
    }
}

// p is normalised time before easing. Every value is computed afresh from the start value and the
// change, so errors do not build up over frames.
void TweenStore::Apply(TweenHot& h, TweenCold& c, float p) {
    if (h.channel == TweenChannel::FloatPtr) {
        float v = h.from + h.change * Evaluate(h.ease, p);
        if (c.snapping) v = std::round(v);
        *h.out = v;
        return;
    }
    glm::vec4 v;
    bool roundable = true;
    switch (c.shape) {
        case TweenShape::Lerp:
        case TweenShape::EulerShortest:
            v = c.from + c.change * Evaluate(h.ease, p);
            break;
        case TweenShape::Jump: {
            const float e = Evaluate(h.ease, p);
            v = c.from + c.change * e;
            // The hop follows eased progress, so the height stays in step with the movement along
            // the path. It is added to y on top of any change in y.
            v.y += c.jumpPower * JumpArc(e, c.jumps);
            break;
        }
        case TweenShape::Punch:
            // Takes p without easing, and since PunchShape is 0 at both ends the value returns to
            // where it started.
            v = c.from + c.change * PunchShape(p, c.punchVibrato, c.punchElasticity);
            break;
        case TweenShape::Slerp:
            v = FromQuat(glm::slerp(ToQuat(c.from), ToQuat(c.to), Evaluate(h.ease, p)));
            // Rounding the components of a quaternion would destroy the rotation, so snapping
            // skips the three rotation shapes.
            roundable = false;
            break;
        case TweenShape::WorldAxisAdd:
            // The turn multiplies from the left and so acts about the world axes; LocalAxisAdd
            // multiplies from the right to act about the object's own axes.
            v = FromQuat(EulerToQuat(glm::vec3(c.change) * Evaluate(h.ease, p)) * ToQuat(c.from));
            roundable = false;
            break;
        case TweenShape::LocalAxisAdd:
            v = FromQuat(ToQuat(c.from) * EulerToQuat(glm::vec3(c.change) * Evaluate(h.ease, p)));
            roundable = false;
            break;
    }
    if (c.snapping && roundable) v = glm::round(v);
    Write(h, c, v);
}

// Packs any channel into four floats: a single number goes in x, and a rotation is laid out as
// FromQuat does it. Write unpacks the same layout, so a new channel needs a case in both.
glm::vec4 TweenStore::Read(const TweenHot& h, const TweenCold& c) const {
    Transform* t = c.transform;
    switch (h.channel) {
        case TweenChannel::FloatPtr:
            return glm::vec4(*h.out, 0.0f, 0.0f, 0.0f);
        case TweenChannel::Accessor:
            return c.accessor->Get();
        case TweenChannel::Position:
            return glm::vec4(t->position(), 0.0f);
        case TweenChannel::LocalPosition:
            return glm::vec4(t->localPosition, 0.0f);
        case TweenChannel::PositionAxis:
            return glm::vec4(t->position()[c.axis], 0.0f, 0.0f, 0.0f);
        case TweenChannel::LocalPositionAxis:
            return glm::vec4(t->localPosition[c.axis], 0.0f, 0.0f, 0.0f);
        case TweenChannel::Euler:
            return glm::vec4(t->eulerAngles(), 0.0f);
        case TweenChannel::LocalEuler:
            return glm::vec4(t->localEulerAngles(), 0.0f);
        case TweenChannel::Rotation:
            return FromQuat(t->rotation());
        case TweenChannel::LocalScale:
            return glm::vec4(t->localScale, 0.0f);
    }
    return glm::vec4(0.0f);
}

void TweenStore::Write(TweenHot& h, TweenCold& c, const glm::vec4& v) {
    Transform* t = c.transform;
    switch (h.channel) {
        case TweenChannel::FloatPtr:
            *h.out = v.x;
            break;
        case TweenChannel::Accessor:
            c.accessor->Set(v);
            break;
        case TweenChannel::Position:
            t->SetPosition(glm::vec3(v));
            break;
        case TweenChannel::LocalPosition:
            t->localPosition = glm::vec3(v);
            break;
        case TweenChannel::PositionAxis: {
            // Reads the whole position again before each write, so the other two axes keep
            // whatever else has moved them meanwhile.
            glm::vec3 p = t->position();
            p[c.axis] = v.x;
            t->SetPosition(p);
            break;
        }
        case TweenChannel::LocalPositionAxis:
            t->localPosition[c.axis] = v.x;
            break;
        case TweenChannel::Euler:
            t->SetEulerAngles(glm::vec3(v));
            break;
        case TweenChannel::LocalEuler:
            t->SetLocalEulerAngles(glm::vec3(v));
            break;
        case TweenChannel::Rotation:
            t->SetRotation(ToQuat(v));
            break;
        case TweenChannel::LocalScale:
            t->localScale = glm::vec3(v);
            break;
    }
}

// ------------------------------------------------------------------ control

void TweenStore::Rewind(TweenHot& h, TweenCold& c) {
    if (h.flags & kTweenDead) return;
    ++c.epoch;
    h.elapsed = -c.delay;
    c.loopIndex = 0;
    // The waiting flag makes Step run the delay again, and the tween stays paused until it is
    // played.
    h.flags = uint16_t((h.flags | kTweenPaused | kTweenWaiting) & ~kTweenBackward);
    // Last: the write may run a setter that makes new tweens.
    if (c.started && (!c.hasTarget || c.target)) Apply(h, c, 0.0f);
}

void TweenStore::Restart(TweenHot& h, TweenCold& c) {
    if (h.flags & kTweenDead) return;
    Rewind(h, c);
    // Rewind leaves the tween paused, so the flag is cleared after it; in the other order the
    // tween would stay stopped.
    h.flags &= ~kTweenPaused;
}

// ------------------------------------------------------------------ storage

void TweenStore::MergePending() {
    if (pendingHot.empty()) return;
    hot.reserve(hot.size() + pendingHot.size());
    cold.reserve(cold.size() + pendingCold.size());
    for (size_t k = 0; k < pendingHot.size(); ++k) {
        // Taken before the push, the size is the index the tween is about to get; the value
        // carries no pending bit, so Locate now looks in the main lists.
        slots_[pendingCold[k].slot].where = uint32_t(hot.size());
        hot.push_back(pendingHot[k]);
        cold.push_back(std::move(pendingCold[k]));
    }
    pendingHot.clear();
    pendingCold.clear();
}

// Closes the gaps in place with a read and a write index and keeps the order of the survivors.
// Both arrays move together because a tween has the same index in each.
void TweenStore::Compact() {
    dirty_ = false;
    size_t w = 0;
    for (size_t r = 0; r < hot.size(); ++r) {
        if (hot[r].flags & kTweenDead) {
            FreeSlot(cold[r].slot);
            continue;
        }
        // Skips entries that are already in place, which also avoids moving a record onto itself.
        if (w != r) {
            hot[w] = hot[r];
            cold[w] = std::move(cold[r]);
            slots_[cold[w].slot].where = uint32_t(w);
        }
        ++w;
    }
    hot.resize(w);
    cold.resize(w);
}

void TweenStore::FreeSlot(uint32_t slot) {
    uint32_t& g = slots_[slot].generation;
    // A new generation makes every old handle to the slot stale before the slot is reused. After
    // overflow 0 is skipped, because a handle with generation 0 never names a live tween.
    if (++g == 0) g = 1;
    freeSlots_.push_back(slot);
}

void TweenStore::Clear() {
    if (updating_) {
        // Called from a callback: stop everything now, free the storage once the loop is out.
        for (auto& h : hot) h.flags |= kTweenDead;
        for (auto& h : pendingHot) h.flags |= kTweenDead;
        clearRequested_ = true;
        return;
    }
    // Each slot is released rather than dropping the slot table, so the generations live on and
    // handles from before the clear stay invalid.
    for (auto& c : cold) FreeSlot(c.slot);
    for (auto& c : pendingCold) FreeSlot(c.slot);
    hot.clear();
    cold.clear();
    pendingHot.clear();
    pendingCold.clear();
    dirty_ = false;
}

}  // namespace eng
