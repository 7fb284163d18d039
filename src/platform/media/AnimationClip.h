#pragma once
// An authored animation clip: keys on the local position, rotation (Euler degrees),
// scale and colour of the object it plays on, interpolated linearly. A property
// with no keys is left alone. Clip file (or inline object):
//   {"length": 0.5, "wrapMode": "Once",
//    "scale": [{"time": 0, "value": [1,1,1]}, {"time": 0.25, "value": [1.2,1.2,1.2]}, ...],
//    "position": [...], "rotation": [...], "color": [{"time": 0, "value": [1,1,1,1]}, ...]}
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Registry.h"

namespace eng {

enum class WrapMode { Once, Loop, PingPong, ClampForever };
template <>
struct EnumNames<WrapMode> {
    static constexpr const char* names[] = {"Once", "Loop", "PingPong", "ClampForever"};
};

struct Vec3Key {
    float time = 0.0f;
    glm::vec3 value{0.0f};
    static void Describe(Fields<Vec3Key>& f);
};

struct ColorKey {
    float time = 0.0f;
    glm::vec4 value{1.0f};
    static void Describe(Fields<ColorKey>& f);
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds; 0 means the time of the last key
    WrapMode wrapMode = WrapMode::Once;
    std::vector<Vec3Key> position;
    std::vector<Vec3Key> rotation;
    std::vector<Vec3Key> scale;
    std::vector<ColorKey> color;

    float Length() const;
    // Keys sorted by time (the loader sorts them; code that builds clips calls this).
    void SortKeys();

    // Linear interpolation, flat before the first key and after the last; keys sorted.
    static glm::vec3 Sample(const std::vector<Vec3Key>& keys, float t);
    static glm::vec4 Sample(const std::vector<ColorKey>& keys, float t);

    static void Describe(Fields<AnimationClip>& f);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// The shared clip of an asset file (cached per path until the engine is cleared);
// nullptr with an error in ctx.
AnimationClipPtr LoadAnimationClip(const std::string& path, LoadContext& ctx);

// A clip field: an asset path, an inline clip object, or null.
template <>
struct FieldCodec<AnimationClipPtr> {
    static bool Read(const Json& v, AnimationClipPtr& out, LoadContext& ctx);
};

}  // namespace eng
