/*
 * Works out world poses from local ones along a chain of parents, and edits that chain. The public
 * local fields are the stored pose; setters for world values convert them through the parent.
 * Matrices are kept between calls: a rebuilt local matrix takes a new stamp, and a world matrix is
 * reused while the newest stamp up its chain and the shared parents' epoch both match. Const calls
 * write this cache without a lock, so they must not run on several threads at once.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SameBits.h"

namespace eng {
namespace {
// Brings an angle into [0, 360): -90 gives 270 and 725 gives 5.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in a float; this takes it to 0.
    if (r >= 360.0f) r -= 360.0f;
    // Values a hair under 360 read as 0, as a designer would expect.
    if (360.0f - r < 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; with R[row][col]: R12 = -sin x, R02 = sin y cos x,
    // R22 = cos y cos x, R10 = cos x sin z, R11 = cos x cos z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // glm: m[col][row]
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can carry the sine just past 1, where asin would give NaN.
    float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Within about 0.8 degrees of straight up or down, cos x is nearly 0 and y and z turn about
    // almost the same axis, so z is set to 0 and y takes the whole turn.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        z = 0.0f;
        y = std::atan2(-R(2, 0), R(0, 0));
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

uint64_t Transform::FreshLocal() const {
    // The zero test forces a first build: an untouched transform already matches its default
    // values.
    if (localStamp_ != 0 && SameBits(localPosition, localFromPosition_) &&
        SameBits(localRotation, localFromRotation_) && SameBits(localScale, localFromScale_))
        return localStamp_;
    localFromPosition_ = localPosition;
    localFromRotation_ = localRotation;
    localFromScale_ = localScale;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    local_ = glm::scale(m, localScale);
    localStamp_ = ++lastStamp_;
    return localStamp_;
}

glm::mat4 Transform::localMatrix() const {
    FreshLocal();
    return local_;
}

glm::mat4 Transform::localToWorldMatrix() const {
    uint64_t newest = FreshLocal();
    // This also brings each ancestor's local_ up to date, which the product below reads without a
    // check.
    for (const Transform* p = parent_; p; p = p->parent_)
        newest = std::max(newest, p->FreshLocal());
    // Stamps alone miss a new parent: with own stamp 9, swapping a parent stamped 5 for one
    // stamped 3 leaves the newest at 9. The epoch catches that.
    if (worldStamp_ == newest && worldEpoch_ == parentsEpoch_) return world_;
    // Multiplied from this transform up to the root, in this order.
    glm::mat4 m = local_;
    for (const Transform* p = parent_; p; p = p->parent_) m = p->local_ * m;
    world_ = m;
    worldStamp_ = newest;
    worldEpoch_ = parentsEpoch_;
    return m;
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition, 1.0f));
}

void Transform::SetPosition(const glm::vec3& p) {
    if (!parent_) {
        localPosition = p;
        return;
    }
    // Needs a parent chain without a zero scale, since its matrix must have an inverse.
    localPosition = glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation * q;
    return q;
}

void Transform::SetRotation(const glm::quat& q) {
    // Normalizing stops rounding errors from building up; a root stores q as given.
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale;
    return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf counts a transform as its own child, so parenting to itself is refused here too.
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before parent_ changes, as these walk the old chain.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    ++parentsEpoch_;
    GameObject::HierarchyChanged();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives 3; an axis where the parent has 0 takes
        // the world value undivided.
        for (int i = 0; i < 3; ++i) localScale[i] = ps[i] != 0.0f ? ws[i] / ps[i] : ws[i];
    }
    owner_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" reads as "a/b"; an empty path gives this transform
        // itself.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        // The first child of that name wins, with no going back to a later namesake if the rest of
        // the path fails.
        for (const Transform* c : cur->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace eng
