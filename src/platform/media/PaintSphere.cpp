/*
 * Lists a brush with the paint system for its lifetime and measures its reach in world units.
 */
#include "platform/media/PaintSphere.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Registry.h"
#include "platform/media/PaintSystem.h"

namespace eng {

void PaintSphere::Describe(Fields<PaintSphere>& f) {
    f.Add("paintColor", &PaintSphere::paintColor);
    f.Add("radius", &PaintSphere::radius);
}

PaintSphere::~PaintSphere() {
    PaintSystem::Unregister(this);
}

void PaintSphere::OnCreate() {
    PaintSystem::Register(this);
}

float PaintSphere::WorldRadius() const {
    // A mirrored axis has negative scale, hence abs: scale (-2, 1, 1) with radius 0.5 gives 1.
    const glm::vec3 s = glm::abs(transform().lossyScale());
    return std::max(0.0f, radius) * std::max({s.x, s.y, s.z});
}

}  // namespace eng
