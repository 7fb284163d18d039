#pragma once
// Which form of a round mesh a draw takes: its round part's radius on the
// target, in pixels, worked out at the nearest the mesh's bounds come to the
// camera, picks the coarsest form allowed there (MeshDetail.h). Few pixels of
// a small or far sphere, cylinder or plate then cost few triangles, and its
// outline moves by well under a pixel when the form changes.
#include <glm/glm.hpp>

#include "platform/media/Mesh.h"
#include "platform/render/CameraView.h"

namespace eng {

// The radius on screen; infinite where the mesh reaches the camera or the
// view's pixel height is not known.
float RoundPixels(const Mesh& mesh, const glm::mat4& model, const CameraView& view);
const MeshPtr& ScreenDetail(const MeshPtr& mesh, const glm::mat4& model, const CameraView& view);

}  // namespace eng
