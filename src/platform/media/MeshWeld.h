#pragma once
// Joins the vertices of a mesh that agree bit for bit in position, normal and uv
// into one, so that the faces around them share it: a flat-shaded part built a
// triangle at a time keeps one corner per face corner instead of one per
// triangle corner. Every triangle keeps its corners' values and its place in the
// list, so the mesh draws exactly as before with fewer vertices to transform.
#include "platform/media/Mesh.h"

namespace eng {

void WeldEqualVertices(Mesh& m);

}  // namespace eng
