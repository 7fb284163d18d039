// The player's side of its contacts (interactables, wall ends, the soap debris,
// dirt grounds, walls), the knock-back by obstacles, taking and leaving a
// second-phase wall and the stop at the finish.
#include <string>

#include "framework/EX_GameManager.h"
#include "framework/EX_TimeManager.h"
#include "framework/GameEvents.h"
#include "phases/SecondPhaseController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "track/I_Interactable.h"
#include "track/SoapGround.h"
#include "ui/EX_UIManager.h"

namespace {

// The running view of the camera, local to its follow rig.
constexpr glm::vec3 kRunViewPosition{2.03f, 7.65f, -6.14f};
constexpr glm::vec3 kRunViewRotation{32.884f, -11.108f, 0.0f};

// Takes the first object with the tag; null when there is none, so callers must check.
eng::Transform* MainCamera() {
    auto cameras = eng::Engine::Get().FindWithTag("MainCamera");
    return cameras.empty() ? nullptr : &cameras.front()->transform();
}

// Returns the first match in component order, passing over components already due for destruction;
// null when nothing answers.
I_Interactable* FindInteractable(eng::GameObject& go) {
    for (const auto& c : go.components())
        if (auto* i = dynamic_cast<I_Interactable*>(c.get()); i && !c->IsDestroyRequested())
            return i;
    return nullptr;
}

void DisableCollider(eng::GameObject& go) {
    if (auto* collider = go.GetComponent<eng::Collider>()) collider->SetEnabled(false);
}

}  // namespace

void PlayerController::OnTriggerEnter(eng::Collider& other) {
    eng::Ref<eng::GameObject> otherObject = &other.gameObject();

    if (I_Interactable* interactable = FindInteractable(*otherObject)) interactable->Interact(this);
}

void PlayerController::TakeSoapDebris(eng::GameObject& debris) {
    // The phase changes before the stack grows, and the run-out's own record begins last, once the
    // soap is in place.
    phase_.BeginRunOut(eng::Time::frameCount());
    // The debris takes a second to shrink away, so its collider goes first to keep it from being
    // touched again meanwhile.
    DisableCollider(debris);
    eng::Tweens::Scale(debris.transform(), 0.0f, 1.0f);
    // White stands in when the debris has no renderer or no material to read a colour from.
    glm::vec4 colour(1.0f);
    if (auto* r = debris.GetComponent<eng::Renderer>(); r && r->sharedMaterial())
        colour = r->material()->color();
    GrowSoaps(colour);
    runOut_.Begin();
}

void PlayerController::TakeDirtSnapshot(SoapGround& ground) {
    if (ground.SoapAmountCalculated) return;  // each dirt ground is measured once
    ground.SoapAmountCalculated = true;
    // The first side block stands for its whole column, so both columns need at least one side
    // block and a mid block here.
    dirt_.Take(_soaps[0].SideSoaps[0]->transform().localScale,
               _soaps[1].SideSoaps[0]->transform().localScale,
               _soaps[0].MidSoap->transform().localScale, _soaps[1].MidSoap->transform().localScale,
               CalculateSoapAmount());
}

void PlayerController::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Wall"))
        HitWall(collision.transform);
}

void PlayerController::HitWall(eng::Transform* wall) {
    if (!wall) return;
    // An earlier push still running is ended first, so two tweens never pull x towards different
    // targets.
    eng::Tweens::Kill(eng::TweenId("HitWallEdge"));
    eng::Transform& root = transform();
    // The side is judged in world x and the step added to local x: with the player at 1 and the
    // wall at 3 the target is -1. Equal x pushes towards negative.
    const float side = root.position().x > wall->position().x ? 2.0f : -2.0f;
    eng::Tweens::LocalMoveAxis(root, 0, root.localPosition.x + side, 0.5f)
        .SetEase(eng::Ease::OutQuart)
        .SetId(eng::TweenId("HitWallEdge"));
}

void PlayerController::KickBack(eng::GameObject* obstacle) {
    // A refused knock drops the whole hit: no event, no camera move, no soap lost.
    if (!run_.BeginKnock()) return;
    GameEvents::Raise(KnockBack{run_.Knocks()});
    Halt();

    eng::Transform* camera = MainCamera();
    if (camera) {
        // Ends whatever tween still moves or turns the camera before it is pulled one unit back
        // from its running z of -6.14.
        eng::Tweens::Kill(*camera);
        eng::Tweens::LocalMoveAxis(*camera, 2, -7.14f, 0.5f).SetEase(eng::Ease::OutQuart);
    }
    // The completion runs half a second later, when player or camera may be gone, so it holds
    // references and tests each before use.
    eng::Ref<PlayerController> self = this;
    eng::Ref<eng::GameObject> cameraObject = camera ? &camera->gameObject() : nullptr;
    eng::Transform& root = transform();
    eng::Tweens::LocalMoveAxis(root, 2, root.localPosition.z - 3.0f, 0.5f)
        .SetEase(eng::Ease::OutQuart)
        .OnComplete([self, cameraObject] {
            if (cameraObject) {
                eng::Transform& cam = cameraObject->transform();
                eng::Tweens::LocalMoveAxis(cam, 2, kRunViewPosition.z, 0.5f)
                    .SetEase(eng::Ease::Linear);
                // The kill above may have cut a camera rotation short, so the running angle is
                // restored along with the distance.
                eng::Tweens::LocalRotate(cam, kRunViewRotation, 0.5f);
            }
            // The knock ends only when this tween completes; code that stops the root's move early
            // must end it some other way.
            if (self) self->run_.EndKnock();
        });

    LoseSoapObstacle();
    if (run_.Knocks() >= 3) ObstaclePass(obstacle);
}

void PlayerController::ObstaclePass(eng::GameObject* obstacle) {
    // Reset before the null test, so the count starts over even when no obstacle was passed in.
    run_.ResetKnocks();
    if (!obstacle) return;
    // Disabled before the ten-unit sink so the obstacle cannot hit the player on its way down.
    DisableCollider(*obstacle);
    eng::Transform& t = obstacle->transform();
    eng::Tweens::LocalMoveAxis(t, 1, t.localPosition.y - 10.0f, 1.0f);
}

void PlayerController::PassSecondPhase(int tier) {
    // If the phase refuses the wall, nothing below happens, so the stack and tier stay as they
    // were.
    if (!phase_.EnterWall()) return;
    ShrinkCollectedSoaps();
    Halt();
    // Tiers count from 1, so tier 1 is entry 0. One outside the list is logged and the current
    // squeegee stays, but the wall is still entered.
    if (tier >= 1 && tier <= int(_squeegees.size()))
        SetSqueegee(_squeegees[tier - 1]);
    else
        eng::Log::Warning("PassSecondPhase: tier " + std::to_string(tier) +
                          " is not one of the player's tiers");
    // Runs after the tier is set, because burst and width are read from the current squeegee.
    if (_foamParticle) {
        _foamParticle->gameObject().SetActive(true);
        if (_foamParticle->burstCount() > 0) {
            // The burst is edited as a copy and takes effect only once it is written back.
            eng::ParticleBurst burst = _foamParticle->GetBurst(0);
            burst.count.SetConstant(CurrentSqueegee().FoamParticleBurst);
            _foamParticle->SetBurst(0, burst);
        }
        _foamParticle->shape.scale = {CurrentSqueegee().FoamParticleScale, 0.1f, 0.1f};
    }
    GameEvents::Raise(WallEntered{tier});
}

void PlayerController::StartSecondPhase() {
    // Leaving out the y freeze is what lets the body descend; ExitPhase puts it back.
    if (eng::Rigidbody* rb = rb_.Get()) rb->constraints = eng::RigidbodyConstraints::FreezeRotation;
    phase_.StartSlide();
    const glm::vec3 root = transform().position();
    StartSparkleRoutine({0.5f, root.y, root.z}, {0.0f, 90.0f, 0.0f}, 0.5f);
}

void PlayerController::ExitPhase(eng::Transform* phase) {
    phase_.EndSlide();  // the height is frozen again: the slide is over
    if (eng::Rigidbody* rb = rb_.Get())
        rb->constraints =
            eng::RigidbodyConstraints::FreezeRotation | eng::RigidbodyConstraints::FreezePositionY;
    // The wall section stays where it is: its z now is its z then.
    const float exitZ = (phase ? phase->position().z : transform().position().z) +
                        SecondPhaseController::kReturnDistance;
    eng::Ref<PlayerController> self = this;
    EX_TimeManager::Instance()->Delay(0.5f, [self, exitZ] {
        PlayerController* p = self.Get();
        // Half a second on, the player may be gone or no longer on the wall; either way the return
        // is dropped.
        if (!p || !p->phase_.LeaveWall()) return;
        GameEvents::Raise(WallLeft{});
        if (p->_foamParticle) p->_foamParticle->gameObject().SetActive(false);
        eng::Transform& root = p->transform();
        // Returns to x 0 and height 0 while the root, its first child and the camera turn back
        // over the same 0.75 s.
        eng::Tweens::Move(root, {0.0f, 0.0f, exitZ}, 0.75f);
        eng::Tweens::LocalRotate(root, glm::vec3(0.0f), 0.75f);
        if (root.childCount() > 0) {
            eng::Ref<eng::GameObject> body = &root.GetChild(0)->gameObject();
            eng::Tweens::LocalRotate(body->transform(), glm::vec3(0.0f), 0.75f).OnComplete([body] {
                // Writes plain zero angles once the turn is done.
                if (body) body->transform().SetLocalEulerAngles(glm::vec3(0.0f));
            });
        }
        if (eng::Transform* camera = MainCamera()) {
            eng::Tweens::LocalMove(*camera, kRunViewPosition, 0.75f);
            eng::Tweens::LocalRotate(*camera, kRunViewRotation, 0.75f);
        }
    });
}

void PlayerController::FinishGame() {
    if (EX_GameManager* gm = EX_GameManager::Instance()) gm->state = STATE::Pause;
    Halt();
}

void PlayerController::Halt() {
    // A missing body skips only the velocity; the drag is cleared either way, so no old steering
    // carries on after the stop.
    if (eng::Rigidbody* rb = rb_.Get()) rb->velocity = glm::vec3(0.0f);
    drag_.Stop();
}
