#include "platform/render/SceneCollector.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/media/DisplayPose.h"
#include "platform/media/LiquidVolume.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/PaintableTexture.h"
#include "platform/media/Primitives.h"
#include "platform/render/BuiltinTextures.h"
#include "platform/render/Frustum.h"
#include "platform/render/ScreenDetail.h"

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

// One colour that, blended once, gives what `over` blended on top of `under` gives.
glm::vec4 GlassOver(glm::vec4 under, glm::vec4 over) {
    const float a = over.a + under.a * (1.0f - over.a);
    if (a <= 0.0f) return glm::vec4(0.0f);
    const glm::vec3 rgb =
        (glm::vec3(over) * over.a + glm::vec3(under) * under.a * (1.0f - over.a)) / a;
    return glm::vec4(rgb, a);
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
    o.texture = DrawTexture::White;
    o.paint = nullptr;
    o.unlit = 1.0f;
    o.backFaces = true;
    out.meshes.push_back(std::move(o));
}

// How much of an object with a near fade of `start` metres shows at `distance` from the
// camera: all of it beyond the start, nothing within half of it (a board over the road
// fades rather than sweep across the view as the camera passes under it).
float NearFade(float start, float distance) {
    return std::clamp((distance - 0.5f * start) / std::max(0.5f * start, 1e-4f), 0.0f, 1.0f);
}

}  // namespace

SceneCollector::SceneCollector() : blobMesh_(MakeFloorQuad()) {}

void SceneCollector::Collect(const CameraView& view, DrawList& out) {
    Engine& engine = Engine::Get();
    const Frustum frustum(view.viewProjection);

    for (MeshRenderer* r : engine.FindAllActive<MeshRenderer>()) {
        GameObject& go = r->gameObject();
        if (go.GetComponent<LiquidVolume>()) continue;  // the liquid pass draws its container
        MeshFilter* filter = go.GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        const glm::mat4 model =
            DisplayPose::Apply(go.transform(), go.transform().localToWorldMatrix());
        if (!frustum.Intersects(filter->sharedMesh()->bounds, model)) {
            ++out.culled;
            continue;
        }
        MeshDraw d;
        d.mesh = ScreenDetail(filter->sharedMesh(), model, view);
        d.model = model;
        MaterialPtr mat = r->sharedMaterial();
        const Shader* shader = mat && mat->shader() ? mat->shader() : Shader::Default();
        if (mat) {
            d.color = mat->color();
            d.tiling = glm::vec4(mat->mainTextureScale, mat->mainTextureOffset);
            if (!mat->mainTexture.empty()) d.texture = BuiltinTextureNamed(mat->mainTexture);
        }
        if (const glm::vec4* tint = DisplayPose::TintOf(go)) d.color = *tint;
        d.transparent = shader->transparent;
        if (mat && mat->HasFloat("_NearFade")) {
            const glm::vec3 centre(model * glm::vec4(filter->sharedMesh()->bounds.center, 1.0f));
            const float shown =
                NearFade(mat->GetFloat("_NearFade"), glm::distance(centre, view.position));
            if (shown <= 0.0f) continue;
            if (shown < 1.0f) {
                d.color.a *= shown;
                d.transparent = true;
            }
        }
        d.unlit = (shader->model == ShadingModel::Unlit) ? 1.0f : 0.0f;
        if (shader->model == ShadingModel::Toon && mat) {
            // The toon look: its own shadow tint and a stronger rim in its rim colour's brightness.
            if (mat->HasColor("_ColorDim")) d.shadeColor = glm::vec3(mat->GetColor("_ColorDim"));
            const glm::vec4 rim =
                mat->HasColor("_RimColor") ? mat->GetColor("_RimColor") : glm::vec4(1.0f);
            d.rim = 0.3f * rim.a * (rim.r + rim.g + rim.b) / 3.0f;
        }
        if (const PaintableTexture* paint = go.GetComponent<PaintableTexture>()) {
            d.paint = paint;
            PaintableTexture::Surface s = paint->LocalSurface();
            glm::vec2 size = glm::max(s.size, glm::vec2(1e-4f));
            d.maskRect = glm::vec4(s.center.x - size.x * 0.5f, s.center.z - size.y * 0.5f,
                                   1.0f / size.x, 1.0f / size.y);
            d.maskColor = mat && mat->HasColor("_CleanColor")
                              ? mat->GetColor("_CleanColor")
                              : glm::vec4(0.93f, 0.95f, 0.97f, 1.0f);
            d.maskColor.a = 1.0f;
        }
        d.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        if (mat && mat->GetFloat("_OutlineWidth") > 0.0f && !d.transparent)
            AddOutline(d, mat->GetFloat("_OutlineWidth"), out);
        out.meshes.push_back(std::move(d));
    }

    // Liquid: the container's mesh cut at the level, then a faint glass over it.
    // Below the level the glass would lie exactly on the liquid's outside, so
    // the outside carries the glass in its own colour and the glass is cut there:
    // one blended layer less over every liquid, the same colour.
    const glm::vec4 glassColor(0.92f, 0.97f, 1.0f, 0.16f);
    for (LiquidVolume* liquid : engine.FindAllActive<LiquidVolume>()) {
        GameObject& go = liquid->gameObject();
        MeshFilter* filter = go.GetComponent<MeshFilter>();
        const MeshPtr& mesh =
            filter && filter->sharedMesh() ? filter->sharedMesh() : UnitCylinder();
        const glm::mat4 model =
            DisplayPose::Apply(go.transform(), go.transform().localToWorldMatrix());
        const Bounds& b = mesh->bounds;
        if (!frustum.Intersects(b, model)) {
            ++out.culled;
            continue;
        }
        float level = liquid->VisibleLevel();
        glm::vec3 surface(b.center.x, b.min().y + level * 2.0f * b.extents.y, b.center.z);
        const float surfaceHeight = glm::vec3(model * glm::vec4(surface, 1.0f)).y;
        glm::vec4 c = liquid->liquidColor();
        MeshDraw glass;
        glass.mesh = mesh;
        glass.model = model;
        glass.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        glass.color = glassColor;
        glass.transparent = true;
        if (level > 0.0f) {
            MeshDraw fill;
            fill.mesh = mesh;
            fill.model = model;
            fill.color = glm::vec4(glm::vec3(c), std::clamp(c.a, 0.35f, 0.85f));
            fill.clip = MeshDraw::Clip::Above;
            fill.clipHeight = surfaceHeight;
            fill.twoSided = true;
            fill.mirrored = glass.mirrored;
            fill.transparent = true;
            fill.outsideColor = GlassOver(fill.color, glassColor);
            out.meshes.push_back(std::move(fill));
            glass.clip = MeshDraw::Clip::Below;
            glass.clipHeight = surfaceHeight;
        }
        out.meshes.push_back(std::move(glass));
    }

    for (const DisplayShape& shape : DisplayPose::shapes()) {
        if (!frustum.Intersects(shape.mesh->bounds, shape.model)) {
            ++out.culled;
            continue;
        }
        MeshDraw d;
        d.mesh = ScreenDetail(shape.mesh, shape.model, view);
        d.model = shape.model;
        d.color = shape.color;
        d.transparent = shape.transparent;
        d.unlit = shape.unlit ? 1.0f : 0.0f;
        d.mirrored = glm::determinant(glm::mat3(shape.model)) < 0.0f;
        out.meshes.push_back(std::move(d));
    }

    for (GameObject* player : engine.FindWithTag("Player")) {
        glm::vec3 p = player->transform().position();
        glm::vec3 s = player->transform().lossyScale();
        float size = 1.6f * std::max({std::abs(s.x), std::abs(s.z), 0.25f});
        MeshDraw blob;
        blob.mesh = blobMesh_;
        blob.model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(p.x, p.y + 0.03f, p.z)),
                                glm::vec3(size, 1.0f, size));
        blob.texture = DrawTexture::ShadowBlob;
        blob.color = glm::vec4(0.05f, 0.07f, 0.15f, 0.32f);
        blob.unlit = 1.0f;
        blob.transparent = true;
        out.meshes.push_back(std::move(blob));
    }
}

}  // namespace eng
