#pragma once
// Lays the 3D pass, drawn at a lower resolution, over the whole output: one
// full-screen triangle sampling the scene's colour with linear filtering. A
// shader draw, not glBlitFramebuffer: a software GL scales a blit pixel by
// pixel on the CPU, several times slower than this one fetch per pixel.
#include <string>

#include "platform/render/GlHandle.h"
#include "platform/render/ShaderProgram.h"

namespace eng {

class UpscalePass {
  public:
    bool Init(std::string* error);
    // Draws `sceneTexture` over the bound framebuffer's whole viewport (no blending, no depth).
    void Draw(GLuint sceneTexture);

  private:
    ShaderProgram program_;
    GlVertexArray vao_;  // no attributes: the corners come from the vertex index
};

}  // namespace eng
