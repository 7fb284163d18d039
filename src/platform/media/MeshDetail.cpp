/*
 * Builds a round mesh's coarser forms once, each with its pixel limit, and later picks among them
 * by size on screen; the version stored when they are attached ties them to the mesh as it stood
 * then.
 */
#include "platform/media/MeshDetail.h"

#include <algorithm>
#include <cmath>

namespace eng {

float MaxPixelsFor(int segments) {
    constexpr float kPi = 3.14159265358979f;
    // Counts below 3 are taken as 3. For 8 segments, 0.25 / (1 - cos(pi / 8)) is about 3.3 pixels.
    return kDetailPixels / (1.0f - std::cos(kPi / float(std::max(segments, 3))));
}

void AttachRoundDetail(Mesh& mesh, float radius, glm::vec3 axes, const std::vector<int>& segments,
                       const std::function<MeshPtr(int segments)>& make) {
    auto detail = std::make_shared<MeshDetail>();
    detail->radius = radius;
    detail->axes = axes;
    detail->version = mesh.version;
    for (int n : segments) detail->coarser.push_back({make(n), MaxPixelsFor(n)});
    mesh.detail = std::move(detail);
}

const MeshPtr& DetailAt(const MeshPtr& mesh, float pixels) {
    if (!mesh || !mesh->detail || mesh->detail->version != mesh->version) return mesh;
    const MeshPtr* chosen = &mesh;
    for (const MeshDetail::Level& level : mesh->detail->coarser) {
        // Stopping at the first limit exceeded relies on the list running finest first, so that
        // limits shrink along it.
        if (pixels > level.maxPixels) break;
        chosen = &level.mesh;
    }
    return *chosen;
}

}  // namespace eng
