#pragma once
// What lies around a level's road, for the drawing only: a sky from the
// horizon's colour (the camera's background) up to `skyTop`, ground out to the
// horizon in `ground`, and roadside props of a few kinds scattered by `seed`.
// A theme puts it on the main camera; nothing in the game reads it.
//
// Theme file, "scenery" key:
//   {"skyTop": [r,g,b,a], "ground": [r,g,b,a],
//    "props": [{"kind": "Tree", "color": [..], "accent": [..], "spacing": 9}, ...]}
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/assets/Registry.h"
#include "platform/core/Component.h"

namespace eng {

// Tree: trunk (accent) and round crown (color); Pine: trunk and stacked cones;
// Bush, Rock: one low lump; Fence: a short section of posts and rails, along the
// road; House: walls (color) and roof (accent); Cloud: a cluster high in the sky.
enum class PropKind { Tree, Pine, Bush, Rock, Fence, House, Cloud };
template <>
struct EnumNames<PropKind> {
    static constexpr const char* names[] = {"Tree",  "Pine",  "Bush", "Rock",
                                            "Fence", "House", "Cloud"};
};

struct PropStyle {
    PropKind kind = PropKind::Tree;
    glm::vec4 color{0.4f, 0.7f, 0.35f, 1.0f};
    glm::vec4 accent{0.45f, 0.32f, 0.22f, 1.0f};
    // Metres of road per prop of this kind on each side, on average (at least 2).
    float spacing = 10.0f;
    static void Describe(Fields<PropStyle>& f);
};

struct SceneryStyle {
    glm::vec4 skyTop{0.32f, 0.58f, 0.92f, 1.0f};
    glm::vec4 ground{0.5f, 0.72f, 0.4f, 1.0f};
    float groundHeight = -1.5f;  // world height of the land around the road
    float clearance = 7.5f;      // no prop nearer the road's middle line (x = 0) than this
    std::vector<PropStyle> props;
    static void Describe(Fields<SceneryStyle>& f);
};

class Scenery : public Component {
  public:
    SceneryStyle style;
    uint32_t seed = 0;  // a level's own: the same seed lays out the same props
};

}  // namespace eng
