#pragma once
// The mesh an object shows. `sharedMesh` may be shared with other objects (an
// asset); `mesh()` gives this object its own copy on first use, so that changing
// it leaves every other user of the asset alone.
#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/media/Mesh.h"

namespace eng {

class MeshFilter : public Component {
  public:
    const MeshPtr& sharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshPtr mesh);

    // This object's own mesh: copied from the shared one the first time (an empty
    // mesh if there is none). Later calls return the same copy.
    const MeshPtr& mesh();
    // Makes `mesh` this object's own mesh, as is (not copied).
    void SetMesh(MeshPtr mesh);
    bool HasOwnMesh() const { return owned_; }

    static void Describe(Fields<MeshFilter>& f);

  private:
    MeshPtr mesh_;
    bool owned_ = false;
};

}  // namespace eng
