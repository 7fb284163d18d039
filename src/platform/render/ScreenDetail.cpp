/*
 * Measures how large a mesh's round part appears and passes that pixel radius to DetailAt, which
 * picks the form to draw. The estimate errs towards too many pixels, and infinity stands for cases
 * where no finite size can be given.
 */
#include "platform/render/ScreenDetail.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/media/MeshDetail.h"

namespace eng {

float RoundPixels(const Mesh& mesh, const glm::mat4& model, const CameraView& view) {
    constexpr float kInfinite = std::numeric_limits<float>::infinity();
    if (!mesh.detail || view.pixelHeight <= 0) return kInfinite;
    float roundScale = 0.0f, anyScale = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float s = glm::length(glm::vec3(model[i]));
        anyScale = std::max(anyScale, s);
        // Only axes marked in the detail scale the radius: with scale (2, 5, 2) and axes (1, 0,
        // 1), roundScale is 2 while anyScale is 5.
        if (mesh.detail->axes[i] > 0.0f) roundScale = std::max(roundScale, s);
    }
    const float radius = mesh.detail->radius * roundScale;
    // The depth along the view of the nearest point the bounds may hold.
    const glm::vec3 centre(model * glm::vec4(mesh.bounds.center, 1.0f));
    // Depth grows along +z in this view space. The bounds are treated as a sphere of their half
    // diagonal times the largest scale, so rotation cannot bring a point nearer than this: centre
    // at 10, half diagonal 1.5, scale 2 gives 7.
    const float depth =
        (view.view * glm::vec4(centre, 1.0f)).z - glm::length(mesh.bounds.extents) * anyScale;
    if (depth <= 1e-3f) return kInfinite;
    // Radius 0.5, projection scale 2, height 1000 and depth 10 give 50 pixels; the absolute value
    // keeps a projection that flips y from giving a negative radius.
    return radius * std::abs(view.projection[1][1]) * 0.5f * float(view.pixelHeight) / depth;
}

const MeshPtr& ScreenDetail(const MeshPtr& mesh, const glm::mat4& model, const CameraView& view) {
    if (!mesh || !mesh->detail) return mesh;
    return DetailAt(mesh, RoundPixels(*mesh, model, view));
}

}  // namespace eng
