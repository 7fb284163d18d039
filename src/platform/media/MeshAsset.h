#pragma once
// Meshes named in assets: "builtin:<primitive>" or a JSON file
//   {"vertices": [[x,y,z], ...], "triangles": [i, ...], "uv": [[u,v], ...],
//    "normals": [[x,y,z], ...]}   (uv and normals optional; normals are
// recalculated when absent). Loaded once per path: the same path gives the same
// shared mesh until the engine is cleared.
#include <string>

#include "platform/assets/FieldCodec.h"
#include "platform/media/Mesh.h"

namespace eng {

// The shared mesh at `path`, or nullptr with an error in ctx.
MeshPtr LoadMesh(const std::string& path, LoadContext& ctx);
// Reads a mesh from its JSON description (not cached); false with errors in ctx.
bool ReadMesh(const Json& v, Mesh& out, LoadContext& ctx);

// A mesh field: an asset path (see above), an inline mesh object, or null.
template <>
struct FieldCodec<MeshPtr> {
    static bool Read(const Json& v, MeshPtr& out, LoadContext& ctx);
};

}  // namespace eng
