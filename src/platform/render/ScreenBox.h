#pragma once
// Where a thing shows on the screen: the box, in pixels (y up), round a mesh's bounds
// or round every mesh drawn under an object, through the presentation's poses as the
// renderer draws them.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/media/Mesh.h"
#include "platform/ui/Rect.h"

namespace eng {

class GameObject;

// The box of `bounds` placed by `model` on a target of `target` pixels seen through
// `viewProjection`; none when it lies wholly behind the camera.
std::optional<Rect> ScreenBoxOf(const Bounds& bounds, const glm::mat4& model,
                                const glm::mat4& viewProjection, glm::vec2 target);
// The box round `root`'s active meshes, as above.
std::optional<Rect> ScreenBoxOf(const GameObject& root, const glm::mat4& viewProjection,
                                glm::vec2 target);

// The boxes of the striped hazard blocks (obstacles and traps, by their material's
// "hazard_stripes" texture) that lie in front of the camera.
std::vector<Rect> HazardScreenBoxes(const glm::mat4& viewProjection, glm::vec2 target);

}  // namespace eng
