#pragma once
// A box collider: `size` (full edge lengths, local units) around `center`,
// turned and scaled with its object.
#include "platform/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
  public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& s);

    static void Describe(Fields<BoxCollider>& f);
    void BuildWorldShape(WorldShape& out) const override;

  private:
    glm::vec3 size_{1.0f};
};

}  // namespace eng
