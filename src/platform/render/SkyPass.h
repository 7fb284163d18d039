#pragma once
// The sky: a gradient from the horizon's colour (the fog's, so that far ground
// and sky meet without a seam) up to the scenery's top colour, by the height of
// each pixel's view ray. Drawn after the opaque meshes, at the far plane with
// the depth test on, so that it colours only the pixels nothing else covered.
#include <glm/glm.hpp>
#include <string>

#include "platform/render/CameraView.h"
#include "platform/render/GlHandle.h"
#include "platform/render/ShaderProgram.h"

namespace eng {

class SkyPass {
  public:
    bool Init(std::string* error);
    // Into the bound framebuffer, whose depth holds the frame's opaque meshes.
    void Draw(const CameraView& view, glm::vec3 horizon, glm::vec3 top);

  private:
    ShaderProgram program_;
    GlVertexArray vao_;  // no attributes: the corners come from the vertex index
};

}  // namespace eng
