#include "effects/KindIcons.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "effects/KindIconShapes.h"
#include "effects/SoapLook.h"
#include "framework/EX_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/media/Camera.h"
#include "platform/media/DisplayPose.h"
#include "platform/physics/Collider.h"
#include "platform/services/Input.h"
#include "player/PlayerController.h"
#include "track/Gate.h"
#include "track/SoapGround.h"

namespace KindIcons {

namespace {

const glm::vec4 kPlate(0.09f, 0.11f, 0.19f, 1.0f);
const glm::vec4 kPicture(1.0f, 1.0f, 1.0f, 1.0f);
// A patch carries an icon every kGroundSpacing metres of its length.
constexpr float kGroundSpacing = 6.0f;
constexpr float kGroundPlate = 0.6f;  // radius, metres
// On a gate's panel, over the bar under its value (the gate's own space).
const glm::vec3 kGateSpot(0.0f, 0.65f, -0.09f);
constexpr float kGatePlate = 0.42f;
// A column's plate leans back as far as the camera looks down, so it faces it.
constexpr float kColumnLean = 33.0f;

glm::mat4 Frame(const glm::mat4& base, const glm::vec3& at, float radius) {
    return glm::scale(glm::translate(base, at), glm::vec3(radius));
}

void Grounds(std::vector<KindIcon>& out) {
    for (SoapGround* ground : eng::Engine::Get().FindAllActive<SoapGround>()) {
        if (ground->Type != SoapGroundType::Size && ground->Type != SoapGroundType::Strength)
            continue;
        const eng::Collider* collider = ground->GetComponent<eng::Collider>();
        if (!collider) continue;
        const eng::Bounds b = collider->bounds();
        const float length = 2.0f * b.extents.z;
        if (length <= 0.0f || b.extents.x <= 0.0f) continue;
        const GateSkills kind =
            ground->Type == SoapGroundType::Size ? GateSkills::Size : GateSkills::Strength;
        const int count = std::max(1, int(length / kGroundSpacing));
        const float radius = std::min(kGroundPlate, 0.4f * b.extents.x);
        // Flat on the patch, its top towards the road ahead (upright to the runner behind).
        const glm::mat4 flat = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1, 0, 0});
        for (int i = 0; i < count; ++i) {
            const float z = b.min().z + length * (float(i) + 0.5f) / float(count);
            const glm::vec3 at(b.center.x, b.max().y + 0.025f, z);
            out.push_back(
                {KindIcon::On::Ground, kind,
                 glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(radius)) * flat});
        }
    }
}

void Gates(std::vector<KindIcon>& out) {
    for (Gate* gate : eng::Engine::Get().FindAllActive<Gate>())
        out.push_back({KindIcon::On::Gate, gate->_skill,
                       Frame(gate->transform().localToWorldMatrix(), kGateSpot, kGatePlate)});
}

void Columns(std::vector<KindIcon>& out) {
    EX_GameManager* gm = eng::Engine::Get().FindFirstActive<EX_GameManager>();
    PlayerController* player = gm ? gm->PlayerController.Get() : nullptr;
    // On a wall the stack is emptied and the columns are not drawn.
    if (!player || player->Phase().OnWall()) return;
    eng::GameObject* parent = player->_soapParent.Get();
    if (!parent) return;
    const auto& layouts = player->CurrentSqueegee().CollectingSoaps;
    for (int c = 0; c < 2 && c < int(player->_soaps.size()) && c < parent->transform().childCount();
         ++c) {
        const SoapGroundType type = player->_soaps[size_t(c)].SoapType;
        if (type != SoapGroundType::Size && type != SoapGroundType::Strength) continue;
        const ColumnTube tube =
            TubeFor(c < int(layouts.size()) ? layouts[size_t(c)] : CollectingSoap{});
        const glm::mat4 anchor = parent->transform().GetChild(c)->localToWorldMatrix();
        const glm::vec3 at(0.0f, 0.5f * (tube.bottom + tube.top), -(tube.radius + 0.03f));
        out.push_back({KindIcon::On::Column,
                       type == SoapGroundType::Size ? GateSkills::Size : GateSkills::Strength,
                       glm::rotate(Frame(anchor, at, 0.8f * tube.radius), glm::radians(kColumnLean),
                                   {1, 0, 0})});
    }
}

// The main camera as far as an icon's size on the screen goes: where it stands, where
// it looks, and how many pixels a unit across spans at a unit ahead of it.
struct Lens {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float pixelsPerUnit = 0.0f;  // 0: no camera
};

Lens MainLens(glm::vec2 screen) {
    Lens lens;
    for (eng::GameObject* go : eng::Engine::Get().FindWithTag("MainCamera")) {
        if (!go->activeInHierarchy()) continue;
        const eng::Camera* camera = go->GetComponent<eng::Camera>();
        const float fov = camera ? std::clamp(camera->fieldOfView, 1.0f, 179.0f) : 60.0f;
        lens.position = go->transform().position();
        lens.forward = go->transform().forward();
        lens.pixelsPerUnit = 0.5f * screen.y / std::tan(glm::radians(0.5f * fov));
        break;
    }
    return lens;
}

// Shrinks a plate about its middle to kMostAcross of the screen's shorter side, where it
// would draw larger: its wider axis as seen across the line of sight, at its depth.
void CapOnScreen(KindIcon& icon, const Lens& lens, glm::vec2 screen) {
    const glm::vec3 centre(icon.model[3]);
    const glm::vec3 toCentre = centre - lens.position;
    const float depth = glm::dot(toCentre, lens.forward);
    if (depth <= 0.05f || glm::length(toCentre) <= 1e-4f) return;
    const glm::vec3 sight = glm::normalize(toCentre);
    const auto across = [&](const glm::vec3& axis) {
        return glm::length(axis - glm::dot(axis, sight) * sight);
    };
    const float radius =
        std::max(across(glm::vec3(icon.model[0])), across(glm::vec3(icon.model[1]))) *
        lens.pixelsPerUnit / depth;
    const float most = 0.5f * kMostAcross * std::min(screen.x, screen.y);
    if (radius > most)
        icon.model = glm::scale(icon.model, glm::vec3(most / radius, most / radius, 1.0f));
}

void Draw(const KindIcon& icon) {
    eng::DisplayShape plate;
    plate.mesh = KindIconShapes::PlateMesh();
    plate.model = icon.model;
    plate.color = kPlate;
    plate.unlit = true;
    eng::DisplayPose::Add(plate);
    eng::DisplayShape picture;
    picture.mesh = KindIconShapes::IconMesh(icon.kind);
    // A hair in front of the plate (its -z side).
    picture.model = glm::translate(icon.model, {0.0f, 0.0f, -0.03f});
    picture.color = kPicture;
    picture.unlit = true;
    eng::DisplayPose::Add(std::move(picture));
}

}  // namespace

std::vector<KindIcon> Find() {
    std::vector<KindIcon> out;
    Grounds(out);
    Gates(out);
    Columns(out);
    const glm::vec2 screen = eng::Input::ScreenSize();
    if (screen.x < 1.0f || screen.y < 1.0f) return out;
    const Lens lens = MainLens(screen);
    if (lens.pixelsPerUnit <= 0.0f) return out;
    for (KindIcon& icon : out)
        if (icon.on == KindIcon::On::Column) CapOnScreen(icon, lens, screen);
    return out;
}

void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    eng::DisplayPose::AddAnimator([](float) {
        for (const KindIcon& icon : Find()) Draw(icon);
    });
}

}  // namespace KindIcons
