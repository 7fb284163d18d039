/*
 * Draws a frame's meshes with instancing. Draw turns the caller's list into items that carry a
 * pattern texture, a mask, a squared distance and a ground level, splits them into opaque and
 * blended, sorts both and cuts them into runs that one instanced call can serve. For a run,
 * ProgramFor picks the shader variant from its first item, Begin sets the view's uniforms when the
 * variant changes, and Batch fills the shared instance buffer through Upload and draws. Items
 * point into the caller's list and the sorted lists point into items_, so neither may change until
 * Draw returns.
 */
#include "platform/render/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Shaders.h"

namespace eng {

namespace {
// The 16 floats of the model and six groups of four make 40; it has to equal four times
// kInstanceAttributes and match the offsets Upload writes at.
constexpr int kFloatsPerInstance =
    40;  // model (16), colour, tiling, mask colour, mask rect, params, shade
// Locations 0 to 2 belong to the mesh's own position, normal and uv, so the instance data takes 3
// to 12.
constexpr GLuint kFirstInstanceAttribute = 3;
// The matrix takes four locations, one for each column, and the six other groups one each.
constexpr GLuint kInstanceAttributes = 10;

GlTexture SolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    GlTexture t = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, t.id());
    const uint8_t px[4] = {r, g, b, a};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // There is no mipmap chain, and the default minifying filter needs one: left at that, the
    // texture would be incomplete and not sample its colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}

// A soft round spot, white with the alpha falling off to the edge.
GlTexture BlobTexture() {
    constexpr int n = 64;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -1..1: x = 0 gives about -0.984 and x = 63 gives 0.984, so
            // the spot is symmetric about the middle.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // Towards the corners d goes up to about 1.39; the clamp keeps those pixels at zero,
            // where a negative value would give a wrong alpha.
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            uint8_t* p = &px[size_t(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // A smoothstep, level at both ends, so that neither the middle nor the rim shows a
            // crease: a = 0.5 gives 255 * 0.25 * 2 = 127.5, stored as 127.
            p[3] = uint8_t(255.0f * a * a * (3 - 2 * a));
        }
    GlTexture t = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, t.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Coordinates outside 0..1 get the transparent edge; with the default wrapping the spot would
    // repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Compares what is fixed for a whole draw call. Colours, tiling and cut heights travel with the
// instance and may differ, and so may Above and Below: only cut or not cut matters, as it picks
// the program. The mask is held by the item, so callers compare it themselves.
bool SameBatch(const MeshDraw& a, const MeshDraw& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.twoSided == b.twoSided &&
           (a.clip == MeshDraw::Clip::None) == (b.clip == MeshDraw::Clip::None) &&
           a.backFaces == b.backFaces && a.mirrored == b.mirrored && a.background == b.background;
}
}  // namespace

void MeshPass::Program::Prepare(const char* name, const char* defines) {
    // The variants share one vertex and one fragment source and differ by their defines. Units 0
    // and 1 are the ones Batch binds the texture and the mask to.
    shader.Prepare(name, shaders::kMeshVertex, shaders::kMeshFragment, defines,
                   {{"uTexture", 0}, {"uMask", 1}});
}

// Makes the program current and sets what stays the same for the whole view. When the shader
// cannot be used nothing is set; Draw does not look at the result, because Batch tests built()
// before it draws.
bool MeshPass::Program::Begin(const CameraView& view) const {
    if (!shader.Use()) return false;
    ShaderProgram& s = shader;
    useMask = s.Uniform("uUseMask");
    useTexture = s.Uniform("uUseTexture");
    glUniformMatrix4fv(s.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection));
    const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 0.9f, -0.45f));
    glUniform3fv(s.Uniform("uLightDirection"), 1, glm::value_ptr(light));
    glUniform3fv(s.Uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
    // The camera looks along its +z: the view matrix's third row, in world space.
    const glm::vec3 forward =
        glm::normalize(glm::vec3(view.view[0][2], view.view[1][2], view.view[2][2]));
    glUniform3fv(s.Uniform("uCameraForward"), 1, glm::value_ptr(forward));
    glUniform3fv(s.Uniform("uFogColor"), 1, glm::value_ptr(glm::vec3(view.background)));
    glUniform1f(s.Uniform("uFogAmount"), 0.85f);
    glUniform2f(s.Uniform("uFogRange"), 45.0f, 140.0f);
    return true;
}

bool MeshPass::Init(std::string* /*error*/) {
    plain_.Prepare("mesh (plain)", "#define PLAIN 1\n");
    textured_.Prepare("mesh (texture)", "#define TEXTURE 1\n#define FOLD 1\n");
    tiles_.Prepare("mesh (tiles)", "#define TEXTURE 1\n#define FOLD 1\n#define TILES 1\n");
    masked_.Prepare("mesh (mask)", "#define TEXTURE 1\n#define MASK 1\n");
    clipped_.Prepare("mesh (cut)", "#define CLIP 1\n");
    instanceBuffer_ = GlBuffer::Create();
    white_ = SolidTexture(255, 255, 255, 255);
    black_ = SolidTexture(0, 0, 0, 255);
    blob_ = BlobTexture();
    patterns_.Init();
    return true;
}

void MeshPass::Release() {
    plain_.shader.Release();
    textured_.shader.Release();
    tiles_.shader.Release();
    masked_.shader.Release();
    clipped_.shader.Release();
    instanceBuffer_.Reset();
    white_.Reset();
    black_.Reset();
    blob_.Reset();
    patterns_.Release();
    masks_.Clear();
}

// The first item can speak for its run because a run shares mask, texture and whether it is cut.
// The order of the tests matters: a cut blended draw with a mask gets clipped_, which turns the
// mask on by uniform, and a mask goes before the tile pattern.
const MeshPass::Program& MeshPass::ProgramFor(const Item& first) const {
    // Only blended draws are cut; an opaque one never pays for the discard.
    if (first.draw->transparent && first.draw->clip != MeshDraw::Clip::None) return clipped_;
    if (first.mask) return masked_;
    if (first.draw->texture == DrawTexture::TrackTiles) return tiles_;
    return first.texture ? textured_ : plain_;
}

// Zero means no pattern: ProgramFor then takes the plain program, unless a cut, a mask or the
// tiles decide first, and Batch binds white_ in its place. That is why White gives 0 and not the
// name of white_.
GLuint MeshPass::TextureName(DrawTexture t) const {
    switch (t) {
        case DrawTexture::ShadowBlob:
            return blob_.id();
        case DrawTexture::White:
            break;
        default:
            return patterns_.Find(t);
    }
    return 0;
}

// Calls afterOpaque once, if given, between the opaque and the blended draws. The depth test is
// not switched on here, so the caller has to have done it.
MeshPassStats MeshPass::Draw(const std::vector<MeshDraw>& list, const CameraView& view,
                             GpuMeshCache& meshes, const std::function<void()>& afterOpaque) {
    MeshPassStats stats;
    masks_.BeginFrame();
    items_.clear();
    items_.reserve(list.size());
    for (const MeshDraw& d : list) {
        // Blended draws are sorted by the middle of their bounds, since their order changes the
        // picture and a mesh's origin may lie far from its middle. For opaque ones distance only
        // saves fill, so the origin will do.
        const glm::vec3 centre = d.transparent && d.mesh
                                     ? glm::vec3(d.model * glm::vec4(d.mesh->bounds.center, 1.0f))
                                     : glm::vec3(d.model[3]);
        // The distance is kept squared; it is only compared, and the order is the same without the
        // root.
        const glm::vec3 delta = centre - view.position;
        const GroundLevel level = d.mesh && !d.transparent && !d.background
                                      ? GroundLevelOf(d.mesh->bounds, d.model)
                                      : GroundLevel{};
        items_.push_back({&d, TextureName(d.texture), d.paint ? masks_.TextureFor(*d.paint) : 0u,
                          glm::dot(delta, delta), level});
    }
    masks_.EndFrame();
    // The callback still gets its turn when there is nothing to draw, so what it adds to the frame
    // is not lost.
    if (items_.empty()) {
        if (afterOpaque) afterOpaque();
        return stats;
    }

    // The pointers are taken only now that items_ is full; adding to it later could move the items
    // and leave them dangling.
    opaqueItems_.clear();
    transparentItems_.clear();
    for (const Item& it : items_)
        (it.draw->transparent ? transparentItems_ : opaqueItems_).push_back(&it);

    // Opaque: runs of one mesh and one texture become one instanced draw, flat
    // ground pieces apart from the rest. Near things go first inside a run, and
    // the runs go in the order that lets the depth test skip most hidden
    // fragments (fill is what a software rasteriser pays for).
    std::sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item* a, const Item* b) {
        // The keys before the distance bring draws that can share a call next to each other, since
        // the loop below joins only neighbours. The mesh's address gives no useful drawing order;
        // OrderOpaqueRuns settles that afterwards.
        const MeshDraw* x = a->draw;
        const MeshDraw* y = b->draw;
        if (x->mesh.get() != y->mesh.get()) return x->mesh.get() < y->mesh.get();
        if (a->texture != b->texture) return a->texture < b->texture;
        if (a->mask != b->mask) return a->mask < b->mask;
        if (x->twoSided != y->twoSided) return x->twoSided < y->twoSided;
        if (x->backFaces != y->backFaces) return x->backFaces < y->backFaces;
        if (x->mirrored != y->mirrored) return x->mirrored < y->mirrored;
        if (x->background != y->background) return x->background < y->background;
        if (a->level.ground != b->level.ground) return a->level.ground < b->level.ground;
        if (a->level.layer != b->level.layer) return a->level.layer > b->level.layer;
        return a->distance < b->distance;
    });
    runs_.clear();
    for (size_t i = 0; i < opaqueItems_.size();) {
        const Item& first = *opaqueItems_[i];
        // A run covers begin up to but not including end. It starts empty and its first item
        // matches itself, so end always moves on: items A A B give 0..2 and 2..3.
        OpaqueRun run{
            i, i, first.distance, first.draw->background, first.level.ground, first.level.top};
        while (run.end < opaqueItems_.size() && opaqueItems_[run.end]->mask == first.mask &&
               opaqueItems_[run.end]->level.ground == first.level.ground &&
               opaqueItems_[run.end]->level.layer == first.level.layer &&
               SameBatch(*opaqueItems_[run.end]->draw, *first.draw)) {
            const Item& it = *opaqueItems_[run.end++];
            run.nearest = std::min(run.nearest, it.distance);
            run.top = std::max(run.top, it.level.top);
        }
        runs_.push_back(run);
        i = run.end;
    }
    // Only the runs change places; opaqueItems_ stays as it is, so their indices remain valid.
    OrderOpaqueRuns(runs_);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Meshes wind clockwise seen from outside, and the view keeps that on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Uniforms stay with a program, so Begin is needed only when the program changes; starting
    // from null makes the first run set this frame's view.
    const Program* current = nullptr;
    for (const OpaqueRun& r : runs_) {
        run_.assign(opaqueItems_.begin() + long(r.begin), opaqueItems_.begin() + long(r.end));
        const Program& program = ProgramFor(*run_.front());
        if (current != &program) {
            program.Begin(view);
            current = &program;
        }
        Batch(run_, program, meshes, stats);
    }

    if (afterOpaque) {
        // The winding and the culled face set above are not set again for the blended draws, so
        // the callback must leave them as it found them. Blending, depth writes and the program
        // are set anew below.
        afterOpaque();
        current = nullptr;
    }

    // Transparent: farthest first, no depth writes, so that liquid and glass
    // show what is behind them.
    std::stable_sort(transparentItems_.begin(), transparentItems_.end(),
                     [](const Item* a, const Item* b) { return a->distance > b->distance; });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage is kept: 0.5 drawn over 1.0 gives
    // 0.5 + 0.5 = 1.0, where the colour's factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    current = nullptr;
    // Only neighbours in the sorted order are joined, as regrouping would break far to near: A A B
    // A becomes three draws, not two.
    for (size_t i = 0; i < transparentItems_.size();) {
        size_t j = i;
        run_.clear();
        while (j < transparentItems_.size() &&
               transparentItems_[j]->mask == transparentItems_[i]->mask &&
               SameBatch(*transparentItems_[j]->draw, *transparentItems_[i]->draw))
            run_.push_back(transparentItems_[j++]);
        const Program& program = ProgramFor(*run_.front());
        if (current != &program) {
            program.Begin(view);
            current = &program;
        }
        Batch(run_, program, meshes, stats);
        i = j;
    }
    // Depth writes must be back on, or a later clear of the depth buffer would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // With no vertex array bound, later index buffer bindings cannot alter the last mesh's array.
    glBindVertexArray(0);
    return stats;
}

// Packs a run into the instance buffer, 40 floats an item in the order of the attributes. With
// `outside` set, an item's outside colour replaces its colour where it has one.
void MeshPass::Upload(const std::vector<const Item*>& run, bool outside) {
    instanceData_.resize(run.size() * kFloatsPerInstance);
    float* out = instanceData_.data();
    for (const Item* item : run) {
        const MeshDraw* d = item->draw;
        const float* m = glm::value_ptr(d->model);
        std::copy(m, m + 16, out);
        const float clip = d->clip == MeshDraw::Clip::Above   ? 1.0f
                           : d->clip == MeshDraw::Clip::Below ? 2.0f
                                                              : 0.0f;
        const glm::vec4 params(d->unlit, d->clipHeight, clip, 0.0f);
        // A negative alpha marks an outside colour as not set; an alpha of 0 counts as set.
        const glm::vec4& color = outside && d->outsideColor.a >= 0.0f ? d->outsideColor : d->color;
        std::copy(glm::value_ptr(color), glm::value_ptr(color) + 4, out + 16);
        std::copy(glm::value_ptr(d->tiling), glm::value_ptr(d->tiling) + 4, out + 20);
        glm::vec4 maskColor = item->mask ? d->maskColor : glm::vec4(0.0f);
        std::copy(glm::value_ptr(maskColor), glm::value_ptr(maskColor) + 4, out + 24);
        std::copy(glm::value_ptr(d->maskRect), glm::value_ptr(d->maskRect) + 4, out + 28);
        std::copy(glm::value_ptr(params), glm::value_ptr(params) + 4, out + 32);
        const glm::vec4 shade(d->shadeColor, d->rim);
        std::copy(glm::value_ptr(shade), glm::value_ptr(shade) + 4, out + 36);
        out += kFloatsPerInstance;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
    // The whole store is replaced, so a second upload for the same run does not disturb the draw
    // already issued from the first. The buffer keeps its name, so attribute pointers set earlier
    // still hold.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
}

// Draws one run, whose items must agree with the first in all that SameBatch and the mask cover.
// It expects clockwise fronts and back-face culling, and puts both back before it returns.
void MeshPass::Batch(const std::vector<const Item*>& run, const Program& program,
                     GpuMeshCache& meshes, MeshPassStats& stats) {
    if (run.empty() || !program.shader.built()) return;
    const GpuMesh* gpu = meshes.Get(run.front()->draw->mesh);
    if (!gpu || gpu->indexCount == 0) return;
    const Item& first = *run.front();
    glBindVertexArray(gpu->vao.id());
    Upload(run, false);
    // An attribute pointer records the array buffer bound at that moment, so Upload, which binds
    // the instance buffer, has to come first. The stride is 160 bytes and attribute a starts at 16
    // * a: the colour, a = 4, at byte 64.
    if (gpu->instanceBuffer != instanceBuffer_.id()) {
        const GLsizei stride = kFloatsPerInstance * sizeof(float);
        for (GLuint a = 0; a < kInstanceAttributes; ++a) {
            GLuint loc = kFirstInstanceAttribute + a;
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(size_t(a) * 4 * sizeof(float)));
            // Steps once per instance instead of once per vertex.
            glVertexAttribDivisor(loc, 1);
        }
        gpu->instanceBuffer = instanceBuffer_.id();
    }
    // Only the transparent-cut program chooses at run time; the others are built
    // for their texture and mask.
    if (program.useMask >= 0) glUniform1i(program.useMask, first.mask ? 1 : 0);
    if (program.useTexture >= 0) glUniform1i(program.useTexture, first.texture ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, first.mask ? first.mask : black_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, first.texture ? first.texture : white_.id());
    glEnable(GL_CULL_FACE);
    // Mirrored models wind the other way round; outlines show only their far faces.
    if (first.draw->mirrored) glFrontFace(GL_CCW);
    // A two-sided run adds this twice, once for each pass, but its instances only once.
    const long triangles = long(gpu->indexCount / 3) * long(run.size());
    if (first.draw->twoSided) {
        // Inside faces first, so that the blended outside lies over them.
        glCullFace(GL_FRONT);
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(run.size()));
        glCullFace(GL_BACK);
        stats.drawCalls += 1;
        stats.triangles += triangles;
        // The inside was drawn with the plain colours; the same buffer is now refilled with the
        // outside ones for the draw below.
        Upload(run, true);
    }
    if (first.draw->backFaces) glCullFace(GL_FRONT);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            GLsizei(run.size()));
    if (first.draw->backFaces) glCullFace(GL_BACK);
    if (first.draw->mirrored) glFrontFace(GL_CW);
    stats.drawCalls += 1;
    stats.triangles += triangles;
    stats.instances += int(run.size());
}

}  // namespace eng
