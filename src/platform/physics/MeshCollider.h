#pragma once
// A triangle-mesh collider (flat and sloped ground, walls). The collision shape
// is taken when the mesh is set: later edits of the mesh's vertices do not
// change it until SetMesh is called again. Both faces of a triangle collide.
// Without a mesh of its own it takes its object's MeshFilter mesh at creation.
#include "platform/physics/Collider.h"

namespace eng {

class MeshShape;

class MeshCollider : public Collider {
  public:
    const MeshPtr& mesh() const { return mesh_; }
    // Sets the mesh and builds its collision shape. A mesh without vertices or
    // with unusable triangles is taken with a warning (those triangles never collide).
    void SetMesh(MeshPtr mesh);

    static void Describe(Fields<MeshCollider>& f);
    void BuildWorldShape(WorldShape& out) const override;

  protected:
    void OnCreate() override;

  private:
    MeshPtr mesh_;
    std::shared_ptr<const MeshShape> shape_;
};

}  // namespace eng
