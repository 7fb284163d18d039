#pragma once
// One timed step of a trap's looping script: rotate by Euler angles or move by
// an offset over `time` seconds with an easing, then pause `delay` seconds.
#include <glm/glm.hpp>

#include "platform/assets/Registry.h"
#include "platform/tween/EaseField.h"

// What a step does with its vector. `explode` does nothing and stops the script.
enum class mode : int { rotate = 0, move = 1, explode = 2 };

template <>
struct eng::EnumNames<mode> {
    static constexpr const char* names[] = {"rotate", "move", "explode"};
};

struct Phase {
    ::mode mode = ::mode::rotate;
    glm::vec3 vector{0.0f};  // degrees about the world axes, or a world offset
    float time = 1.0f;       // seconds
    eng::Ease easeType = eng::Ease::OutQuad;
    float delay = 0.0f;  // seconds of pause after the step

    static void Describe(eng::Fields<Phase>& f) {
        f.Add("mode", &Phase::mode)
            .Add("vector", &Phase::vector)
            .Add("time", &Phase::time)
            .Add("easeType", &Phase::easeType)
            .Add("delay", &Phase::delay);
    }
};
