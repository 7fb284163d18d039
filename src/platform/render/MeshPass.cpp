#include "platform/render/MeshPass.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Shaders.h"

namespace eng {

namespace {
constexpr int kFloatsPerInstance = 40;  // model (16), colour, tiling, mask colour, mask rect, params, shade
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 10;

GLuint SolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    const uint8_t px[4] = {r, g, b, a};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}
bool SameBatch(const MeshDraw& a, const MeshDraw& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.mask == b.mask && a.twoSided == b.twoSided &&
           a.backFaces == b.backFaces && a.mirrored == b.mirrored;
}
}  // namespace

bool MeshPass::Init(std::string* error) {
    if (!program_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    glGenBuffers(1, &instanceBuffer_);
    white_ = SolidTexture(255, 255, 255, 255);
    black_ = SolidTexture(0, 0, 0, 255);
    return true;
}

void MeshPass::Release() {
    program_.Release();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (white_) glDeleteTextures(1, &white_);
    if (black_) glDeleteTextures(1, &black_);
    instanceBuffer_ = white_ = black_ = 0;
}

MeshPassStats MeshPass::Draw(std::vector<MeshDraw>& items, const CameraView& view, GpuMeshCache& meshes) {
    MeshPassStats stats;
    if (items.empty()) return stats;
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 0.9f, -0.45f));
    glUniform3fv(program_.Uniform("uLightDirection"), 1, glm::value_ptr(light));
    glUniform3fv(program_.Uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
    // The camera looks along its +z: the view matrix's third row, in world space.
    const glm::vec3 forward = glm::normalize(glm::vec3(view.view[0][2], view.view[1][2], view.view[2][2]));
    glUniform3fv(program_.Uniform("uCameraForward"), 1, glm::value_ptr(forward));
    glUniform3fv(program_.Uniform("uFogColor"), 1, glm::value_ptr(glm::vec3(view.background)));
    glUniform1f(program_.Uniform("uFogAmount"), 0.85f);
    glUniform2f(program_.Uniform("uFogRange"), 45.0f, 140.0f);
    glUniform1i(program_.Uniform("uTexture"), 0);
    glUniform1i(program_.Uniform("uMask"), 1);

    std::vector<const MeshDraw*> opaque, transparent;
    for (const MeshDraw& d : items) (d.transparent ? transparent : opaque).push_back(&d);

    // Opaque: runs of one mesh and one texture become one instanced draw. Near
    // things go first, inside a run and across runs, so that the depth test
    // skips most hidden fragments (fill is what a software rasteriser pays for).
    auto distance = [&](const MeshDraw* d) {
        glm::vec3 delta = glm::vec3(d->model[3]) - view.position;
        return glm::dot(delta, delta);
    };
    std::vector<std::pair<float, const MeshDraw*>> keyed;
    keyed.reserve(opaque.size());
    for (const MeshDraw* d : opaque) keyed.push_back({distance(d), d});
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const MeshDraw* x = a.second;
        const MeshDraw* y = b.second;
        if (x->mesh.get() != y->mesh.get()) return x->mesh.get() < y->mesh.get();
        if (x->texture != y->texture) return x->texture < y->texture;
        if (x->mask != y->mask) return x->mask < y->mask;
        if (x->twoSided != y->twoSided) return x->twoSided < y->twoSided;
        if (x->backFaces != y->backFaces) return x->backFaces < y->backFaces;
        if (x->mirrored != y->mirrored) return x->mirrored < y->mirrored;
        return a.first < b.first;
    });
    struct Run {
        size_t begin, end;
        float nearest;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < keyed.size();) {
        size_t j = i;
        float nearest = keyed[i].first;
        while (j < keyed.size() && SameBatch(*keyed[j].second, *keyed[i].second)) nearest = std::min(nearest, keyed[j++].first);
        runs.push_back({i, j, nearest});
        i = j;
    }
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Meshes wind clockwise seen from outside, and the view keeps that on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    std::vector<const MeshDraw*> run;
    for (const Run& r : runs) {
        run.clear();
        for (size_t k = r.begin; k < r.end; ++k) run.push_back(keyed[k].second);
        Batch(run, meshes, stats);
    }

    // Transparent: farthest first, no depth writes, so that liquid and glass
    // show what is behind them.
    std::vector<std::pair<float, const MeshDraw*>> sorted;
    sorted.reserve(transparent.size());
    for (const MeshDraw* d : transparent) {
        glm::vec3 centre = glm::vec3(d->model * glm::vec4(d->mesh ? d->mesh->bounds.center : glm::vec3(0), 1.0f));
        glm::vec3 delta = centre - view.position;
        sorted.push_back({glm::dot(delta, delta), d});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        run.clear();
        while (j < sorted.size() && SameBatch(*sorted[j].second, *sorted[i].second)) run.push_back(sorted[j++].second);
        Batch(run, meshes, stats);
        i = j;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    return stats;
}

void MeshPass::Batch(const std::vector<const MeshDraw*>& run, GpuMeshCache& meshes, MeshPassStats& stats) {
    if (run.empty()) return;
    const GpuMesh* gpu = meshes.Get(run.front()->mesh);
    if (!gpu || gpu->indexCount == 0) return;
    instanceData_.resize(run.size() * kFloatsPerInstance);
    float* out = instanceData_.data();
    for (const MeshDraw* d : run) {
        const float* m = glm::value_ptr(d->model);
        std::copy(m, m + 16, out);
        const glm::vec4 params(d->unlit, d->clipHeight, d->clip ? 1.0f : 0.0f, 0.0f);
        std::copy(glm::value_ptr(d->color), glm::value_ptr(d->color) + 4, out + 16);
        std::copy(glm::value_ptr(d->tiling), glm::value_ptr(d->tiling) + 4, out + 20);
        glm::vec4 maskColor = d->mask ? d->maskColor : glm::vec4(0.0f);
        std::copy(glm::value_ptr(maskColor), glm::value_ptr(maskColor) + 4, out + 24);
        std::copy(glm::value_ptr(d->maskRect), glm::value_ptr(d->maskRect) + 4, out + 28);
        std::copy(glm::value_ptr(params), glm::value_ptr(params) + 4, out + 32);
        const glm::vec4 shade(d->shadeColor, d->rim);
        std::copy(glm::value_ptr(shade), glm::value_ptr(shade) + 4, out + 36);
        out += kFloatsPerInstance;
    }
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = kFloatsPerInstance * sizeof(float);
    for (GLuint a = 0; a < kInstanceAttributes; ++a) {
        GLuint loc = kFirstInstanceAttribute + a;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(size_t(a) * 4 * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }
    glUniform1i(program_.Uniform("uUseMask"), run.front()->mask ? 1 : 0);
    glUniform1i(program_.Uniform("uUseTexture"), run.front()->texture ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, run.front()->mask ? run.front()->mask : black_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, run.front()->texture ? run.front()->texture : white_);
    glEnable(GL_CULL_FACE);
    if (run.front()->mirrored) glFrontFace(GL_CCW);
    if (run.front()->twoSided) {
        // Inside faces first, so that the blended outside lies over them.
        glCullFace(GL_FRONT);
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(run.size()));
        glCullFace(GL_BACK);
        stats.drawCalls += 1;
    }
    if (run.front()->backFaces) glCullFace(GL_FRONT);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(run.size()));
    if (run.front()->backFaces) glCullFace(GL_BACK);
    if (run.front()->mirrored) glFrontFace(GL_CW);
    stats.drawCalls += 1;
    stats.instances += int(run.size());
}

}  // namespace eng
