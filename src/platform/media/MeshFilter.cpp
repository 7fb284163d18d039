/*
 * Tracks through owned_ whether the held mesh is borrowed or this object's own.
 */
#include "platform/media/MeshFilter.h"

#include "platform/assets/Registry.h"
#include "platform/media/MeshAsset.h"

namespace eng {

void MeshFilter::Describe(Fields<MeshFilter>& f) {
    f.Set("mesh", &MeshFilter::SetSharedMesh);
}

void MeshFilter::SetSharedMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    owned_ = false;
}

const MeshPtr& MeshFilter::mesh() {
    if (!owned_) {
        // Repoints only this filter; other holders keep the original mesh.
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        if (!mesh_->name.empty()) mesh_->name += " (own)";
        owned_ = true;
    }
    return mesh_;
}

void MeshFilter::SetMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    // Null is not owned, so the next mesh() call creates an empty mesh.
    owned_ = mesh_ != nullptr;
}

}  // namespace eng
