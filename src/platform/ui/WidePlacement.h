#pragma once
// Where a UI element stands on a wide screen (the `wide` field of its UIRect):
// while the screen is at least `fromAspect` wide (width / height), these
// anchors, pivot and anchored position replace the element's own; its size
// stays. A HUD plate moves from the top centre to a corner, the shop from
// under the runner to the roadside; narrower screens keep the element's own
// placement untouched.
#include <glm/glm.hpp>

#include "platform/assets/FieldsFwd.h"

namespace eng {

struct WidePlacement {
    float fromAspect = 0.0f;  // 0 or less: never
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};

    // Whether the placement holds on a screen of this size (pixels).
    bool AppliesTo(glm::vec2 screen) const {
        return fromAspect > 0.0f && screen.y > 0.0f && screen.x >= fromAspect * screen.y;
    }

    static void Describe(Fields<WidePlacement>& f);
};

}  // namespace eng
