#pragma once
// An axis-aligned rectangle: in canvas units for layout, in pixels (origin at the
// bottom left of the screen) for hit tests.
#include <glm/glm.hpp>

namespace eng {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Edges count as inside, so a full-screen control takes a press at the very corner.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace eng
