#pragma once
// A triangle-mesh collider (flat and sloped ground, walls). The collision shape
// is taken when the mesh is set: later edits of the mesh's vertices do not
// change it until SetMesh is called again. Both faces of a triangle collide.
#include <functional>

#include "platform/physics/Collider.h"
#include "platform/physics/ColliderMesh.h"

namespace eng {

class MeshShape;

class MeshCollider : public Collider {
public:
    const MeshPtr& mesh() const { return mesh_; }
    // Sets the mesh and builds its collision shape. A mesh without vertices or
    // with unusable triangles is taken with a warning (those triangles never collide).
    void SetMesh(MeshPtr mesh);

    // Where a mesh collider without a mesh of its own takes one at creation
    // (such as the object's rendered mesh); set by the layer that owns meshes.
    using MeshSource = std::function<MeshPtr(GameObject&)>;
    static void SetDefaultMeshSource(MeshSource source);

    static void Describe(Fields<MeshCollider>& f);
    void BuildWorldShape(WorldShape& out) const override;

protected:
    void OnCreate() override;

private:
    void SetMeshField(ColliderMesh m) { SetMesh(std::move(m.mesh)); }
    MeshPtr mesh_;
    std::shared_ptr<const MeshShape> shape_;
};

}  // namespace eng
