/*
 * Flips rigid bodies, animator and root body together, with one flag choosing physics or
 * animation.
 */
#include "effects/Ragdoll.h"

#include "platform/core/GameObject.h"
#include "platform/media/Animator.h"
#include "platform/physics/Rigidbody.h"

namespace Ragdoll {

namespace {
void Switch(eng::Transform* root, bool ragdoll) {
    if (!root) return;
    eng::GameObject& go = root->gameObject();
    for (eng::Rigidbody* body : go.GetComponentsInChildren<eng::Rigidbody>(true))
        body->isKinematic = !ragdoll;
    if (auto* animator = go.GetComponent<eng::Animator>()) animator->SetEnabled(!ragdoll);
    // Must come after the loop, which also reaches the root's own body and gives it the opposite
    // setting.
    if (auto* body = go.GetComponent<eng::Rigidbody>()) body->isKinematic = ragdoll;
}
}  // namespace

void Enable(eng::Transform* characterParent) {
    Switch(characterParent, true);
}
void Disable(eng::Transform* characterParent) {
    Switch(characterParent, false);
}

}  // namespace Ragdoll
