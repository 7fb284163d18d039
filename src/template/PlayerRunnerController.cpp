/*
 * Steers a rigidbody character by sideways pointer drags. OnStart looks up the body and the
 * animator, and either may be missing, in which case its part is skipped. During play, OnFrame
 * turns the drag since the last frame into yaw, sets the velocity along the new facing, limits x
 * and handles the release last. The flags holding and initWalk carry the press from frame to
 * frame.
 */
#include "template/PlayerRunnerController.h"

#include <algorithm>
#include <cmath>

#include "framework/EX_GameManager.h"
#include "platform/assets/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/media/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Input.h"

void PlayerRunnerController::Describe(eng::Fields<PlayerRunnerController>& f) {
    f.Add("autoCentering", &PlayerRunnerController::autoCentering)
        .Add("keepWalking", &PlayerRunnerController::keepWalking)
        .Add("sensitivity", &PlayerRunnerController::sensitivity)
        .Add("speed", &PlayerRunnerController::speed)
        .Add("rotateClamp", &PlayerRunnerController::rotateClamp)
        .Add("xPosClamp", &PlayerRunnerController::xPosClamp);
}

namespace {
glm::vec3 Pointer() {
    return glm::vec3(GameManagerBase::GetMousePosition(), 0.0f);
}

// Signed turn from `current` to `target` the shorter way round, in [-180, 180].
float DeltaAngle(float current, float target) {
    // fmod keeps the dividend's sign, hence the shift into 0 to 360 first: from 350 to 0 gives
    // -350, then 10, a short turn forward.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    return d > 180.0f ? d - 360.0f : d;
}
}  // namespace

void PlayerRunnerController::OnStart() {
    rb = GetComponent<eng::Rigidbody>();
    anim = GetComponent<eng::Animator>();
}

void PlayerRunnerController::SetRunning(bool running) {
    if (eng::Animator* a = anim.Get()) a->SetBool("Running", running);
}

void PlayerRunnerController::OnFrame() {
    EX_GameManager* game = EX_GameManager::Instance();
    if (!game || game->state != STATE::Play) return;
    eng::Transform& t = transform();
    eng::Rigidbody* body = rb.Get();

    // Taking pos1 at the press makes the first drag start from zero, so the character doesn't jump
    // round. A press made outside Play never sets holding and so doesn't steer.
    if (eng::Input::PointerDown()) {
        pos1 = Pointer();
        initWalk = true;
        SetRunning(true);
        holding = true;
    }
    if (eng::Input::PointerHeld() && holding) {
        pos2 = Pointer();
        const float d = pos1.x - pos2.x;
        pos1 = pos2;
        const glm::vec3 e = t.eulerAngles();
        // A move towards larger x makes d negative, and the factor -1000 turns that into more yaw:
        // d of -0.01 at sensitivity 1 and 0.02 s adds 0.2 degrees.
        const float yaw = GameManagerBase::ClampAngle(
            e.y + d * sensitivity * eng::Time::deltaTime() * -1000.0f, -rotateClamp, rotateClamp);
        t.SetEulerAngles({e.x, yaw, e.z});
        if (body) body->velocity = t.forward() * speed;
    } else {
        if (autoCentering) {
            const glm::vec3 e = t.eulerAngles();
            // Covers a twentieth of the remaining turn per frame, so a yaw of 40 goes to 38 and
            // the return slows as it nears 0.
            t.SetEulerAngles({e.x, e.y + DeltaAngle(e.y, 0.0f) * 0.05f, e.z});
        }
        // initWalk holds the character still until the first press. Setting the velocity again
        // each frame keeps it in line with a yaw that is being centred.
        if (keepWalking && initWalk && body) body->velocity = t.forward() * speed;
    }

    glm::vec3 p = t.position();
    p.x = std::clamp(p.x, -xPosClamp, xPosClamp);
    t.SetPosition(p);

    if (eng::Input::PointerUp()) {
        holding = false;
        if (!keepWalking) {
            if (body) body->velocity = glm::vec3(0.0f);
            SetRunning(false);
        }
    }
}
