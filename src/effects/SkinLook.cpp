/*
 * Dresses the player's figure in the worn skin at draw time. An animator runs with the display
 * pose, finds the current player, binds its parts by name when the player changes, then tints them
 * and adds the hat as extra shapes on the head. The bound parts persist between frames inside the
 * animator, while the skin is read afresh on each run, so a change of skin needs no rebinding.
 */
#include "effects/SkinLook.h"

#include <glm/gtc/matrix_transform.hpp>

#include "effects/LookColours.h"
#include "framework/EX_GameManager.h"
#include "framework/Wardrobe.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/DisplayPose.h"
#include "platform/media/Primitives.h"
#include "player/PlayerController.h"

// Positions and sizes are in the head's space, +z being the front, and the last number is a shade
// multiplied into the hat's colour. Sizes are full extents: the top hat's body, 0.8 high about y
// 0.9, spans 0.5 to 1.3, and its band is 0.84 wide against 0.82 so that it shows outside.
std::vector<HatPart> HatParts(HatKind kind) {
    using M = HatPart::Mesh;
    switch (kind) {
        case HatKind::None:
            return {};
        case HatKind::Cap:
            return {{M::Sphere, {0.0f, 0.2f, -0.04f}, {1.1f, 0.82f, 1.12f}, 1.0f},
                    {M::Box, {0.0f, 0.2f, 0.5f}, {0.82f, 0.05f, 0.5f}, 0.8f}};
        case HatKind::Beanie:
            return {{M::Sphere, {0.0f, 0.2f, -0.05f}, {1.12f, 0.92f, 1.14f}, 1.0f},
                    {M::Cylinder, {0.0f, 0.08f, -0.05f}, {1.14f, 0.16f, 1.16f}, 0.7f},
                    {M::Sphere, {0.0f, 0.7f, -0.08f}, {0.3f, 0.3f, 0.3f}, 1.25f}};
        case HatKind::TopHat:
            return {{M::Cylinder, {0.0f, 0.48f, -0.04f}, {1.4f, 0.05f, 1.4f}, 1.0f},
                    {M::Cylinder, {0.0f, 0.9f, -0.04f}, {0.82f, 0.8f, 0.82f}, 1.0f},
                    {M::Cylinder, {0.0f, 0.6f, -0.04f}, {0.84f, 0.14f, 0.84f}, 0.45f}};
        case HatKind::Bucket:
            return {{M::Cylinder, {0.0f, 0.56f, -0.04f}, {0.98f, 0.42f, 0.98f}, 1.0f},
                    {M::Cylinder, {0.0f, 0.38f, -0.04f}, {1.5f, 0.04f, 1.5f}, 0.85f}};
        case HatKind::Crown: {
            std::vector<HatPart> parts = {
                {M::Cylinder, {0.0f, 0.62f, -0.04f}, {0.86f, 0.28f, 0.86f}, 1.0f}};
            // Six points round the rim, a jewel at the front.
            for (int i = 0; i < 6; ++i) {
                // Angles start at the front: i = 0 puts a point at z 0.36, i = 3 at z -0.44, both
                // 0.4 from the rim's axis at z -0.04.
                const float a = glm::radians(60.0f * float(i));
                parts.push_back({M::Sphere,
                                 {0.4f * std::sin(a), 0.8f, -0.04f + 0.4f * std::cos(a)},
                                 {0.16f, 0.22f, 0.16f},
                                 1.15f});
            }
            parts.push_back({M::Sphere, {0.0f, 0.62f, 0.4f}, {0.14f, 0.14f, 0.08f}, 0.5f});
            return parts;
        }
    }
    return {};
}

namespace {

// The meshes are made on the first call and shared by all hats afterwards; the returned reference
// stays valid because they are static.
const eng::MeshPtr& MeshOf(HatPart::Mesh mesh) {
    static const eng::MeshPtr sphere = eng::MakePrimitive("sphere");      // diameter 1
    static const eng::MeshPtr cylinder = eng::MakePrimitive("cylinder");  // diameter 1, height 2
    static const eng::MeshPtr box = eng::MakePrimitive("box");            // 1 each way
    switch (mesh) {
        case HatPart::Mesh::Sphere:
            return sphere;
        case HatPart::Mesh::Cylinder:
            return cylinder;
        case HatPart::Mesh::Box:
            break;
    }
    return box;
}

// The figure's parts as the animator found them.
struct Dressed {
    eng::Ref<PlayerController> player;
    std::vector<eng::Ref<eng::GameObject>> body, hair, trousers, blades, handles;
    eng::Ref<eng::GameObject> head;
};

// A missing child adds nothing, so a figure without that part is still dressed in the rest.
void Collect(eng::Transform& under, const char* name, std::vector<eng::Ref<eng::GameObject>>& out) {
    if (eng::Transform* t = under.Find(name)) out.emplace_back(&t->gameObject());
}

// Clears the old parts first, so nothing of a previous player stays tinted. The player is recorded
// before the search, which therefore runs once per player.
void Bind(Dressed& d, PlayerController& player) {
    d = Dressed{};
    d.player = &player;
    eng::Transform& root = player.transform();
    if (root.childCount() == 0) return;
    eng::Transform& body = *root.GetChild(0);
    for (const char* part : {"Torso", "ArmLeft", "ArmRight"}) Collect(body, part, d.body);
    Collect(body, "Hair", d.hair);
    for (const char* part : {"LegLeft", "LegRight"}) Collect(body, part, d.trousers);
    if (eng::Transform* head = body.Find("Head")) d.head = &head->gameObject();
    // Every tier's squeegee: the one in the hand changes on the track.
    for (const Squeegees& tier : player._squeegees)
        if (eng::GameObject* s = tier.Squeegee.Get()) {
            Collect(s->transform(), "Blade", d.blades);
            Collect(s->transform(), "Stick", d.handles);
        }
}

void Tint(const std::vector<eng::Ref<eng::GameObject>>& parts, const glm::vec4& color) {
    for (const auto& part : parts)
        if (eng::GameObject* go = part.Get()) eng::DisplayPose::Tint(*go, color);
}

void DrawHat(eng::GameObject& head, const Skin& skin) {
    if (!head.activeInHierarchy()) return;
    // The matrix passes through DisplayPose because the drawn motion is kept there and not in the
    // transform; the bare matrix would leave the hat behind a moving head.
    const glm::mat4 at =
        eng::DisplayPose::Apply(head.transform(), head.transform().localToWorldMatrix());
    for (const HatPart& part : HatParts(skin.hat)) {
        eng::DisplayShape s;
        s.mesh = MeshOf(part.mesh);
        glm::vec3 size = part.size;
        // The cylinder mesh is 2 high, so half the scale gives the listed height: 0.05 becomes
        // 0.025, drawn 0.05 high.
        if (part.mesh == HatPart::Mesh::Cylinder) size.y *= 0.5f;
        // Scaling comes first, so a part's size never stretches its offset from the head.
        s.model = at * glm::translate(glm::mat4(1.0f), part.at) * glm::scale(glm::mat4(1.0f), size);
        // Shades above 1 lighten, hence the cap: 0.9 at shade 1.25 gives 1.125, held to 1.
        s.color = glm::vec4(glm::min(glm::vec3(skin.hatColor) * part.shade, glm::vec3(1.0f)), 1.0f);
        eng::DisplayPose::Add(std::move(s));
    }
}

void Animate(Dressed& d) {
    // Found, never made: drawing adds nothing to the scene.
    EX_GameManager* gm = eng::Engine::Get().FindFirstActive<EX_GameManager>();
    PlayerController* player = gm ? gm->PlayerController.Get() : nullptr;
    const Skin& skin = Wardrobe::Worn();
    // Set before the player check, so the trail takes the skin's colour even with no player.
    Look().wipedTrail = skin.trail;
    if (!player) {
        d = Dressed{};
        return;
    }
    // A destroyed or replaced player no longer matches and triggers a new search; otherwise the
    // parts found earlier are reused.
    if (d.player.Get() != player) Bind(d, *player);
    Tint(d.body, skin.body);
    Tint(d.hair, skin.hair);
    Tint(d.trousers, skin.trousers);
    Tint(d.blades, skin.squeegee);
    Tint(d.handles, skin.handle);
    if (eng::GameObject* head = d.head.Get()) DrawHat(*head, skin);
}

}  // namespace

void InstallSkinLook() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The lambda is mutable because Animate rewrites the captured parts, which must last from one
    // run to the next.
    eng::DisplayPose::AddAnimator([dressed = Dressed{}](float) mutable { Animate(dressed); });
}
