/*
 * Turns mesh bounds into pixel rectangles by projecting their eight corners and growing a box
 * round the results. The object query merges the parts of the renderers under one root into a
 * single box, while the hazard query keeps a separate box for each matching renderer. Both go
 * through the bounds overload, so the rule for corners behind the camera lives in one place.
 * Results are not clamped to the target, so a box can reach past its edges or lie wholly outside
 * it.
 */
#include "platform/render/ScreenBox.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/DisplayPose.h"
#include "platform/media/Material.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"

namespace eng {

// A corner with clip (1, 0, z, 2) on an 800 by 600 target has normalised position (0.5, 0), which
// maps to 0.75 and 0.5 of the target: pixel (600, 300). A mesh that straddles the camera gets a
// box from its front corners alone, which can be smaller than what is drawn.
std::optional<Rect> ScreenBoxOf(const Bounds& bounds, const glm::mat4& model,
                                const glm::mat4& viewProjection, glm::vec2 target) {
    std::optional<Rect> box;
    const glm::mat4 toClip = viewProjection * model;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the counter pick the side on x, y and z: corner 5 is binary 101, so
        // (+1, -1, +1).
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        const glm::vec4 clip = toClip * glm::vec4(bounds.center + sign * bounds.extents, 1.0f);
        if (clip.w <= 0.05f) continue;  // behind the camera: its projection would fold over
        const glm::vec2 px = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * target;
        // The first kept corner seeds the box; starting from a zero rectangle would stretch it to
        // the target's origin.
        if (!box) box = Rect{px, px};
        box->min = glm::min(box->min, px);
        box->max = glm::max(box->max, px);
    }
    return box;
}

std::optional<Rect> ScreenBoxOf(const GameObject& root, const glm::mat4& viewProjection,
                                glm::vec2 target) {
    std::optional<Rect> box;
    for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled()) continue;
        const GameObject& go = r->gameObject();
        const MeshFilter* filter = go.GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        const glm::mat4 model =
            DisplayPose::Apply(go.transform(), go.transform().localToWorldMatrix());
        const std::optional<Rect> part =
            ScreenBoxOf(filter->sharedMesh()->bounds, model, viewProjection, target);
        // A part wholly behind the camera adds nothing, and the result stays empty if that holds
        // for each part.
        if (!part) continue;
        if (!box) box = part;
        box->min = glm::min(box->min, part->min);
        box->max = glm::max(box->max, part->max);
    }
    return box;
}

std::vector<Rect> HazardScreenBoxes(const glm::mat4& viewProjection, glm::vec2 target) {
    std::vector<Rect> boxes;
    for (const MeshRenderer* r : Engine::Get().FindAllActive<MeshRenderer>()) {
        const MaterialPtr& mat = r->sharedMaterial();
        const GameObject& go = r->gameObject();
        const MeshFilter* filter = go.GetComponent<MeshFilter>();
        // The material is tested before its texture name is read, and renderers without a mesh
        // have no bounds to project.
        if (!mat || mat->mainTexture != "hazard_stripes" || !filter || !filter->sharedMesh())
            continue;
        const glm::mat4 model =
            DisplayPose::Apply(go.transform(), go.transform().localToWorldMatrix());
        if (const std::optional<Rect> box =
                ScreenBoxOf(filter->sharedMesh()->bounds, model, viewProjection, target))
            boxes.push_back(*box);
    }
    return boxes;
}

}  // namespace eng
