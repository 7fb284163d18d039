/*
 * Gives a collider its triangle shape. SetMesh obtains a prepared MeshShape in mesh space, and
 * BuildWorldShape passes it on with the matrices to and from the world, so moving the object never
 * rebuilds the triangles.
 */
#include "platform/physics/MeshCollider.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/MeshAsset.h"
#include "platform/media/MeshFilter.h"
#include "platform/physics/Shape.h"

namespace eng {

// A mesh that is already set wins over the filter's. The choice comes before the base call so that
// the collider joins the world with its shape ready.
void MeshCollider::OnCreate() {
    if (!mesh_)
        if (auto* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh())
            SetMesh(filter->sharedMesh());
    Collider::OnCreate();
}

void MeshCollider::SetMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    // A null mesh gives a null shape, which BuildWorldShape reports as None.
    shape_ = MeshShape::For(mesh_);
    if (mesh_) {
        const std::string who =
            "Mesh collider on \"" + gameObject().name + "\": mesh \"" + mesh_->name + "\"";
        if (mesh_->vertices.empty())
            Log::Warning(who + " has no vertices; it collides with nothing");
        else if (shape_ && shape_->skipped() > 0)
            Log::Warning(who + ": " + std::to_string(shape_->skipped()) +
                         " triangles with bad indices or no area are left out");
    }
    ShapeChanged();
}

void MeshCollider::BuildWorldShape(WorldShape& out) const {
    out.mesh = shape_;
    if (!shape_ || shape_->empty()) {
        out.kind = ShapeKind::None;
        return;
    }
    // The centre is applied before the object's matrix, so it turns and scales with the object.
    out.toWorld = glm::translate(transform().localToWorldMatrix(), center());
    const float det = glm::determinant(glm::mat3(out.toWorld));
    // A mesh squashed flat along some axis (scale 0) has no inverse: it collides with nothing.
    if (!(std::abs(det) > 1e-12f)) {
        out.kind = ShapeKind::None;
        return;
    }
    out.toLocal = glm::inverse(out.toWorld);
    out.kind = ShapeKind::Mesh;
}

void MeshCollider::Describe(Fields<MeshCollider>& f) {
    f.Base<Collider>();
    // An asset path ("builtin:plane", "meshes/ground.json") or an inline mesh.
    f.Set("mesh", &MeshCollider::SetMesh);
}

}  // namespace eng
