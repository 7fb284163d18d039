#include "platform/render/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/media/LiquidVolume.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Primitives.h"

namespace eng {

namespace {

// A 1 x 1 square in x/z facing +y, for the shadow blob.
MeshPtr MakeFloorQuad() {
    auto m = std::make_shared<Mesh>();
    m->name = "render-floor-quad";
    m->vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
    m->normals.assign(4, glm::vec3(0, 1, 0));
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    m->RecalculateBounds();
    return m;
}

GLuint MakeBlobTexture() {
    constexpr int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            uint8_t* p = &px[size_t(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(255.0f * a * a * (3 - 2 * a));
        }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

const MeshPtr& UnitCylinder() {
    // Diameter 1, height 1, centred: the stand-in container of a liquid without a mesh.
    static MeshPtr m = [] {
        MeshPtr c = MakePrimitive("cylinder");
        for (auto& v : c->vertices) v.y *= 0.5f;
        c->RecalculateBounds();
        return c;
    }();
    return m;
}

// A dark copy of the object, `width` world units larger on every side, showing
// only its far faces: an outline that keeps the object apart from a ground of
// its own colour.
void AddOutline(const MeshDraw& d, float width, DrawList& out) {
    const Bounds& b = d.mesh->bounds;
    glm::vec3 k(1.0f);
    for (int i = 0; i < 3; ++i) {
        const float worldHalf = b.extents[i] * glm::length(glm::vec3(d.model[i]));
        if (worldHalf < 1e-3f) return;  // grown to nothing: no outline either
        k[i] = 1.0f + width / worldHalf;
    }
    MeshDraw o = d;
    o.model = d.model * glm::translate(glm::mat4(1.0f), b.center) * glm::scale(glm::mat4(1.0f), k) *
              glm::translate(glm::mat4(1.0f), -b.center);
    o.color = glm::vec4(glm::vec3(d.color) * 0.42f, 1.0f);
    o.texture = 0;
    o.mask = 0;
    o.unlit = 1.0f;
    o.backFaces = true;
    out.meshes.push_back(std::move(o));
}

}  // namespace

bool SceneCollector::Init() {
    blobMesh_ = MakeFloorQuad();
    blobTexture_ = MakeBlobTexture();
    textures_.Init();
    return true;
}

void SceneCollector::Release() {
    for (auto& [k, m] : masks_)
        if (m.texture) glDeleteTextures(1, &m.texture);
    masks_.clear();
    if (blobTexture_) glDeleteTextures(1, &blobTexture_);
    blobTexture_ = 0;
    textures_.Release();
}

GLuint SceneCollector::MaskFor(PaintableTexture& paint) {
    MaskTexture& m = masks_[&paint];
    if (m.owner.Get() != &paint) {  // a new texture at a reused address
        m.owner = &paint;
        m.version = ~0ull;
    }
    m.seen = true;
    const int w = paint.maskWidth(), h = paint.maskHeight();
    if (!m.texture) {
        glGenTextures(1, &m.texture);
        glBindTexture(GL_TEXTURE_2D, m.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (m.version != paint.version() || m.width != w || m.height != h) {
        const std::vector<uint8_t>& data = paint.mask();
        if (data.size() >= size_t(w) * size_t(h) && w > 0 && h > 0) {
            glBindTexture(GL_TEXTURE_2D, m.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (m.width != w || m.height != h)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, data.data());
            else
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RED, GL_UNSIGNED_BYTE, data.data());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            m.width = w;
            m.height = h;
        }
        m.version = paint.version();
    }
    return m.texture;
}

void SceneCollector::Collect(const CameraView& view, DrawList& out) {
    Engine& engine = Engine::Get();
    for (auto& [k, m] : masks_) m.seen = false;

    for (MeshRenderer* r : engine.FindAllActive<MeshRenderer>()) {
        GameObject& go = r->gameObject();
        if (go.GetComponent<LiquidVolume>()) continue;  // the liquid pass draws its container
        MeshFilter* filter = go.GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        MeshDraw d;
        d.mesh = filter->sharedMesh();
        d.model = go.transform().localToWorldMatrix();
        MaterialPtr mat = r->sharedMaterial();
        const Shader* shader = mat && mat->shader() ? mat->shader() : Shader::Default();
        if (mat) {
            d.color = mat->color();
            d.tiling = glm::vec4(mat->mainTextureScale, mat->mainTextureOffset);
            if (!mat->mainTexture.empty()) d.texture = textures_.Find(mat->mainTexture);
        }
        d.transparent = shader->transparent;
        d.unlit = (shader->model == ShadingModel::Unlit) ? 1.0f : 0.0f;
        if (shader->model == ShadingModel::Toon && mat) {
            // The toon look: its own shadow tint and a stronger rim in its rim colour's brightness.
            if (mat->HasColor("_ColorDim")) d.shadeColor = glm::vec3(mat->GetColor("_ColorDim"));
            const glm::vec4 rim = mat->HasColor("_RimColor") ? mat->GetColor("_RimColor") : glm::vec4(1.0f);
            d.rim = 0.3f * rim.a * (rim.r + rim.g + rim.b) / 3.0f;
        }
        if (PaintableTexture* paint = go.GetComponent<PaintableTexture>()) {
            d.mask = MaskFor(*paint);
            PaintableTexture::Surface s = paint->LocalSurface();
            glm::vec2 size = glm::max(s.size, glm::vec2(1e-4f));
            d.maskRect = glm::vec4(s.center.x - size.x * 0.5f, s.center.z - size.y * 0.5f, 1.0f / size.x, 1.0f / size.y);
            d.maskColor = mat && mat->HasColor("_CleanColor") ? mat->GetColor("_CleanColor")
                                                                : glm::vec4(0.93f, 0.95f, 0.97f, 1.0f);
            d.maskColor.a = 1.0f;
        }
        d.mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
        if (mat && mat->GetFloat("_OutlineWidth") > 0.0f && !d.transparent) AddOutline(d, mat->GetFloat("_OutlineWidth"), out);
        out.meshes.push_back(std::move(d));
    }

    // Liquid: the container's mesh cut at the level, then a faint glass over it.
    for (LiquidVolume* liquid : engine.FindAllActive<LiquidVolume>()) {
        GameObject& go = liquid->gameObject();
        MeshFilter* filter = go.GetComponent<MeshFilter>();
        MeshPtr mesh = filter && filter->sharedMesh() ? filter->sharedMesh() : UnitCylinder();
        glm::mat4 model = go.transform().localToWorldMatrix();
        const Bounds& b = mesh->bounds;
        float level = liquid->VisibleLevel();
        glm::vec3 surface(b.center.x, b.min().y + level * 2.0f * b.extents.y, b.center.z);
        glm::vec4 c = liquid->liquidColor();
        if (level > 0.0f) {
            MeshDraw fill;
            fill.mesh = mesh;
            fill.model = model;
            fill.color = glm::vec4(glm::vec3(c), std::clamp(c.a, 0.35f, 0.85f));
            fill.clip = true;
            fill.clipHeight = glm::vec3(model * glm::vec4(surface, 1.0f)).y;
            fill.twoSided = true;
            fill.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
            fill.transparent = true;
            out.meshes.push_back(std::move(fill));
        }
        MeshDraw glass;
        glass.mesh = mesh;
        glass.model = model;
        glass.color = glm::vec4(0.92f, 0.97f, 1.0f, 0.16f);
        glass.transparent = true;
        glass.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        out.meshes.push_back(std::move(glass));
    }

    for (GameObject* player : engine.FindWithTag("Player")) {
        glm::vec3 p = player->transform().position();
        glm::vec3 s = player->transform().lossyScale();
        float size = 1.6f * std::max({std::abs(s.x), std::abs(s.z), 0.25f});
        MeshDraw blob;
        blob.mesh = blobMesh_;
        blob.model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(p.x, p.y + 0.03f, p.z)),
                                glm::vec3(size, 1.0f, size));
        blob.texture = blobTexture_;
        blob.color = glm::vec4(0.05f, 0.07f, 0.15f, 0.32f);
        blob.unlit = 1.0f;
        blob.transparent = true;
        out.meshes.push_back(std::move(blob));
    }

    for (auto it = masks_.begin(); it != masks_.end();) {
        if (!it->second.seen) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = masks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
