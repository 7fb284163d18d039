#include "platform/render/UpscalePass.h"

namespace eng {

namespace {
const char* kVertex = R"(#version 300 es
uniform vec2 uUsed;
out vec2 vUv;
void main() {
    // Corners (-1, -1), (3, -1), (-1, 3): one triangle over the whole target.
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = (p * 0.5 + 0.5) * uUsed;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";
// The edge filter, five fetches at fixed offsets (a software GL samples those
// far faster than offsets worked out per pixel): the centre and, by linear
// filtering, the means of the four 2 x 2 blocks at its corners. Across a sharp
// edge the two diagonal means that lie along the edge differ least; the pixel
// is blended towards those, the more the sharper the edge, which softens the
// stair steps while flat areas and soft gradients keep their pixels.
const char* kEdgeFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uScene;
uniform vec2 uTexel;
in vec2 vUv;
out vec4 fragColor;
void main() {
    const vec3 kLuma = vec3(0.299, 0.587, 0.114);
    vec3 c = texture(uScene, vUv).rgb;
    vec3 nw = texture(uScene, vUv + vec2(-0.5, 0.5) * uTexel).rgb;
    vec3 ne = texture(uScene, vUv + vec2(0.5, 0.5) * uTexel).rgb;
    vec3 sw = texture(uScene, vUv + vec2(-0.5, -0.5) * uTexel).rgb;
    vec3 se = texture(uScene, vUv + vec2(0.5, -0.5) * uTexel).rgb;
    float lnw = dot(nw, kLuma), lne = dot(ne, kLuma), lsw = dot(sw, kLuma), lse = dot(se, kLuma);
    float lc = dot(c, kLuma);
    float contrast = max(max(max(lnw, lne), max(lsw, lse)), lc) - min(min(min(lnw, lne), min(lsw, lse)), lc);
    // The pair along the edge (its two ends alike) weighs most.
    float falling = abs(lnw - lse), rising = abs(lne - lsw);
    float w = rising / max(falling + rising, 1e-4);
    vec3 along = mix(ne + sw, nw + se, w) * 0.5;
    fragColor = vec4(mix(c, along, smoothstep(0.04, 0.22, contrast) * 0.75), 1.0);
}
)";
}  // namespace

bool UpscalePass::Init(std::string* /*error*/) {
    // Built on first use: a run without the edge filter never compiles it.
    program_.Prepare("upscale", kVertex, kFragment, "", {{"uScene", 0}});
    edges_.Prepare("edge filter", kVertex, kEdgeFragment, "", {{"uScene", 0}});
    vao_ = GlVertexArray::Create();
    return true;
}

void UpscalePass::Build(bool smoothEdges) {
    program_.Build(nullptr);
    if (smoothEdges) edges_.Build(nullptr);
}

void UpscalePass::Draw(GLuint sceneTexture, bool smoothEdges, glm::vec2 texelSize, glm::vec2 used) {
    ShaderProgram& program = smoothEdges ? edges_ : program_;
    if (!program.Use()) return;
    if (smoothEdges) glUniform2f(program.Uniform("uTexel"), texelSize.x, texelSize.y);
    glUniform2f(program.Uniform("uUsed"), used.x, used.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    glBindVertexArray(vao_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace eng
