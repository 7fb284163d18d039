#pragma once
// How a mesh collider's mesh is written in JSON: a built-in shape by name
// ("Cube", "Plane", "Quad") or inline vertices and triangles
//     {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...]}.
#include <string>

#include "platform/assets/FieldCodec.h"
#include "platform/media/Mesh.h"

namespace eng {

struct ColliderMesh {
    MeshPtr mesh;
};

// Built-in meshes: "Cube" (unit cube), "Plane" (10 x 10 on x-z, 10 x 10 cells,
// facing +y), "Quad" (1 x 1 on x-y, facing -z); nullptr for another name.
MeshPtr BuiltinColliderMesh(const std::string& name);

template <>
struct FieldCodec<ColliderMesh> {
    static bool Read(const Json& v, ColliderMesh& out, LoadContext& ctx);
};

}  // namespace eng
