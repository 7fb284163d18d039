/*
 * Turns a sprite's name into the number of a built-in shape by comparing it, case and all, with a
 * small fixed table.
 */
#include "platform/render/SpriteShapes.h"

#include <utility>

namespace eng {

SpriteShape FindSpriteShape(const std::string& name) {
    // Built once, on the first call. A new shape needs a row here too, or its name finds None.
    static const std::pair<const char*, SpriteShape> kNames[] = {
        {"rounded", SpriteShape::Rounded},
        {"circle", SpriteShape::Circle},
        {"star", SpriteShape::Star},
        {"coin", SpriteShape::Coin},
        {"income", SpriteShape::Income},
        {"strength", SpriteShape::Strength},
        {"size", SpriteShape::Size},
        {"gear", SpriteShape::Gear},
        {"pause", SpriteShape::Pause},
        {"hand", SpriteShape::Hand},
        {"arrow-down", SpriteShape::ArrowDown},
    };
    if (name.empty()) return SpriteShape::None;
    for (const auto& [n, shape] : kNames)
        if (name == n) return shape;
    return SpriteShape::None;
}

}  // namespace eng
