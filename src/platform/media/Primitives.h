#pragma once
// Built-in meshes by name: "box" (1 x 1 x 1), "plane" (10 x 10 in x/z, 10 x 10
// squares, facing +y), "quad" (1 x 1 in x/y, facing -z), "sphere" (diameter 1),
// "cylinder" (diameter 1, height 2), "capsule" (diameter 1, height 2), all centred
// on the origin. Triangles wind clockwise seen from outside: recalculated normals
// point outward.
#include <string>
#include <vector>

#include "platform/media/Mesh.h"

namespace eng {

// A fresh mesh, or nullptr for an unknown name.
MeshPtr MakePrimitive(const std::string& name);
const std::vector<std::string>& PrimitiveNames();

}  // namespace eng
