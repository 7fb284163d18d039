#pragma once
// A painting brush: a sphere of `radius` (local units, scaled with the object)
// around the object's position. Each fixed step it paints the disc where it cuts
// an enabled paintable texture's surface; the paint colour's alpha is how strongly
// (1 paints fully at once, 0 not at all).
#include <glm/glm.hpp>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"

namespace eng {

class PaintSphere : public Component {
  public:
    ~PaintSphere() override;

    glm::vec4 paintColor{1.0f};
    float radius = 0.5f;

    glm::vec4 GetPaintColor() const { return paintColor; }
    void SetPaintColor(const glm::vec4& c) { paintColor = c; }
    // Radius in world units: radius times the largest axis of the object's world scale.
    float WorldRadius() const;

    void OnCreate() override;
    static void Describe(Fields<PaintSphere>& f);

    long liveIndex = -1;  // bookkeeping of the paint system
};

}  // namespace eng
