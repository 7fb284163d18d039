/*
 * Draws the sky as a fixed dome of rings whose colour runs from the horizon's to the top's with
 * height. Init builds the rings and their triangles once and must run before Draw. Draw hands over
 * the camera's matrix, the two colours and the height of the lowest ring, which LowestRing works
 * out from the camera's height and far plane. The vertex shader puts that height in place of the
 * lowest ring's own, so the buffers never change.
 */
#include "platform/render/SkyPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace eng {

namespace {
const char* kVertex = R"(#version 300 es
// Around the ring (sine and cosine of the bearing), the ring's height (the sine
// of its elevation) and 1 on the lowest ring, whose height is the frame's own.
layout(location = 0) in vec4 aRing;
uniform mat4 uViewProjection;
uniform float uLowest;
uniform vec3 uHorizon;
uniform vec3 uTop;
out vec3 vColor;
void main() {
    float up = mix(aRing.z, uLowest, aRing.w);
    float across = sqrt(max(1.0 - up * up, 0.0));
    vec3 ray = vec3(aRing.x * across, up, aRing.y * across);
    vColor = mix(uHorizon, uTop, smoothstep(0.0, 0.55, max(up, 0.0)));
    // A direction, not a point: the dome stays round the camera wherever it is,
    // and just inside the far plane (on it, the clipper may drop it).
    vec4 p = uViewProjection * vec4(ray, 0.0);
    gl_Position = vec4(p.xy, p.w * 0.99999, p.w);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

constexpr int kAround = 32;
// Ring heights above the lowest: denser where the gradient bends, so that the
// colour between rings (linear) stays within a few hundredths of the curve.
constexpr std::array<float, 11> kHeights = {0.0f,  0.055f, 0.11f, 0.19f, 0.275f, 0.36f,
                                            0.44f, 0.495f, 0.55f, 0.8f,  1.0f};
constexpr float kMargin = 0.02f;  // below the ground's edge, against its facets and rounding
}  // namespace

// Gives the sine of the angle down to the nearest place where the ground may end, less the margin.
// At 10 above with a far plane of 2000, the reach is 1000 * cos(pi / 16) = 980.8, the edge -10 /
// 980.8 = -0.0102 and the ring -0.0302. No result is above -0.02, so the lowest ring stays under
// the fixed ones, which begin at 0.
float SkyPass::LowestRing(float above, float farPlane) {
    // Written as negations so that a NaN also ends in the full dome, as does the 0 that Draw
    // passes when it finds no far plane.
    if (!(above > 0.0f) || !(farPlane > above)) return -1.0f;
    // The ground's disc is a polygon inside its circle, and clipped where it
    // lies beyond the far plane: a point within this reach is never either.
    const float polygon = kGroundRadius * std::cos(3.14159265f / 16.0f);
    const float reach = std::min(polygon, std::sqrt(farPlane * farPlane * 0.98f - above * above));
    if (!(reach > 0.0f)) return -1.0f;
    const float edge = -above / std::sqrt(above * above + reach * reach);
    return std::max(-1.0f, std::min(edge, 0.0f) - kMargin);
}

bool SkyPass::Init(std::string* /*error*/) {
    program_.Prepare("sky", kVertex, kFragment);
    std::vector<float> ring;
    constexpr int kRings = int(kHeights.size()) + 1;  // the lowest, then the fixed ones
    for (int r = 0; r < kRings; ++r)
        for (int i = 0; i < kAround; ++i) {
            const float a = 2.0f * 3.14159265f * float(i) / float(kAround);
            const bool lowest = r == 0;
            ring.insert(ring.end(),
                        {std::sin(a), std::cos(a), lowest ? 0.0f : kHeights[size_t(r - 1)],
                         lowest ? 1.0f : 0.0f});
        }
    std::vector<uint16_t> index;
    for (int r = 0; r + 1 < kRings; ++r)
        for (int i = 0; i < kAround; ++i) {
            // The remainder joins the last column to the first: quad 31 of a ring uses columns 31
            // and 0. With 12 rings of 32 the highest index is 383, well within 16 bits.
            const auto at = [&](int rr, int ii) { return uint16_t(rr * kAround + ii % kAround); };
            index.insert(index.end(), {at(r, i), at(r + 1, i), at(r + 1, i + 1), at(r, i),
                                       at(r + 1, i + 1), at(r, i + 1)});
        }
    indexCount_ = GLsizei(index.size());
    vao_ = GlVertexArray::Create();
    vertices_ = GlBuffer::Create();
    indices_ = GlBuffer::Create();
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ring.size() * sizeof(float)), ring.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    // The vertex array remembers this binding, so it is made while vao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(index.size() * sizeof(uint16_t)), index.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    return true;
}

void SkyPass::Draw(const CameraView& view, glm::vec3 horizon, glm::vec3 top, float groundHeight) {
    if (!program_.Use()) return;
    // The far ground lies a little below the scenery's ground height.
    const float above = view.position.y - (groundHeight - 0.06f);
    // The far plane's distance from the projection (left-handed, -1..1 depth).
    const float a = view.projection[2][2], b = view.projection[3][2];
    // Here a is (f + n) / (f - n) and b is -2fn / (f - n): near 1 and far 101 give 1.02 and -2.02,
    // and 2.02 / 0.02 is 101 again.
    const float farPlane = a > 1.0f ? -b / (a - 1.0f) : 0.0f;
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection));
    glUniform1f(program_.Uniform("uLowest"), LowestRing(above, farPlane));
    glUniform3fv(program_.Uniform("uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(program_.Uniform("uTop"), 1, glm::value_ptr(top));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_.id());
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    // The depth mask also gates clearing the depth buffer, so it goes back on for whatever
    // follows.
    glDepthMask(GL_TRUE);
}

}  // namespace eng
