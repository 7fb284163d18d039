#pragma once
// The sky: a gradient from the horizon's colour (the fog's, so that far ground
// and sky meet without a seam) up to the scenery's top colour, by the height of
// the view ray. A dome of rings around the camera, coloured per vertex (a
// software rasteriser pays for every per-pixel instruction), from just below
// where the far ground's edge shows up to the top. Drawn after the opaque
// meshes, at the far plane with the depth test on, so that it colours only the
// pixels nothing else covered; below its lowest ring the ground covers all, so
// those pixels are not even depth-tested.
#include <glm/glm.hpp>
#include <string>

#include "platform/render/CameraView.h"
#include "platform/render/GlHandle.h"
#include "platform/render/ShaderProgram.h"

namespace eng {

class SkyPass {
  public:
    // The radius of the far ground's disc around the camera (the sky dome reaches
    // just below its edge).
    static constexpr float kGroundRadius = 1000.0f;

    bool Init(std::string* error);
    // Builds its program now rather than on its first draw (a failure shows at the draw).
    void Build() { program_.Build(nullptr); }
    // Into the bound framebuffer, whose depth holds the frame's opaque meshes,
    // among them the far ground at `groundHeight`.
    void Draw(const CameraView& view, glm::vec3 horizon, glm::vec3 top, float groundHeight);
    // The height (sine of the elevation) of the dome's lowest ring for a camera
    // `above` the far ground, whose far plane lies `farPlane` away: -1 (all the
    // way down) where the ground may not cover what lies below.
    static float LowestRing(float above, float farPlane);

  private:
    ShaderProgram program_;
    GlVertexArray vao_;
    GlBuffer vertices_, indices_;
    GLsizei indexCount_ = 0;
};

}  // namespace eng
