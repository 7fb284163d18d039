#include "platform/render/SceneryLayout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Frustum.h"
#include "platform/render/GroundCover.h"
#include "platform/render/PropMeshes.h"

namespace eng {

namespace {

constexpr float kCell = 4.0f;        // metres of road per cell of roadside props
constexpr float kBehind = 16.0f;     // props kept this far behind the camera
constexpr float kAhead = 240.0f;     // and this far ahead (the fog has them all by then)
constexpr float kCloudCell = 45.0f;  // clouds and hills stand in longer cells
constexpr float kCloudAhead = 650.0f;
constexpr float kDegrees = 0.01745329252f;
// Props farther than this from the camera use their parts' fewer-faceted
// forms: a 1 m lump there is a few pixels high on a phone-sized frame.
constexpr float kFarDetail = 100.0f;

uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// A stream of numbers in [0, 1) that depends only on what it is seeded with.
class Dice {
  public:
    Dice(uint32_t seed, uint32_t kind, int64_t cell, int side)
        : h_(Mix(seed ^ Mix(kind * 0x9e3779b9u ^ Mix(uint32_t(cell) ^ uint32_t(cell >> 32)) ^
                            uint32_t(side + 7) * 0x85ebca6bu))) {}
    float Next() {
        h_ = Mix(h_ + 0x9e3779b9u);
        return float(h_ >> 8) * (1.0f / 16777216.0f);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

  private:
    uint32_t h_;
};

struct Placer {
    const CameraView& view;
    const Frustum& frustum;
    DrawList& out;
    SceneryCounts counts;

    void Part(PropPart part, const glm::mat4& model, glm::vec4 color, bool unlit = false) {
        const glm::vec3 offset = glm::vec3(model[3]) - view.position;
        const MeshPtr& mesh = PropMesh(part, glm::dot(offset, offset) > kFarDetail * kFarDetail);
        if (!frustum.Intersects(mesh->bounds, model)) {
            ++counts.culled;
            return;
        }
        MeshDraw d;
        d.mesh = mesh;
        d.model = model;
        d.color = glm::vec4(glm::vec3(color), 1.0f);
        d.shadeColor = glm::vec3(0.7f);
        d.rim = 0.12f;
        d.unlit = unlit ? 1.0f : 0.0f;
        out.meshes.push_back(std::move(d));
        ++counts.props;
    }
};

glm::mat4 Pose(glm::vec3 at, float yawDegrees, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, yawDegrees * kDegrees, glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

// One prop of `style` on one side, somewhere in its cell.
void PlaceProp(Placer& p, const PropStyle& style, const SceneryStyle& s, Dice& dice, float cellZ,
               int side) {
    const float z = cellZ + dice.Next() * kCell;
    const float clear = std::max(s.clearance, 0.0f);
    const float y = s.groundHeight;
    const float yaw = dice.Range(0.0f, 360.0f);
    const float near = dice.Next();
    auto at = [&](float offset) { return glm::vec3(float(side) * (clear + offset), y, z); };
    switch (style.kind) {
        case PropKind::Tree: {
            const float k = dice.Range(0.8f, 1.35f);
            const glm::mat4 m = Pose(at(1.0f + 38.0f * std::pow(near, 1.6f)), yaw, glm::vec3(k));
            p.Part(PropPart::Trunk, m, style.accent);
            p.Part(PropPart::Crown, m, style.color);
            break;
        }
        case PropKind::Pine: {
            const float k = dice.Range(0.75f, 1.4f);
            const glm::mat4 m = Pose(at(1.0f + 38.0f * std::pow(near, 1.6f)), yaw, glm::vec3(k));
            p.Part(PropPart::Trunk, m, style.accent);
            p.Part(PropPart::PineCrown, m, style.color);
            break;
        }
        case PropKind::Bush:
        case PropKind::Rock: {
            const bool rock = style.kind == PropKind::Rock;
            const float k = rock ? dice.Range(0.6f, 2.4f) : dice.Range(0.8f, 1.6f);
            const float offset = 0.4f + (rock ? 32.0f : 24.0f) * std::pow(near, 1.4f);
            const glm::vec3 scale(k * dice.Range(0.8f, 1.3f), k * (rock ? 0.8f : 1.0f), k);
            p.Part(PropPart::Lump, Pose(at(offset), yaw, scale), style.color);
            break;
        }
        case PropKind::Fence:
            // Along the road, just beyond its edge.
            p.Part(PropPart::Fence,
                   Pose(at(0.4f + 0.6f * near), dice.Range(-4.0f, 4.0f), glm::vec3(1.0f)),
                   style.color);
            break;
        case PropKind::House: {
            // The front (-z) turned towards the road.
            const float face = float(side) * 90.0f + dice.Range(-15.0f, 15.0f);
            const float k = dice.Range(0.9f, 1.25f);
            const glm::mat4 m = Pose(at(6.0f + 34.0f * near), face, glm::vec3(k));
            p.Part(PropPart::HouseWalls, m, style.color);
            p.Part(PropPart::HouseRoof, m, style.accent);
            break;
        }
        case PropKind::Cloud:
            break;  // high up, in their own cells (PlaceSky)
    }
}

// Clouds (unlit: lit from within by the sky) and hills along the horizon.
void PlaceSky(Placer& p, const Scenery& scenery, uint32_t kind, const PropStyle* cloud) {
    const SceneryStyle& s = scenery.style;
    const float cz = p.view.position.z;
    const int64_t first = int64_t(std::floor((cz + 120.0f) / kCloudCell));
    const int64_t last = int64_t(std::floor((cz + kCloudAhead) / kCloudCell));
    const glm::vec4 hill = glm::mix(s.ground, glm::vec4(0.25f, 0.3f, 0.35f, 1.0f), 0.25f);
    for (int64_t cell = first; cell <= last; ++cell)
        for (int side = -1; side <= 1; side += 2) {
            Dice dice(scenery.seed, kind, cell, side);
            const float z = float(cell) * kCloudCell + dice.Next() * kCloudCell;
            // Hills well out to the sides: the road runs on towards the horizon between them.
            const float width = dice.Range(60.0f, 150.0f), height = dice.Range(16.0f, 46.0f);
            const glm::vec3 at(float(side) * (s.clearance + 70.0f + dice.Range(0.0f, 220.0f)),
                               s.groundHeight, z);
            p.Part(PropPart::Hill,
                   Pose(at, dice.Range(0.0f, 360.0f), glm::vec3(width, height, width)), hill);
            if (cloud && dice.Next() < kCloudCell / std::max(cloud->spacing, 2.0f)) {
                const glm::vec3 c(dice.Range(-160.0f, 160.0f),
                                  s.groundHeight + dice.Range(16.0f, 34.0f),
                                  z + dice.Range(0.0f, kCloudCell));
                p.Part(PropPart::Cloud,
                       Pose(c, dice.Range(-20.0f, 20.0f), glm::vec3(dice.Range(1.0f, 2.4f))),
                       cloud->color, true);
            }
        }
}

}  // namespace

SceneryCounts LayOutScenery(const Scenery& scenery, const CameraView& view, const Frustum& frustum,
                            DrawList& out) {
    const SceneryStyle& s = scenery.style;
    Placer p{view, frustum, out, {}};

    // Ground to the horizon, centred under the camera, a little below the land
    // the level lays itself, and drawn after everything else that is opaque;
    // its rings that the land already hides are left out.
    const float groundY = s.groundHeight - 0.06f;
    MeshDraw ground;
    ground.mesh = FarGroundClearOf(GroundCoverRadius(out.meshes, view.position, groundY));
    ground.model =
        glm::translate(glm::mat4(1.0f), glm::vec3(view.position.x, groundY, view.position.z));
    ground.color = glm::vec4(glm::vec3(s.ground), 1.0f);
    ground.shadeColor = glm::vec3(0.8f);
    ground.rim = 0.3f;  // as the toon land beside it
    ground.background = true;
    out.meshes.push_back(std::move(ground));

    const PropStyle* cloud = nullptr;
    const float cz = view.position.z;
    const int64_t first = int64_t(std::floor((cz - kBehind) / kCell));
    const int64_t last = int64_t(std::floor((cz + kAhead) / kCell));
    for (size_t i = 0; i < s.props.size(); ++i) {
        const PropStyle& style = s.props[i];
        if (style.kind == PropKind::Cloud) {
            cloud = &style;
            continue;
        }
        const float perCell = kCell / std::max(style.spacing, 2.0f);
        for (int64_t cell = first; cell <= last; ++cell)
            for (int side = -1; side <= 1; side += 2) {
                Dice dice(scenery.seed, uint32_t(i + 1), cell, side);
                for (float left = perCell; left > 0.0f; left -= 1.0f)
                    if (dice.Next() < left) PlaceProp(p, style, s, dice, float(cell) * kCell, side);
            }
    }
    PlaceSky(p, scenery, uint32_t(s.props.size() + 1), cloud);
    return p.counts;
}

const Scenery* MainScenery() {
    for (GameObject* go : Engine::Get().FindWithTag("MainCamera")) {
        if (!go->activeInHierarchy()) continue;
        const Scenery* s = go->GetComponent<Scenery>();
        return s && s->enabled() ? s : nullptr;
    }
    return nullptr;
}

}  // namespace eng
