#pragma once
// Lays the 3D pass, drawn at a lower resolution, over the whole output: one
// full-screen triangle sampling the scene's colour with linear filtering. A
// shader draw, not glBlitFramebuffer: a software GL scales a blit pixel by
// pixel on the CPU, several times slower than this one fetch per pixel.
#include <glm/glm.hpp>
#include <string>

#include "platform/render/GlHandle.h"
#include "platform/render/ShaderProgram.h"

namespace eng {

class UpscalePass {
  public:
    bool Init(std::string* error);
    // Builds the plain pass's program, and with `smoothEdges` the edge
    // filter's, now rather than on their first draws (a failure shows at the draw).
    void Build(bool smoothEdges);
    // Draws `sceneTexture` over the bound framebuffer's whole viewport (no
    // blending, no depth). With `smoothEdges` it also softens the stair steps of
    // polygon edges: where the light changes sharply across a few texels of
    // `texelSize` (1 / the texture's size), it blends along the edge. `used`:
    // the share of the texture's width and height the scene fills, from its corner.
    void Draw(GLuint sceneTexture, bool smoothEdges = false, glm::vec2 texelSize = glm::vec2(0.0f),
              glm::vec2 used = glm::vec2(1.0f));

  private:
    ShaderProgram program_;
    ShaderProgram edges_;
    GlVertexArray vao_;  // no attributes: the corners come from the vertex index
};

}  // namespace eng
