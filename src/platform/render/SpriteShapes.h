#pragma once
// The renderer's built-in pictures: UI sprites drawn as anti-aliased distance
// shapes in the UI shader, looked up by the Image's sprite name.
#include <string>

namespace eng {

// The shapes' numbers as the UI shader knows them (None: a plain rectangle).
enum class SpriteShape {
    None = -1,
    Rounded,
    Circle,
    Star,
    Coin,
    Income,
    Strength,
    Size,
    Gear,
    Pause,
    Hand,
    ArrowDown
};

// The built-in shape a sprite name draws; unknown and empty names draw none.
SpriteShape FindSpriteShape(const std::string& name);

}  // namespace eng
