#include "effects/CharacterMotion.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "framework/EX_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/media/Animation.h"
#include "platform/media/DisplayPose.h"
#include "player/PlayerController.h"
#include "ui/GameSettings.h"

namespace {

constexpr float kPi = 3.14159265f;

float Ease(float current, float target, float rate, float dt) {
    return current + (target - current) * (1.0f - std::exp(-rate * dt));
}

// A rotation of `degrees` about `axis` through `pivot`.
glm::mat4 RotateAbout(const glm::vec3& pivot, float degrees, const glm::vec3& axis) {
    return glm::translate(glm::mat4(1.0f), pivot) *
           glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis) *
           glm::translate(glm::mat4(1.0f), -pivot);
}

glm::mat4 ScaleAbout(const glm::vec3& pivot, const glm::vec3& k) {
    return glm::translate(glm::mat4(1.0f), pivot) * glm::scale(glm::mat4(1.0f), k) *
           glm::translate(glm::mat4(1.0f), -pivot);
}

const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
// Joints in the body's space: the hips at the top of the legs, the shoulders, the waist.
const glm::vec3 kHipLeft(-0.12f, -0.44f, 0.0f), kHipRight(0.12f, -0.44f, 0.0f);
const glm::vec3 kShoulderLeft(-0.17f, 0.12f, -0.05f), kShoulderRight(0.17f, 0.12f, -0.05f);
const glm::vec3 kWaist(0.0f, -0.44f, 0.0f);

}  // namespace

void CharacterMotion::Step(const MotionInput& in, float dt) {
    dt = std::clamp(dt, 0.0f, 0.1f);
    clock_ += dt;
    const float speed = std::max(in.forwardSpeed, 0.0f);
    const bool running = !in.won && !in.sliding;
    gait_ = Ease(gait_, running ? std::min(speed / 4.0f, 1.0f) : 0.0f, 8.0f, dt);
    // The feet keep to the ground: the stride turns once per kStride run.
    phase_ += 2.0f * kPi * speed * dt / kStride;
    lean_ = Ease(lean_, std::clamp(in.sideSpeed * 2.2f, -14.0f, 14.0f), 10.0f, dt);
    squashAge_ = in.squash ? 0.0f : squashAge_ + dt;
    if (in.knocked && !wasKnocked_)
        knockAge_ = 0.0f;
    else
        knockAge_ += dt;
    wasKnocked_ = in.knocked;
    cheerAge_ = in.won ? std::max(cheerAge_, 0.0f) + dt : -1.0f;
    scrub_ = Ease(scrub_, in.sliding ? 1.0f : 0.0f, 8.0f, dt);
    scrubPhase_ += dt * 11.0f;
    reduced_ = in.reduced;
}

CharacterPose CharacterMotion::Pose() const {
    CharacterPose p;
    const float g = gait_;
    const float s = std::sin(phase_);

    // The legs swing opposite each other about the hips; the arms counter-swing a little.
    p.legLeft = RotateAbout(kHipLeft, 38.0f * g * s, kX);
    p.legRight = RotateAbout(kHipRight, -38.0f * g * s, kX);
    p.armLeft = RotateAbout(kShoulderLeft, -8.0f * g * s, kX);
    p.armRight = RotateAbout(kShoulderRight, 8.0f * g * s, kX);

    // Two bobs per stride, a forward tilt while running, a breath while standing.
    const float bob = 0.07f * g * std::abs(s) + 0.012f * (1.0f - g) * std::sin(clock_ * 2.4f);
    p.upper = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, bob, 0.0f)) *
              RotateAbout(kWaist, 7.0f * g, kX) * RotateAbout(kWaist, -lean_, kZ);

    // The scrub: the hand strokes across the wall, the shoulders follow it.
    const float stroke = std::sin(scrubPhase_) * scrub_;
    p.hand = glm::translate(glm::mat4(1.0f), glm::vec3(0.16f * stroke, 0.0f, 0.0f)) *
             RotateAbout(glm::vec3(0.0f, -0.3f, 0.4f), -lean_ * 0.5f, kZ);
    p.upper = p.upper * RotateAbout(kWaist, -6.0f * stroke, kZ);

    glm::mat4 body(1.0f);
    const float swing = reduced_ ? GameSettings::kReducedSwing : 1.0f;
    // Squash and stretch about the feet: down and wide first, then up and thin.
    if (squashAge_ < 0.8f) {
        const float k = 0.22f * swing * std::exp(-6.5f * squashAge_) * std::cos(16.0f * squashAge_);
        body = ScaleAbout(glm::vec3(0.0f), glm::vec3(1.0f + 0.5f * k, 1.0f - k, 1.0f + 0.5f * k));
    }
    // The stumble: thrown back from the feet, arms up, then caught.
    if (knockAge_ < kKnockSeconds) {
        const float u = knockAge_ / kKnockSeconds;
        const float e = swing * std::sin(kPi * u) * std::sqrt(1.0f - u);
        body = body * RotateAbout(glm::vec3(0.0f), -24.0f * e, kX) *
               RotateAbout(glm::vec3(0.0f), 6.0f * e * std::sin(30.0f * knockAge_), kZ);
        p.armLeft = p.armLeft * RotateAbout(kShoulderLeft, -70.0f * e, kX);
        p.armRight = p.armRight * RotateAbout(kShoulderRight, -70.0f * e, kX);
    }
    if (knockAge_ < kShakeSeconds && !reduced_) {
        const float fade = 1.0f - knockAge_ / kShakeSeconds;
        const float a = 0.2f * fade * fade;
        p.cameraJolt =
            a * glm::vec3(std::sin(knockAge_ * 53.0f), std::sin(knockAge_ * 71.0f + 1.3f),
                          0.5f * std::sin(knockAge_ * 37.0f + 2.1f));
    }
    // The cheer: hops on the spot with both arms up, waving.
    if (cheerAge_ >= 0.0f) {
        const float in = std::min(cheerAge_ * 4.0f, 1.0f);
        const float hop = 0.32f * swing * in * std::abs(std::sin(cheerAge_ * 7.0f));
        body = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, hop, 0.0f)) * body;
        const float wave = 14.0f * std::sin(cheerAge_ * 9.0f);
        p.armLeft = RotateAbout(kShoulderLeft, -125.0f * in, kX) *
                    RotateAbout(kShoulderLeft, (25.0f + wave) * in, kZ);
        p.armRight = RotateAbout(kShoulderRight, -125.0f * in, kX) *
                     RotateAbout(kShoulderRight, -(25.0f + wave) * in, kZ);
        p.legLeft = RotateAbout(kHipLeft, -10.0f * in, kZ);
        p.legRight = RotateAbout(kHipRight, 10.0f * in, kZ);
    }
    p.body = body;
    return p;
}

namespace {

// The player's figure as the animator found it, and what it measured last frame.
struct Figure {
    eng::Ref<PlayerController> player;
    eng::Ref<eng::GameObject> body, torso, head, hair, legLeft, legRight, armLeft, armRight, hand;
    CharacterMotion motion;
    glm::vec3 lastPosition{0.0f};
    float lastAnimationTime = 0.0f;
    bool wasAnimating = false;
    bool wasPouring = false;
    bool measured = false;
};

eng::GameObject* Child(eng::Transform& body, const char* name) {
    eng::Transform* t = body.Find(name);
    return t ? &t->gameObject() : nullptr;
}

void Bind(Figure& f, PlayerController* player) {
    f = Figure{};
    f.player = player;
    eng::Transform& root = player->transform();
    if (root.childCount() == 0) return;
    eng::Transform& body = *root.GetChild(0);
    f.body = &body.gameObject();
    f.torso = Child(body, "Torso");
    f.head = Child(body, "Head");
    f.hair = Child(body, "Hair");
    f.legLeft = Child(body, "LegLeft");
    f.legRight = Child(body, "LegRight");
    f.armLeft = Child(body, "ArmLeft");
    f.armRight = Child(body, "ArmRight");
    f.hand = player->_hand ? player->_hand.Get() : Child(body, "Hand");
}

void Put(const eng::Ref<eng::GameObject>& object, const glm::mat4& pose) {
    if (eng::GameObject* go = object.Get()) eng::DisplayPose::Set(*go, pose);
}

void Animate(Figure& f, float dt) {
    // Found, never made: drawing adds nothing to the scene.
    EX_GameManager* gm = eng::Engine::Get().FindFirstActive<EX_GameManager>();
    PlayerController* player = gm ? gm->PlayerController.Get() : nullptr;
    if (!player) {
        f = Figure{};
        return;
    }
    if (f.player.Get() != player) Bind(f, player);
    eng::Transform& root = player->transform();

    MotionInput in;
    const glm::vec3 at = root.position();
    if (f.measured && dt > 0.0f) {
        const glm::vec3 v = (at - f.lastPosition) / dt;
        // A jump (onto a wall, back to the track) is not running.
        if (glm::length(v) < 40.0f) {
            in.forwardSpeed = glm::dot(v, root.forward());
            in.sideSpeed = glm::dot(v, root.right());
        }
    }
    f.lastPosition = at;
    f.measured = true;
    const bool playing = gm->state == STATE::Play;
    if (!playing) in.forwardSpeed = in.sideSpeed = 0.0f;
    in.sliding = player->_secondPhase;
    if (player->_secondPhase) in.forwardSpeed = 0.0f;
    in.knocked = player->Run().KnockedBack();
    in.won = gm->state == STATE::Win;
    // A gate, a tier or the shop restarts the root's animation; a pour starts filling.
    if (const eng::Animation* a = player->GetComponent<eng::Animation>()) {
        const bool restarted =
            a->isPlaying() && (!f.wasAnimating || a->time() < f.lastAnimationTime);
        f.wasAnimating = a->isPlaying();
        f.lastAnimationTime = a->time();
        in.squash = restarted;
    }
    if (player->Stack().Pouring() && !f.wasPouring) in.squash = true;
    f.wasPouring = player->Stack().Pouring();
    in.reduced = GameSettings::ReduceMotion();

    f.motion.Step(in, dt);
    const CharacterPose p = f.motion.Pose();
    Put(f.body, p.body);
    Put(f.torso, p.upper);
    Put(f.head, p.upper);
    Put(f.hair, p.upper);
    Put(f.armLeft, p.upper * p.armLeft);
    Put(f.armRight, p.upper * p.armRight);
    Put(f.legLeft, p.legLeft);
    Put(f.legRight, p.legRight);
    Put(f.hand, p.hand);
    eng::DisplayPose::SetCameraJolt(p.cameraJolt);
}

}  // namespace

void InstallCharacterMotion() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    eng::DisplayPose::AddAnimator([figure = Figure{}](float dt) mutable { Animate(figure, dt); });
}
