#pragma once
// A round mesh's coarser forms: fewer segments round the axes its round part
// spans, each with the largest radius on screen at which it stands in for the
// mesh. A circle of n segments lies within r (1 - cos(pi / n)) of the round
// shape, and a finer one lies between the two, so a form is allowed up to the
// radius where that comes to a quarter pixel: switching never moves an outline
// by more. They stand in only for the mesh as it was made: one changed since
// draws as itself.
#include <functional>
#include <vector>

#include "platform/media/Mesh.h"

namespace eng {

struct MeshDetail {
    struct Level {
        MeshPtr mesh;
        float maxPixels = 0.0f;  // radius on screen
    };
    std::vector<Level> coarser;  // finest first
    float radius = 0.5f;         // of the round part, in the mesh's units
    glm::vec3 axes{1.0f};        // 1 on the axes the round part spans
    uint64_t version = 0;        // the mesh's, as it was made
};

// How far an outline may move when a coarser form takes over, in pixels.
constexpr float kDetailPixels = 0.25f;
// The largest radius on screen at which `segments` round keep within kDetailPixels.
float MaxPixelsFor(int segments);
// Gives `mesh` the forms `make` builds with each of `segments` (fewest last).
void AttachRoundDetail(Mesh& mesh, float radius, glm::vec3 axes, const std::vector<int>& segments,
                       const std::function<MeshPtr(int segments)>& make);
// The form of `mesh` to draw at a round-part radius of `pixels` on screen: the
// coarsest allowed there, or the mesh itself.
const MeshPtr& DetailAt(const MeshPtr& mesh, float pixels);

}  // namespace eng
