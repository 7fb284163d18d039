/*
 * Copies a texture's colour over the whole bound viewport with one triangle whose corners the
 * vertex shader works out itself. Init must succeed before Draw: it builds the program, points the
 * sampler at texture unit 0 and creates the vertex array that Draw binds.
 */
#include "platform/render/UpscalePass.h"

namespace eng {

namespace {
const char* kVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    // Corners (-1, -1), (3, -1), (-1, 3): one triangle over the whole target.
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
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
}  // namespace

bool UpscalePass::Init(std::string* error) {
    if (!program_.Build("upscale", kVertex, kFragment, error)) return false;
    program_.Use();
    glUniform1i(program_.Uniform("uScene"), 0);
    vao_ = GlVertexArray::Create();
    return true;
}

void UpscalePass::Draw(GLuint sceneTexture) {
    program_.Use();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    glBindVertexArray(vao_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Turned back on because a later glClear of the depth buffer obeys this mask.
    glDepthMask(GL_TRUE);
}

}  // namespace eng
