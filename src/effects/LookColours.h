#pragma once
// The colours the drawn-only presentation uses, in one place so that a skin can
// replace them: the soap columns' glass and rims and the trail the squeegee wipes
// through a soap patch.
#include <glm/glm.hpp>

struct LookColours {
    glm::vec4 columnGlass{0.86f, 0.95f, 1.0f, 0.24f};
    glm::vec4 columnRim{0.10f, 0.16f, 0.32f, 1.0f};
    float columnFillAlpha = 0.8f;  // the soap inside, in the column's own colour
    glm::vec4 wipedTrail{0.88f, 0.91f, 0.95f, 1.0f};
};

// The colours in use; a skin may write them.
LookColours& Look();
