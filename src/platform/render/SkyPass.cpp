#include "platform/render/SkyPass.h"

#include <glm/gtc/type_ptr.hpp>

namespace eng {

namespace {
const char* kVertex = R"(#version 300 es
uniform vec3 uRays[3];  // the view rays through the triangle's corners
out vec3 vRay;
void main() {
    // One triangle over the whole target, just inside the far plane (on it, the
    // clipper may drop it).
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    // Not normalised: a ray interpolates correctly across the screen only as it
    // is, and is normalised per pixel.
    vRay = uRays[gl_VertexID];
    gl_Position = vec4(p, 0.99999, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec3 uHorizon;
uniform vec3 uTop;
in vec3 vRay;
out vec4 fragColor;
void main() {
    float up = clamp(normalize(vRay).y, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, smoothstep(0.0, 0.55, up)), 1.0);
}
)";
}  // namespace

bool SkyPass::Init(std::string* /*error*/) {
    program_.Prepare("sky", kVertex, kFragment);
    vao_ = GlVertexArray::Create();
    return true;
}

void SkyPass::Draw(const CameraView& view, glm::vec3 horizon, glm::vec3 top) {
    if (!program_.Use()) return;
    // In double: the far corners of a deep view lose too much in a float inverse.
    const glm::dmat4 clipToWorld = glm::inverse(glm::dmat4(view.viewProjection));
    glm::vec3 rays[3];
    const glm::dvec2 corners[3] = {{-1, -1}, {3, -1}, {-1, 3}};
    for (int i = 0; i < 3; ++i) {
        const glm::dvec4 p = clipToWorld * glm::dvec4(corners[i], 0.0, 1.0);
        rays[i] = glm::vec3(glm::dvec3(p) / p.w - glm::dvec3(view.position));
    }
    glUniform3fv(program_.Uniform("uRays"), 3, glm::value_ptr(rays[0]));
    glUniform3fv(program_.Uniform("uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(program_.Uniform("uTop"), 1, glm::value_ptr(top));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace eng
