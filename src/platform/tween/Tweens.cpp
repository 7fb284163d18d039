// Tween factories, control by id and target, and the handle's setters.
#include "platform/tween/Tweens.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenStore.h"

namespace eng {

namespace {

// Zero, negative, infinite and NaN lengths all become 0, so -2 gives 0 and 1.5 stays 1.5. The
// isfinite test is needed because infinity would pass the greater-than-zero check. The hot record
// treats 0 as a zero-length tween whose rate is 0.
float SafeDuration(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

// hasTarget keeps "never had a target" apart from "the target is gone". ForEachLive skips a tween
// when hasTarget is set but the reference is empty, so the two fields must change together.
void SetTargetOf(TweenCold& c, Object* target) {
    c.hasTarget = target != nullptr;
    c.target.Reset(target);
}

// Shared by the transform factories. The meaning of `to` depends on channel and shape: a position,
// Euler degrees, a quaternion as x, y, z, w, a punch offset, or a single number in x for the axis
// channels. The start value is not read here, because tweens read it when they start.
Tween MakeTransform(Transform& t, TweenChannel channel, TweenShape shape, const glm::vec4& to,
                    float duration, bool snapping = false, int axis = 0) {
    TweenHot h;
    h.channel = channel;
    h.duration = SafeDuration(duration);
    TweenCold c;
    // The transform is kept as a raw pointer, so the tween is tied to the transform's game object,
    // and its life ends with that object.
    SetTargetOf(c, &t.gameObject());
    c.transform = &t;
    c.shape = shape;
    c.to = to;
    c.snapping = snapping;
    // The narrowing cast relies on callers having checked the axis first, as -1 would turn into
    // 255 here.
    c.axis = uint8_t(axis);
    return TweenStore::Get().Add(h, std::move(c));
}

bool ValidAxis(int axis) {
    if (axis >= 0 && axis <= 2) return true;
    Log::Error("tween axis must be 0, 1 or 2, not " + std::to_string(axis));
    return false;
}

glm::vec4 V(const glm::vec3& v) {
    return glm::vec4(v, 0.0f);
}

}  // namespace

// ------------------------------------------------------------------ factories

Tween Tweens::To(float* value, float end, float duration, Object* target) {
    // A null pointer is logged and answered with a default handle, and nothing is added to the
    // store.
    if (!value) {
        Log::Error("float tween without a value to animate");
        return {};
    }
    TweenHot h;
    h.channel = TweenChannel::FloatPtr;
    h.out = value;
    h.duration = SafeDuration(duration);
    TweenCold c;
    SetTargetOf(c, target);
    // Float tweens keep their end in c.end, while the other channels use the vec4 c.to.
    c.end = end;
    return TweenStore::Get().Add(h, std::move(c));
}

Tween tween_detail::AddAccessorTween(Object* target, std::unique_ptr<Accessor> accessor,
                                     const glm::vec4& end, float duration) {
    TweenHot h;
    h.channel = TweenChannel::Accessor;
    h.duration = SafeDuration(duration);
    TweenCold c;
    SetTargetOf(c, target);
    // The cold record becomes the sole owner of the accessor, so the getter and setter live as
    // long as the record does.
    c.accessor = std::move(accessor);
    c.to = end;
    return TweenStore::Get().Add(h, std::move(c));
}

Tween tween_detail::AddAccessorPunch(Object* target, std::unique_ptr<Accessor> accessor,
                                     const glm::vec3& punch, float duration, int vibrato,
                                     float elasticity) {
    TweenHot h;
    h.channel = TweenChannel::Accessor;
    h.duration = SafeDuration(duration);
    TweenCold c;
    SetTargetOf(c, target);
    c.accessor = std::move(accessor);
    c.shape = TweenShape::Punch;
    // For a punch, `to` holds the offset to swing by and not a destination, since the shape ends
    // back at the start value.
    c.to = glm::vec4(punch, 0.0f);
    // Out-of-range settings are clamped and not rejected: a vibrato of -3 becomes 0 and an
    // elasticity of 1.5 becomes 1.
    c.punchVibrato = float(std::max(0, vibrato));
    c.punchElasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return TweenStore::Get().Add(h, std::move(c));
}

Tween Tweens::Punch(Object* target, std::function<glm::vec3()> getter,
                    std::function<void(glm::vec3)> setter, const glm::vec3& punch, float duration,
                    int vibrato, float elasticity) {
    // Wraps the two callbacks in a vec3 accessor, so a custom punch takes the same route through
    // the store as any other accessor tween.
    auto a = std::make_unique<tween_detail::AccessorOf<glm::vec3>>();
    a->get = std::move(getter);
    a->set = std::move(setter);
    return tween_detail::AddAccessorPunch(target, std::move(a), punch, duration, vibrato,
                                          elasticity);
}

Tween Tweens::Move(Transform& t, const glm::vec3& end, float duration, bool snapping) {
    return MakeTransform(t, TweenChannel::Position, TweenShape::Lerp, V(end), duration, snapping);
}

Tween Tweens::LocalMove(Transform& t, const glm::vec3& end, float duration, bool snapping) {
    return MakeTransform(t, TweenChannel::LocalPosition, TweenShape::Lerp, V(end), duration,
                         snapping);
}

Tween Tweens::MoveAxis(Transform& t, int axis, float end, float duration, bool snapping) {
    if (!ValidAxis(axis)) return {};
    // The end value goes into x whichever axis is animated. Moving y to 5 passes (5, 0, 0, 0) with
    // axis 1, and the axis alone says which component is meant.
    return MakeTransform(t, TweenChannel::PositionAxis, TweenShape::Lerp, glm::vec4(end, 0, 0, 0),
                         duration, snapping, axis);
}

Tween Tweens::LocalMoveAxis(Transform& t, int axis, float end, float duration, bool snapping) {
    if (!ValidAxis(axis)) return {};
    return MakeTransform(t, TweenChannel::LocalPositionAxis, TweenShape::Lerp,
                         glm::vec4(end, 0, 0, 0), duration, snapping, axis);
}

// The local flag only matters for the two Euler modes, since both axis-add modes use the Rotation
// channel. From 350 to 10 degrees, Shortest wraps the change of -340 to +20, while Beyond360 turns
// the full -340.
static Tween RotateOn(Transform& t, bool local, const glm::vec3& euler, float duration,
                      RotateMode mode) {
    const TweenChannel eulerChannel = local ? TweenChannel::LocalEuler : TweenChannel::Euler;
    switch (mode) {
        case RotateMode::Shortest:
            return MakeTransform(t, eulerChannel, TweenShape::EulerShortest, V(euler), duration);
        case RotateMode::Beyond360:
            return MakeTransform(t, eulerChannel, TweenShape::Lerp, V(euler), duration);
        // Adding about an axis reads the same on the world or the local rotation.
        case RotateMode::WorldAxisAdd:
            return MakeTransform(t, TweenChannel::Rotation, TweenShape::WorldAxisAdd, V(euler),
                                 duration);
        case RotateMode::LocalAxisAdd:
            return MakeTransform(t, TweenChannel::Rotation, TweenShape::LocalAxisAdd, V(euler),
                                 duration);
    }
    // Reached only when mode holds a value outside the enumerators, in which case no tween is
    // made.
    return {};
}

Tween Tweens::Rotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
    return RotateOn(t, false, euler, duration, mode);
}

Tween Tweens::LocalRotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
    return RotateOn(t, true, euler, duration, mode);
}

Tween Tweens::RotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    // Components are passed by name because the Rotation channel expects x, y, z, w, whereas glm's
    // quaternion constructor takes w first. The identity goes in as (0, 0, 0, 1).
    return MakeTransform(t, TweenChannel::Rotation, TweenShape::Slerp,
                         glm::vec4(end.x, end.y, end.z, end.w), duration);
}

Tween Tweens::Scale(Transform& t, const glm::vec3& end, float duration) {
    return MakeTransform(t, TweenChannel::LocalScale, TweenShape::Lerp, V(end), duration);
}

static Tween PunchOn(Transform& t, TweenChannel channel, const glm::vec3& punch, float duration,
                     int vibrato, float elasticity) {
    Tween tw = MakeTransform(t, channel, TweenShape::Punch, V(punch), duration);
    TweenHot* h;
    TweenCold* c;
    // MakeTransform takes no punch settings, so they are filled in after the tween is added. This
    // is in time because a new tween does not start before the next update, and Locate also
    // searches the pending list. The pointers lead into the store's vectors, so use them before
    // adding another tween.
    if (TweenStore::Get().Locate(tw, h, c)) {
        c->punchVibrato = float(std::max(0, vibrato));
        c->punchElasticity = std::clamp(elasticity, 0.0f, 1.0f);
    }
    return tw;
}

Tween Tweens::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                         float elasticity) {
    return PunchOn(t, TweenChannel::LocalScale, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                            float elasticity) {
    return PunchOn(t, TweenChannel::LocalEuler, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                            float elasticity) {
    return PunchOn(t, TweenChannel::LocalPosition, punch, duration, vibrato, elasticity);
}

Tween Tweens::Jump(Transform& t, const glm::vec3& end, float power, int jumps, float duration,
                   bool snapping) {
    Tween tw =
        MakeTransform(t, TweenChannel::Position, TweenShape::Jump, V(end), duration, snapping);
    TweenHot* h;
    TweenCold* c;
    if (TweenStore::Get().Locate(tw, h, c)) {
        c->jumpPower = power;
        // At least one hop is kept, so 0 or a negative count becomes 1.
        c->jumps = std::max(1, jumps);
    }
    return tw;
}

// ------------------------------------------------------------------ control

int Tweens::Kill(TweenId id) {
    // Untagged tweens carry id 0, so without this check an empty id could match every one of them.
    if (id.IsNone()) return 0;
    auto& s = TweenStore::Get();
    // ForEachLive counts the calls that return true, which makes the result the number of tweens
    // marked dead.
    return s.ForEachLive([&](TweenHot& h, TweenCold& c) {
        if (c.id != id.Key()) return false;
        s.MarkDead(h);
        return true;
    });
}

int Tweens::Kill(const Object* target) {
    // A tween without a target holds an empty reference that would compare equal to null, so a
    // null argument must not reach the comparison.
    if (!target) return 0;
    auto& s = TweenStore::Get();
    return s.ForEachLive([&](TweenHot& h, TweenCold& c) {
        if (c.target.Get() != target) return false;
        s.MarkDead(h);
        return true;
    });
}

int Tweens::Kill(const Transform& t) {
    return Kill(&t.gameObject());
}

namespace {
template <class Match, class Act>
int Each(Match match, Act act) {
    auto& s = TweenStore::Get();
    return s.ForEachLive([&](TweenHot& h, TweenCold& c) {
        if (!match(c)) return false;
        act(s, h, c);
        return true;
    });
}
auto ById(TweenId id) {
    // The key is copied into the closure. The zero check keeps an empty id from matching untagged
    // tweens, as in Kill.
    return [key = id.Key()](const TweenCold& c) { return key != 0 && c.id == key; };
}
auto ByTarget(const Object* target) {
    // The null check comes first so that a null target matches nothing, not every tween without a
    // target.
    return [target](const TweenCold& c) { return target && c.target.Get() == target; };
}
void DoRewind(TweenStore& s, TweenHot& h, TweenCold& c) {
    s.Rewind(h, c);
}
void DoRestart(TweenStore& s, TweenHot& h, TweenCold& c) {
    s.Restart(h, c);
}
void DoPlay(TweenStore&, TweenHot& h, TweenCold&) {
    // Only the pause bit is cleared. A tween paused during its delay still has its waiting bit and
    // goes on with the delay.
    h.flags &= ~kTweenPaused;
}
void DoPause(TweenStore&, TweenHot& h, TweenCold&) {
    h.flags |= kTweenPaused;
}
}  // namespace

int Tweens::Rewind(TweenId id) {
    return Each(ById(id), DoRewind);
}
int Tweens::Rewind(const Object* target) {
    return Each(ByTarget(target), DoRewind);
}
int Tweens::Rewind(const Transform& t) {
    return Rewind(&t.gameObject());
}
int Tweens::Play(TweenId id) {
    return Each(ById(id), DoPlay);
}
int Tweens::Play(const Object* target) {
    return Each(ByTarget(target), DoPlay);
}
int Tweens::Pause(TweenId id) {
    return Each(ById(id), DoPause);
}
int Tweens::Pause(const Object* target) {
    return Each(ByTarget(target), DoPause);
}
int Tweens::Restart(TweenId id) {
    return Each(ById(id), DoRestart);
}
int Tweens::Restart(const Object* target) {
    return Each(ByTarget(target), DoRestart);
}

bool Tweens::IsTweening(TweenId id) {
    // The empty action turns Each into a plain count. The walk does not stop at the first match,
    // so the cost grows with the number of tweens.
    return Each(ById(id), [](TweenStore&, TweenHot&, TweenCold&) {}) > 0;
}

bool Tweens::IsTweening(const Object* target) {
    return Each(ByTarget(target), [](TweenStore&, TweenHot&, TweenCold&) {}) > 0;
}

void Tweens::KillAll() {
    auto& s = TweenStore::Get();
    // Visits the pending list too, so tweens created since the last update are also marked.
    s.ForEachLive([&](TweenHot& h, TweenCold&) {
        s.MarkDead(h);
        return true;
    });
}

size_t Tweens::Count() {
    return TweenStore::Get().LiveCount();
}

void Tweens::Update(float dt) {
    TweenStore::Get().Update(dt);
}

// ------------------------------------------------------------------ handle

bool Tween::IsValid() const {
    TweenHot* h;
    TweenCold* c;
    // Locate needs somewhere to put its results, but only its answer is used here.
    return TweenStore::Get().Locate(*this, h, c);
}

bool Tween::IsPlaying() const {
    TweenHot* h;
    TweenCold* c;
    // A tween still waiting out its delay counts as playing, because only the pause bit is tested.
    return TweenStore::Get().Locate(*this, h, c) && !(h->flags & kTweenPaused);
}

namespace {
template <class Fn>
Tween Modify(const Tween& t, Fn fn) {
    TweenHot* h;
    TweenCold* c;
    auto& store = TweenStore::Get();
    if (store.Locate(t, h, c)) {
        fn(*h, *c);
        // fn may have run a setter that made tweens (moving the pending list): look again.
        if (store.Locate(t, h, c)) TweenStore::RefreshSlow(*h, *c);
    }
    return t;
}
}  // namespace

Tween Tween::SetEase(Ease e) {
    return Modify(*this, [e](TweenHot& h, TweenCold&) { h.ease = e; });
}

Tween Tween::SetDelay(float seconds) {
    const float d = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    return Modify(*this, [d](TweenHot& h, TweenCold& c) {
        // With a delay of 2 and 0.5 seconds waited, elapsed is -1.5. Changing the delay to 3 adds
        // 2 - 3 and gives -2.5, so 2.5 seconds remain. Once the start values have been read,
        // elapsed counts playing time and must not be shifted.
        if (!c.started && (h.flags & kTweenWaiting))
            h.elapsed += c.delay - d;  // keeps time already waited
        c.delay = d;
    });
}

Tween Tween::SetLoops(int count, LoopType type) {
    return Modify(*this, [count, type](TweenHot&, TweenCold& c) {
        // Every negative count is stored as -1 and 0 is raised to 1, so -5 becomes -1 and 3 stays
        // 3.
        c.loops = count < 0 ? -1 : std::max(1, count);
        c.loopType = type;
    });
}

Tween Tween::SetRelative(bool relative) {
    return Modify(*this, [relative](TweenHot&, TweenCold& c) { c.relative = relative; });
}

Tween Tween::SetSnapping(bool snapping) {
    return Modify(*this, [snapping](TweenHot&, TweenCold& c) { c.snapping = snapping; });
}

Tween Tween::SetId(TweenId id) {
    return Modify(*this, [id](TweenHot&, TweenCold& c) { c.id = id.Key(); });
}

Tween Tween::SetTarget(Object* target) {
    // Changes which object the tween lives with and which by-target calls find it. The value being
    // animated stays the same.
    return Modify(*this, [target](TweenHot&, TweenCold& c) { SetTargetOf(c, target); });
}

Tween Tween::OnUpdate(std::function<void()> fn) {
    // Capturing fn by reference is fine because Modify calls the lambda before returning. If the
    // handle names no live tween, the callback is simply dropped.
    return Modify(*this, [&fn](TweenHot&, TweenCold& c) { c.onUpdate = std::move(fn); });
}

Tween Tween::OnComplete(std::function<void()> fn) {
    return Modify(*this, [&fn](TweenHot&, TweenCold& c) { c.onComplete = std::move(fn); });
}

void Tween::Kill() {
    Modify(*this, [](TweenHot& h, TweenCold&) { TweenStore::Get().MarkDead(h); });
}

void Tween::Pause() {
    Modify(*this, [](TweenHot& h, TweenCold&) { h.flags |= kTweenPaused; });
}

void Tween::Play() {
    Modify(*this, [](TweenHot& h, TweenCold&) { h.flags &= ~kTweenPaused; });
}

void Tween::Rewind() {
    // Rewinding may write the start value through a user's setter, which can itself add tweens.
    // This is the case the second lookup in Modify is there for.
    Modify(*this, [](TweenHot& h, TweenCold& c) { TweenStore::Get().Rewind(h, c); });
}

void Tween::Restart() {
    Modify(*this, [](TweenHot& h, TweenCold& c) { TweenStore::Get().Restart(h, c); });
}

}  // namespace eng
