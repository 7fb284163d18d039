/*
 * Applies reduced motion to effects by hiding objects or by countering a parent's growth. The
 * setting is read when a helper is called, so a later change leaves effects already shown as they
 * are.
 */
#include "effects/CalmMotion.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "ui/GameSettings.h"

namespace {

// Reads the x axis alone, so the parent is taken to scale evenly; without a parent the scale is 1.
float ParentScale(const eng::Transform& t) {
    const eng::Transform* parent = t.parent();
    return parent ? parent->lossyScale().x : 1.0f;
}

}  // namespace

namespace CalmMotion {

void HidePieces(eng::GameObject* effect) {
    if (!effect || !GameSettings::ReduceMotion()) return;
    for (eng::Transform* piece : effect->transform().children())
        piece->gameObject().SetActive(false);
}

void HideBurst(eng::GameObject* burst) {
    if (burst && GameSettings::ReduceMotion()) burst->SetActive(false);
}

void KeepSteady(eng::GameObject* label) {
    if (!label || !GameSettings::ReduceMotion()) return;
    label->AddComponent<SteadyUnderGrowth>()->Hold();
}

}  // namespace CalmMotion

void SteadyUnderGrowth::Hold() {
    const eng::Transform& t = transform();
    parentScale_ = ParentScale(t);
    localPosition_ = t.localPosition;
    localScale_ = t.localScale;
}

// Held at parent scale 1 with an offset of 3, a parent grown to 1.5 gives a local offset of 2.
void SteadyUnderGrowth::OnFrame() {
    const float now = ParentScale(transform());
    if (now <= 1e-6f) return;
    const float undo = parentScale_ / now;
    eng::Transform& t = transform();
    t.localPosition = localPosition_ * undo;
    t.localScale = localScale_ * undo;
}
