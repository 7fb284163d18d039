#pragma once
// The tweening layer: animates values of scene objects in game time. Every
// factory returns a Tween handle to chain settings on; tweens start on the next
// tween update (after the frame hooks), read their start values then (after
// any delay) and default to OutQuad. Time scale 0 freezes them.
//
// A target Object makes a tween end quietly once that object is destroyed. A
// tween without a target must only write to memory that outlives it.
#include <cmath>
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <type_traits>

#include "platform/tween/Tween.h"

namespace eng {

class Transform;

// How a rotation tween reaches its Euler end value.
enum class RotateMode : uint8_t {
    Shortest,      // each angle takes the shorter way round (at most 180 degrees)
    Beyond360,     // angles go exactly from start to end (720 spins twice)
    WorldAxisAdd,  // adds the given angles about the world axes to the start rotation
    LocalAxisAdd,  // adds them about the object's own axes
};

namespace tween_detail {
// Reads and writes a tweened value packed into a vec4 (unused components ignored).
struct Accessor {
    virtual ~Accessor() = default;
    virtual glm::vec4 Get() = 0;
    virtual void Set(const glm::vec4& v) = 0;
};
template <class T>
glm::vec4 Pack(const T& v);
template <class T>
T Unpack(const glm::vec4& v);
template <class T>
struct AccessorOf final : Accessor {
    std::function<T()> get;
    std::function<void(T)> set;
    glm::vec4 Get() override { return Pack<T>(get()); }
    void Set(const glm::vec4& v) override { set(Unpack<T>(v)); }
};
Tween AddAccessorTween(Object* target, std::unique_ptr<Accessor> accessor, const glm::vec4& end,
                       float duration);
Tween AddAccessorPunch(Object* target, std::unique_ptr<Accessor> accessor, const glm::vec3& punch,
                       float duration, int vibrato, float elasticity);
}  // namespace tween_detail

struct Tweens {
    // --- Plain values -----------------------------------------------------------
    // Animates *value (a float that outlives the tween, or lives in `target`) to
    // `end` over `duration` seconds. The fast path: no callbacks on the way.
    static Tween To(float* value, float end, float duration, Object* target = nullptr);
    // Animates a value read through `getter` and written through `setter` to
    // `end` over `duration` seconds. T: float, int (rounded), glm::vec2/3/4 (colours).
    template <class T>
    static Tween To(Object* target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
    // Shakes a 3-vector around its start value and returns there: `vibrato`
    // swings over `duration` seconds; `elasticity` 0..1 is how far each swing
    // goes past the start on the way back (0: never, 1: as far as the punch).
    static Tween Punch(Object* target, std::function<glm::vec3()> getter,
                       std::function<void(glm::vec3)> setter, const glm::vec3& punch,
                       float duration, int vibrato = 10, float elasticity = 1.0f);

    // --- Transform shortcuts (target: the transform's scene object) --------------
    // World position, in world units.
    static Tween Move(Transform& t, const glm::vec3& end, float duration, bool snapping = false);
    // Position relative to the parent.
    static Tween LocalMove(Transform& t, const glm::vec3& end, float duration,
                           bool snapping = false);
    // One world axis (0 x, 1 y, 2 z) of the position; the other two stay live.
    static Tween MoveAxis(Transform& t, int axis, float end, float duration, bool snapping = false);
    // One local axis (0 x, 1 y, 2 z) of the local position.
    static Tween LocalMoveAxis(Transform& t, int axis, float end, float duration,
                               bool snapping = false);
    // World rotation to Euler angles in degrees (or by them, for the axis-add modes).
    static Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Shortest);
    // Local rotation to Euler angles in degrees.
    static Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Shortest);
    // World rotation to a quaternion, the shortest way.
    static Tween RotateQuaternion(Transform& t, const glm::quat& end, float duration);
    // Local scale.
    static Tween Scale(Transform& t, const glm::vec3& end, float duration);
    // Uniform local scale.
    static Tween Scale(Transform& t, float end, float duration) {
        return Scale(t, glm::vec3(end), duration);
    }
    // Punches (see Punch) the local scale, local Euler angles (degrees) or local position.
    static Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration,
                               int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration,
                               int vibrato = 10, float elasticity = 1.0f);
    // Moves the world position to `end` in `jumps` hops, each an arc `power`
    // world units above the straight line; lands exactly on `end`.
    static Tween Jump(Transform& t, const glm::vec3& end, float power, int jumps, float duration,
                      bool snapping = false);

    // --- Control (each returns how many tweens it touched) -----------------------
    // Stops matching tweens where they stand, without completing them.
    static int Kill(TweenId id);
    static int Kill(const Object* target);
    static int Kill(const Transform& t);
    // Sends matching tweens back to their start values (delays included) and pauses them.
    static int Rewind(TweenId id);
    static int Rewind(const Object* target);
    static int Rewind(const Transform& t);
    // Resumes paused matching tweens.
    static int Play(TweenId id);
    static int Play(const Object* target);
    static int Pause(TweenId id);
    static int Pause(const Object* target);
    // Rewinds, then plays.
    static int Restart(TweenId id);
    static int Restart(const Object* target);
    // Whether a tween with this id (or target) exists, playing, waiting or paused.
    static bool IsTweening(TweenId id);
    static bool IsTweening(const Object* target);
    static void KillAll();
    // Number of tweens alive (for tests and leak reports).
    static size_t Count();

    // Advances every tween by `dt` seconds of game time. Called by the engine
    // each frame with the scaled frame time; tests and benchmarks may call it.
    static void Update(float dt);
};

// --- template implementation -----------------------------------------------------
namespace tween_detail {
template <class T>
glm::vec4 Pack(const T& v) {
    if constexpr (std::is_same_v<T, glm::vec2>)
        return glm::vec4(v, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return glm::vec4(v, 0.0f);
    else if constexpr (std::is_same_v<T, glm::vec4>)
        return v;
    else
        return glm::vec4(float(v), 0.0f, 0.0f, 0.0f);
}
template <class T>
T Unpack(const glm::vec4& v) {
    if constexpr (std::is_same_v<T, glm::vec2>)
        return glm::vec2(v);
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return glm::vec3(v);
    else if constexpr (std::is_same_v<T, glm::vec4>)
        return v;
    else if constexpr (std::is_integral_v<T>)
        return T(std::lround(v.x));
    else
        return T(v.x);
}
}  // namespace tween_detail

template <class T>
Tween Tweens::To(Object* target, std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> ||
                      std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                      std::is_same_v<T, glm::vec4>,
                  "tweenable types: float, int, glm::vec2, glm::vec3, glm::vec4");
    auto a = std::make_unique<tween_detail::AccessorOf<T>>();
    a->get = std::move(getter);
    a->set = std::move(setter);
    return tween_detail::AddAccessorTween(target, std::move(a), tween_detail::Pack<T>(end),
                                          duration);
}

}  // namespace eng
