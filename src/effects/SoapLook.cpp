/*
 * Draws the soap columns and the wiped trail afresh each time the installed animator runs, by
 * adding shapes to DisplayPose. Animate finds the player through the game manager, draws the
 * columns from its soaps and squeegee layout, then casts a ray to place the blade on the soap and
 * passes that point to WipeTrail::Track before DrawTrail. The trail and the player it belongs to
 * live in a SoapLookState held by the animator, so they last from call to call and are dropped
 * when the player changes. Colours come from the one palette behind Look().
 */
#include "effects/SoapLook.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "effects/LookColours.h"
#include "framework/EX_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/DisplayPose.h"
#include "platform/media/Material.h"
#include "platform/media/Primitives.h"
#include "platform/media/Renderer.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "player/PlayerController.h"

LookColours& Look() {
    static LookColours colours;
    return colours;
}

// A point's `joins` takes the old inRun_, so the first point of a run carries false and DrawTrail
// leaves a gap before it.
void WipeTrail::Track(bool onSoap, const glm::vec3& at, float width) {
    if (!onSoap) {
        inRun_ = false;
        return;
    }
    // Distance is measured from the last stored point, not the last call, so slow movement adds
    // up: in steps of 0.1 the third one, at 0.3, is stored. The empty check matters after Clear(),
    // which leaves inRun_ as it was.
    if (inRun_ && !points_.empty() && glm::distance(points_.back().at, at) < kSpacing) return;
    points_.push_back({at, width, inRun_});
    inRun_ = true;
    // The point that becomes first may still say it joins; DrawTrail starts at index 1 and never
    // reads that flag.
    if (points_.size() > kMostPoints) points_.erase(points_.begin());
}

float ColumnFill(float soapAmount) {
    return std::clamp(soapAmount, 0.0f, 1.0f);
}

ColumnTube TubeFor(const CollectingSoap& layout) {
    ColumnTube t;
    t.bottom = -layout.MidSoapScale.y * 0.5f - 0.04f;
    t.top = std::max(layout.LeftSoapPos.y + layout.SideSoapsScale.y * 0.5f + 0.1f, t.bottom + 0.4f);
    t.radius = std::max(layout.MidSoapScale.x, layout.MidSoapScale.z) * 0.6f + 0.04f;
    return t;
}

namespace {

const eng::MeshPtr& Cylinder() {
    static eng::MeshPtr m = eng::MakePrimitive("cylinder");  // diameter 1, height 2, centred
    return m;
}
const eng::MeshPtr& Ring() {
    static eng::MeshPtr m = eng::MakePrimitive("ring");  // the cylinder's size, open both ways
    return m;
}
const eng::MeshPtr& Box() {
    static eng::MeshPtr m = eng::MakePrimitive("box");
    return m;
}

void Shape(const eng::MeshPtr& mesh, const glm::mat4& model, const glm::vec4& colour,
           bool transparent, bool unlit = false) {
    eng::DisplayShape s;
    s.mesh = mesh;
    s.model = model;
    s.color = colour;
    s.transparent = transparent;
    s.unlit = unlit;
    eng::DisplayPose::Add(std::move(s));
}

// A cylinder from height `bottom` to `top` of `radius` about the anchor's axis.
glm::mat4 Tube(const glm::mat4& anchor, float bottom, float top, float radius) {
    // The mesh is 1 wide and 2 high, so the radius is doubled and the height halved: from -0.5 to
    // 1.5 at radius 0.6 gives a shift of 0.5 and a scale of (1.2, 1, 1.2).
    return anchor * glm::translate(glm::mat4(1.0f), {0.0f, (bottom + top) * 0.5f, 0.0f}) *
           glm::scale(glm::mat4(1.0f), {radius * 2.0f, (top - bottom) * 0.5f, radius * 2.0f});
}

// Falls back to white when the middle soap, its renderer or its material is absent.
glm::vec4 ColumnColour(const Soaps& soap) {
    if (eng::GameObject* mid = soap.MidSoap.Get())
        if (auto* r = mid->GetComponent<eng::Renderer>(); r && r->sharedMaterial())
            return r->sharedMaterial()->color();
    return glm::vec4(1.0f);
}

void DrawColumns(PlayerController& player) {
    eng::GameObject* parent = player._soapParent.Get();
    if (!parent) return;
    const LookColours& look = Look();
    const auto& layouts = player.CurrentSqueegee().CollectingSoaps;
    // The three limits keep both _soaps[c] and GetChild(c) in range; child c is the anchor of
    // column c.
    for (int c = 0; c < 2 && c < int(player._soaps.size()) && c < parent->transform().childCount();
         ++c) {
        // A column without a layout of its own still gets a tube, sized from a default
        // CollectingSoap.
        const CollectingSoap layout = c < int(layouts.size()) ? layouts[c] : CollectingSoap{};
        const auto [bottom, top, radius] = TubeFor(layout);
        const glm::mat4 anchor = parent->transform().GetChild(c)->localToWorldMatrix();
        const Soaps& soap = player._soaps[c];
        const float fill = ColumnFill(soap.SoapAmount);
        // An empty column shows only glass and rims.
        if (fill > 0.0f) {
            glm::vec4 colour = ColumnColour(soap);
            colour.a = look.columnFillAlpha;
            // From -0.5 to 1.5 with a fill of 0.25, the level stands at 0.
            const float level = bottom + (top - bottom) * fill;
            Shape(Cylinder(), Tube(anchor, bottom, level, radius * 0.94f), colour, true);
            // The level, as a bright line round the tube: how full it is, at a glance.
            Shape(Ring(), Tube(anchor, level - 0.025f, level + 0.025f, radius * 1.04f),
                  glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.45f), 1.0f), false,
                  true);
        }
        Shape(Cylinder(), Tube(anchor, bottom, top, radius), look.columnGlass, true);
        // Dark rims at the foot and the mouth give the tube its outline.
        Shape(Ring(), Tube(anchor, bottom - 0.05f, bottom + 0.02f, radius * 1.08f), look.columnRim,
              false, true);
        Shape(Ring(), Tube(anchor, top - 0.03f, top + 0.03f, radius * 1.08f), look.columnRim, false,
              true);
    }
}

void DrawTrail(const WipeTrail& trail) {
    const auto& points = trail.points();
    const glm::vec4 colour = Look().wipedTrail;
    for (size_t i = 1; i < points.size(); ++i) {
        if (!points[i].joins) continue;
        const glm::vec3 a = points[i - 1].at, b = points[i].at;
        const glm::vec3 d = b - a;
        // Only the ground distance counts: points that coincide, or lie one above the other, give
        // no direction to turn the strip to.
        const float length = glm::length(glm::vec2(d.x, d.z));
        if (length < 1e-4f) continue;
        // The strip's long side is its z axis, hence x before z: a step along +x gives 90 degrees,
        // which turns z onto x.
        const float yaw = std::atan2(d.x, d.z);
        const float width = std::min(points[i - 1].width, points[i].width);
        // The extra 0.05 makes neighbouring strips overlap, so no gap opens where the trail bends.
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) *
                                glm::rotate(glm::mat4(1.0f), yaw, {0.0f, 1.0f, 0.0f}) *
                                glm::scale(glm::mat4(1.0f), {width, 0.006f, length + 0.05f});
        Shape(Box(), model, colour, false);
    }
}

struct SoapLookState {
    eng::Ref<PlayerController> player;
    WipeTrail trail;
};

void Animate(SoapLookState& s) {
    // Found, never made: drawing adds nothing to the scene.
    EX_GameManager* gm = eng::Engine::Get().FindFirstActive<EX_GameManager>();
    PlayerController* player = gm ? gm->PlayerController.Get() : nullptr;
    if (!player) {
        // Forgets the trail along with the player, so the next player starts with none.
        s = SoapLookState{};
        return;
    }
    if (s.player.Get() != player) {
        s.player = player;
        s.trail.Clear();
    }
    // On a wall the stack is emptied and the wall's hints stand where the columns would.
    if (!player->Phase().OnWall()) DrawColumns(*player);

    // The blade's foot on the patch under it: where the ground ray looks.
    bool onSoap =
        player->Ground().OnSoap() && !player->Ground().OnDirt() && !player->Phase().OnWall();
    glm::vec3 at(0.0f);
    float width = 1.0f;
    eng::GameObject* squeegee = player->CurrentSqueegee().Squeegee.Get();
    if (onSoap && squeegee) {
        const eng::Transform& root = player->transform();
        const float handY =
            player->_hand ? player->_hand->transform().position().y : root.position().y;
        // The ray starts at the runner's x, the hand's height (the root's without a hand) and the
        // squeegee's z.
        const glm::vec3 origin(root.position().x, handY, squeegee->transform().position().z);
        eng::RaycastHit hit;
        // The ray has the last word: a miss ends the run even though the ground check reported
        // soap.
        onSoap =
            eng::Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, 10.0f, player->SoapGroundLayer, hit);
        at = hit.point + glm::vec3(0.0f, 0.012f, 0.0f);
        if (eng::Transform* blade = squeegee->transform().Find("Blade"))
            width = blade->lossyScale().x * 0.9f;
    }
    // Called off soap too, since that is what ends a run; the strips already laid are drawn either
    // way.
    s.trail.Track(onSoap, at, width);
    DrawTrail(s.trail);
}

}  // namespace

void InstallSoapLook() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The lambda owns the state and is mutable so that Animate can change it between calls. A
    // second animator would draw everything twice, hence the flag above.
    eng::DisplayPose::AddAnimator([state = SoapLookState{}](float) mutable { Animate(state); });
}
