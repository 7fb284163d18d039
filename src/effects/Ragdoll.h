#pragma once
// Switches a character hierarchy between animation and physics.
#include "platform/core/Transform.h"

namespace Ragdoll {

// Every rigid body under the root (root included) driven by physics, the root's
// animator off, the root's own body kinematic again.
void Enable(eng::Transform* characterParent);
// The mirror image: every body kinematic, the root's animator on, the root's body non-kinematic.
void Disable(eng::Transform* characterParent);

}  // namespace Ragdoll
