// The player's lifecycle, input and steering, the ground ray under the
// squeegee and the forward velocity.
#include <algorithm>
#include <cmath>

#include "framework/EX_GameManager.h"
#include "framework/EX_TimeManager.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/media/Renderer.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/services/Haptics.h"
#include "platform/services/Input.h"
#include "player/PlayerController.h"
#include "track/SoapGround.h"
#include "ui/CheatManager.h"
#include "ui/GameSettings.h"

namespace {

// (0 - yaw) wrapped into (-180, 180]: the short way back to straight ahead.
float WrapToHalfTurn(float degrees) {
    // fmod keeps the sign of its input, so the result lies between -360 and 360 before the two
    // corrections. Yaw 350 arrives as -350, becomes 10 and stays 10, which turns forward through
    // 360. Yaw 10 arrives as -10, becomes 350 and then -10.
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f) w += 360.0f;
    if (w > 180.0f) w -= 360.0f;
    return w;
}

// Eases a transform's local yaw a tenth of the way back to 0 (every frame, not scaled by time).
void EaseYawToZero(eng::Transform& t) {
    glm::vec3 e = t.localEulerAngles();
    // Adding the wrapped difference keeps the easing on the short side: 350 goes to 351, not down
    // through 180, and 20 goes to 18.
    e.y += 0.1f * WrapToHalfTurn(0.0f - e.y);
    t.SetLocalEulerAngles(e);
}

// Held steering keys in a player's own game (A/D, the arrows) drag as a finger
// would: steadily, kKeyDragPerSecond screen widths a second of real time, no
// more per frame than a pointer's drag may move.
constexpr float kKeyDragPerSecond = 0.9f;
// The result has the same sign and per-frame limit as the pointer delta in OnFrame, so both can
// feed the same steering code. At 60 frames a second a held key gives about 0.015 a frame; the
// 0.05 limit only matters once a frame lasts longer than about 0.056 s. Unscaled time keeps the
// drag the same when OnFrame raises the time scale to 3.
float KeyDrag() {
    if (!eng::Input::PlayerKeys()) return 0.0f;
    const bool left = eng::Input::KeyHeld("a") || eng::Input::KeyHeld("left");
    const bool right = eng::Input::KeyHeld("d") || eng::Input::KeyHeld("right");
    // Equal means neither side or both sides are held, and both cancel out.
    if (left == right) return 0.0f;
    const float d = kKeyDragPerSecond * eng::Time::unscaledDeltaTime();
    // A finger moving right gives a negative delta (the pointer's old x less its new one).
    return std::clamp(right ? -d : d, -0.05f, 0.05f);
}

glm::vec3 PointerFraction() {
    glm::vec2 p = GameManagerBase::GetMousePosition();
    return {p.x, p.y, 0.0f};
}

}  // namespace

void PlayerController::OnCreate() {
    RestoreSqueegee();
}

// The body is looked up once here; OnFixedStep does nothing while the pointer is null.
void PlayerController::OnStart() {
    _rb = GetComponent<eng::Rigidbody>();
}

// Begins a run the way a fresh touch in OnFrame does. The drag origin is taken together with the
// press, so the first steered frame measures from the present pointer position and not from
// wherever an earlier touch ended.
void PlayerController::StartRun() {
    _pos1 = PointerFraction();
    run_.Press();
}

void PlayerController::OnFrame() {
    EX_GameManager* gm = EX_GameManager::Instance();
    // The steps called further down, GroundRay among them, use the manager without a check of
    // their own and rely on this one.
    if (!gm || gm->state != STATE::Play) return;

    CheatManager* cheat = CheatManager::Instance();
    // Written again on every playing frame, so the cheat switch takes effect without a restart,
    // and a scale set elsewhere during play lasts only until this hook next runs.
    eng::Time::SetTimeScale(cheat && cheat->speedMode ? 3.0f : 1.0f);

    if (eng::Input::PointerDown()) {
        // Moving the origin to the touch point makes a new touch start with no drag; the gap
        // between two touches would otherwise count as one big movement.
        _pos1 = PointerFraction();
        run_.Press();
    }

    eng::Transform& root = transform();
    const float dt = eng::Time::deltaTime();
    // A held pointer steers only while run_ counts the press as held too. It takes precedence over
    // the keys, whose drag is then forced to 0, so the two never add up.
    const bool pointerSteers = eng::Input::PointerHeld() && run_.Holding();
    const float keyDrag = pointerSteers ? 0.0f : KeyDrag();
    if (pointerSteers) {
        const glm::vec3 p = PointerFraction();
        _pos2 = p;
        // Old position less new, so a finger moving right is negative. A move from 0.50 to 0.58
        // gives -0.08 and is limited to -0.05. The part over the limit is dropped, because the
        // origin below moves to the full new position. Only x is limited.
        _delta = {std::clamp(_pos1.x - p.x, -0.05f, 0.05f), _pos1.y - p.y, 0.0f};
        _pos1 = p;
    } else if (keyDrag != 0.0f) {
        _delta = {keyDrag, 0.0f, 0.0f};
    } else if (eng::Input::PlayerKeys() && !eng::Input::PointerHeld()) {
        _delta = glm::vec3(0.0f);  // the keys let go
    }
    if (pointerSteers || keyDrag != 0.0f) {
        // A finger's drag counts by the player's sensitivity (1 for the bot); a key's is steady.
        const float d = pointerSteers ? _delta.x * GameSettings::FingerSensitivity() : _delta.x;
        if (!_secondPhase) {
            glm::vec3 pos = root.position();
            pos.x += SteerStep(d, SidewaysSpeed(), dt);
            root.SetPosition(pos);
            glm::vec3 e = root.localEulerAngles();
            // The yaw leans along with the sideways step, limited to _yRotClamp each way.
            // EaseYawToZero then takes a tenth off later in the same frame, so the lean has to be
            // fed by a continuing drag and dies away once the drag stops.
            e.y = GameManagerBase::ClampAngle(e.y + SteerStep(d, _rotationSens, dt), -_yRotClamp,
                                              _yRotClamp);
            root.SetLocalEulerAngles(e);
        } else {
            // On the wall sideways is z, not x. Only the first child is turned, never the root,
            // because OnFixedStep takes the direction of the descent from the root's forward and a
            // turned root would slide off at an angle.
            glm::vec3 pos = root.position();
            pos.z += SteerStep(d, _secondPhaseSpeedSideways, dt);
            root.SetPosition(pos);
            if (root.childCount() > 0) {
                eng::Transform* body = root.GetChild(0);
                // The body turns the other way on the wall.
                float yaw = GameManagerBase::ClampAngle(
                    body->localEulerAngles().y - SteerStep(d, _rotationSens, dt), -15.0f, 15.0f);
                body->SetLocalEulerAngles({0.0f, yaw, 0.0f});
            }
        }
    }

    if (_secondPhase) {
        WallStep();
    } else {
        GroundRay();
        glm::vec3 pos = root.position();
        // Applied on every track frame, steered or not, so a sideways drift from the physics
        // velocity is pulled back as well.
        pos.x = std::clamp(pos.x, -_xPosClamp, _xPosClamp);
        root.SetPosition(pos);
        EaseYawToZero(root);
    }

    if (_finish) ClearFinish();

    // Handled after the steering, so run_ still has the press while this frame's movement is
    // worked out. Zeroing _delta keeps the last drag from outliving the touch.
    if (eng::Input::PointerUp()) {
        run_.Release();
        _delta = glm::vec3(0.0f);
    }
}

// The wall's counterpart of GroundRay and the track clamp: it holds the player near the stand
// point, straightens the body and turns the earning on or off. With SecondPhasePosZ at 100 the
// player can move between 92 and 108.
void PlayerController::WallStep() {
    eng::Transform& root = transform();
    glm::vec3 pos = root.position();
    pos.z = std::clamp(pos.z, SecondPhasePosZ - 8.0f, SecondPhasePosZ + 8.0f);
    root.SetPosition(pos);
    if (root.childCount() > 0) EaseYawToZero(*root.GetChild(0));

    eng::GameObject* squeegee = CurrentSqueegee().Squeegee.Get();
    // Without a squeegee there is nothing to cast from, so earning is neither started nor stopped.
    if (!squeegee) return;
    // Standing at the top, before the tap, the squeegee already touches the wall:
    // it pays only while the player slides, or waiting there would earn for ever.
    eng::RaycastHit hit;
    // The wall lies towards negative x, within 10 units of the squeegee. The slide flag is tested
    // first, so no ray is cast before the descent.
    const bool onWall =
        _wallSlide && eng::Physics::Raycast(squeegee->transform().position(), {-1.0f, 0.0f, 0.0f},
                                            10.0f, SoapGroundLayer, hit);
    if (onWall && !_moneyCoroutine) {
        const glm::vec3 r = root.position();
        // The label is placed at a fixed x of 1 and turned to face away from the wall; 0.5 is the
        // real time in seconds between two payments.
        StartMoneyRoutine({1.0f, r.y, r.z}, {0.0f, -90.0f, 0.0f}, 0.5f, false);
    }
    if (!onWall && _moneyCoroutine) {
        StopRoutine(_moneyCoroutine);
        // The handle has to be emptied after stopping, since the start condition above asks for an
        // empty one.
        _moneyCoroutine = {};
    }
}

// Finds what the squeegee is over and handles one of three cases each frame: dirt is cleaned, soap
// is collected and coloured, and bare ground winds down whatever the other two started.
void PlayerController::GroundRay() {
    eng::Transform& root = transform();
    eng::GameObject* squeegee = CurrentSqueegee().Squeegee.Get();
    const float handY = _hand ? _hand->transform().position().y : root.position().y;
    const float squeegeeZ = squeegee ? squeegee->transform().position().z : root.position().z;
    // The origin is put together from three places: the player's x, the hand's height and the
    // squeegee's z, so the ray falls where the blade is and not under the player's feet. A missing
    // hand or squeegee is replaced by the root's own coordinate.
    const glm::vec3 origin(root.position().x, handY, squeegeeZ);

    EX_GameManager* gm = EX_GameManager::Instance();
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, 10.0f, SoapGroundLayer, hit)) {
        SoapGround* ground = hit.gameObject ? hit.gameObject->GetComponent<SoapGround>() : nullptr;
        if (!ground) return;  // the level keeps only soap grounds on these layers
        if (ground->Type == SoapGroundType::Dirt) {
            // The ray under the squeegee can reach a patch before the player's
            // collider touches it: the snapshot must come before any cleaning.
            TakeDirtSnapshot(*ground);
            ClearDirt(hit.gameObject->GetComponent<eng::PaintableTexture>());
            return;
        }
        _onDirt = false;
        _onSoap = true;
        // FindSoap claims a column for this kind as it searches, so the second call for the colour
        // below returns the same column.
        CollectSoap(FindSoap(ground->Type));
        glm::vec4 colour(1.0f);
        // Reading the shared material avoids creating a separate copy for each ground. The colour
        // stays white if there is no renderer or material.
        if (auto* r = hit.gameObject->GetComponent<eng::Renderer>(); r && r->sharedMaterial())
            colour = r->sharedMaterial()->color();
        SetSoapColor(FindSoap(ground->Type), colour);
        eng::Haptics::Play(eng::HapticPreset::SoftImpact);
        gm->LerpParticleRate(_soapSparkleParticle, 3.0f, 1.0f);
        return;
    }

    // Runs once on leaving dirt, since the flag is cleared straight away; later frames over bare
    // ground skip it.
    if (_onDirt) {
        _onDirt = false;
        gm->DoParticleRate(_dirtParticle, 0.0f, 0.5f, "DirtParticleRate");
        // The callback holds a reference to the effect alone and not to the player, so it can run
        // after either has been destroyed.
        eng::Ref<eng::ParticleSystem> dirt = _dirtParticle;
        EX_TimeManager::Instance()->Delay(1.0f, [dirt] {
            if (!dirt) return;
            dirt->gameObject().SetActive(false);
            // The object is switched off after the half-second fade has had time to end. The fade
            // leaves the rate at 0, so it is put back to 30 for the next time the effect is shown.
            dirt->emission.rateOverTime.SetConstant(30.0f);
        });
    }
    _onSoap = false;
    if (stack_.NeedsSoap()) {
        // The flag must be cleared before the call: NeedSoap reads it to choose between showing
        // the hint and shrinking it away.
        stack_.SetNeedsSoap(false);
        NeedSoap();
    }
    if (_sparkleCoroutine) StopRoutine(_sparkleCoroutine);
    if (_moneyCoroutine) StopRoutine(_moneyCoroutine);
    _sparkleCoroutine = {};
    _moneyCoroutine = {};
    gm->LerpParticleRate(_soapSparkleParticle, 0.0f, eng::Time::deltaTime() * 5.0f);
}

// The whole velocity is replaced at each physics step, so gravity and pushes from contacts do not
// build up during a run. On the track the root's yaw turns forward, so a leaning player also
// drifts sideways. On the wall the player moves against its forward. When not running, the body's
// velocity is left alone.
void PlayerController::OnFixedStep() {
    EX_GameManager* gm = EX_GameManager::Instance();
    if (!gm || gm->state != STATE::Play || !run_.Running() || !_rb) return;
    const glm::vec3 forward = transform().forward();
    if (_secondPhase)
        _rb->velocity = -forward * _secondPhaseSpeedDown;
    else
        _rb->velocity = forward * ForwardSpeed();
}

// Ties each quoted name to a member and makes two methods reachable by name. The strings are
// separate from the identifiers, so renaming a member here leaves its published name unchanged.
void PlayerController::Describe(eng::Fields<PlayerController>& f) {
    f.Add("_speedForward", &PlayerController::_speedForward)
        .Add("_onSoapSpeedForward", &PlayerController::_onSoapSpeedForward)
        .Add("_speedSideways", &PlayerController::_speedSideways)
        .Add("_onSoapSpeedSideways", &PlayerController::_onSoapSpeedSideways)
        .Add("_secondPhaseSpeedSideways", &PlayerController::_secondPhaseSpeedSideways)
        .Add("_secondPhaseSpeedDown", &PlayerController::_secondPhaseSpeedDown)
        .Add("_carvingStrength", &PlayerController::_carvingStrength)
        .Add("_rotationSens", &PlayerController::_rotationSens)
        .Add("_yRotClamp", &PlayerController::_yRotClamp)
        .Add("_xPosClamp", &PlayerController::_xPosClamp)
        .Add("SoapGroundLayer", &PlayerController::SoapGroundLayer)
        .Add("_soapParent", &PlayerController::_soapParent)
        .Add("_particlesParent", &PlayerController::_particlesParent)
        .Add("_needSoapUi", &PlayerController::_needSoapUi)
        .Add("_squeegees", &PlayerController::_squeegees)
        .Add("_soaps", &PlayerController::_soaps)
        .Add("_hand", &PlayerController::_hand)
        .Add("_sizeUpUi", &PlayerController::_sizeUpUi)
        .Add("_earnMoneyUi", &PlayerController::_earnMoneyUi)
        .Add("_strengthUpUi", &PlayerController::_strengthUpUi)
        .Add("_foamParticle", &PlayerController::_foamParticle)
        .Add("_sparkleAreaParticle", &PlayerController::_sparkleAreaParticle)
        .Add("_soapExplosionParticle", &PlayerController::_soapExplosionParticle)
        .Add("_soapSparkleParticle", &PlayerController::_soapSparkleParticle)
        .Add("_dirtParticle", &PlayerController::_dirtParticle)
        .Method("SetPaintSpheres", &PlayerController::SetPaintSpheres)
        .Method("StartSecondPhase", &PlayerController::StartSecondPhase);
}
