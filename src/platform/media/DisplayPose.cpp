/*
 * Keeps one process-wide record of drawing changes: poses, tints and extra shapes, plus a camera
 * jolt. Advance empties the record and then runs the animators, which refill it through Set, Tint,
 * Add and SetCameraJolt. Apply and TintOf read it back for drawing, so they need to come after
 * Advance in a frame.
 */
#include "platform/media/DisplayPose.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace eng {

namespace {

struct Posed {
    Ref<GameObject> object;
    const Transform* transform = nullptr;  // compared only while `object` lives
    glm::mat4 pose{1.0f};
};

struct Tinted {
    Ref<GameObject> object;
    glm::vec4 color{1.0f};
};

struct State {
    std::vector<std::pair<int, DisplayPose::Animator>> animators;
    std::vector<Posed> posed;
    std::vector<Tinted> tinted;
    std::vector<DisplayShape> shapes;
    int nextId = 1;
};

// Built on the first call, so animators can be registered even from another file's static
// initialiser.
State& S() {
    static State s;
    return s;
}

}  // namespace

glm::vec3 DisplayPose::jolt_{0.0f};

int DisplayPose::AddAnimator(Animator animator) {
    State& s = S();
    s.animators.emplace_back(s.nextId, std::move(animator));
    // Ids count up from 1 and are not reused, so removing the same id twice does no harm.
    return s.nextId++;
}

void DisplayPose::RemoveAnimator(int id) {
    auto& list = S().animators;
    std::erase_if(list, [id](const auto& a) { return a.first == id; });
}

void DisplayPose::Advance(float dt) {
    State& s = S();
    s.posed.clear();
    s.tinted.clear();
    s.shapes.clear();
    jolt_ = glm::vec3(0.0f);
    for (auto& [id, animator] : s.animators) animator(dt);
}

void DisplayPose::Set(GameObject& object, const glm::mat4& pose) {
    for (Posed& p : S().posed)
        if (p.object.Get() == &object) {
            p.pose = pose;
            return;
        }
    S().posed.push_back({Ref<GameObject>(&object), &object.transform(), pose});
}

void DisplayPose::Tint(GameObject& object, const glm::vec4& color) {
    for (Tinted& t : S().tinted)
        if (t.object.Get() == &object) {
            t.color = color;
            return;
        }
    S().tinted.push_back({Ref<GameObject>(&object), color});
}

// The pointer aims into the tint list: use it before the next Tint, Advance or Reset.
const glm::vec4* DisplayPose::TintOf(const GameObject& object) {
    for (const Tinted& t : S().tinted)
        if (t.object.Get() == &object) return &t.color;
    return nullptr;
}

void DisplayPose::Add(DisplayShape shape) {
    if (shape.mesh) S().shapes.push_back(std::move(shape));
}

const std::vector<DisplayShape>& DisplayPose::shapes() {
    return S().shapes;
}

bool DisplayPose::empty() {
    return S().posed.empty();
}

glm::mat4 DisplayPose::Apply(const Transform& t, const glm::mat4& model) {
    const std::vector<Posed>& posed = S().posed;
    if (posed.empty()) return model;
    glm::mat4 out = model;
    for (const Transform* a = &t; a; a = a->parent()) {
        for (const Posed& p : posed) {
            // The object check matters because a dead transform's address may be taken by a new
            // one.
            if (p.transform != a || !p.object) continue;
            // The pose sits between the parent and the object's own matrix: for
            // everything below it that is the world-space change P' = Wp P Wp^-1.
            const Transform* parent = a->parent();
            // With a parent scaled by 2, a pose lifting by 1 takes world height 4 to 2, then 3,
            // then 6. Walking outwards and multiplying on the left applies the outermost pose
            // last.
            if (parent) {
                const glm::mat4 wp = parent->localToWorldMatrix();
                out = wp * p.pose * glm::inverse(wp) * out;
            } else {
                out = p.pose * out;
            }
            // Set keeps one entry per object, so no second match is needed.
            break;
        }
    }
    return out;
}

// Animators and the id counter survive.
void DisplayPose::Reset() {
    S().posed.clear();
    S().tinted.clear();
    S().shapes.clear();
    jolt_ = glm::vec3(0.0f);
}

}  // namespace eng
