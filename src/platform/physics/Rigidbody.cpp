/*
 * Parses rigid body constraints from loaded data, ties each body's membership in the physics world
 * to its lifetime, and turns its constraint bits into per-axis factors. The codec accepts three
 * spellings, and they end up as the same bits that the two mask methods test. Position is not
 * stored here: reading and moving both go straight to the object's transform.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/assets/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

namespace {
struct ConstraintName {
    const char* name;
    RigidbodyConstraints value;
};
constexpr ConstraintName kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};

// Adds the named flags to out instead of replacing it, so a list can accumulate and out must start
// from a known value. An unknown name leaves out as it was. v must be a string, which both callers
// check first.
bool ReadConstraintName(const Json& v, RigidbodyConstraints& out, LoadContext& ctx) {
    for (auto& n : kConstraintNames)
        if (v.get<std::string>() == n.name) {
            out = out | n.value;
            return true;
        }
    ctx.Fail("unknown constraint \"" + v.get<std::string>() + "\"");
    return false;
}
}  // namespace

bool FieldCodec<RigidbodyConstraints, void>::Read(const Json& v, RigidbodyConstraints& out,
                                                  LoadContext& ctx) {
    // Names gather in this local, so a list that fails halfway leaves out untouched. An empty list
    // reads as None.
    RigidbodyConstraints c = RigidbodyConstraints::None;
    if (v.is_number_integer()) {
        const long long x = v.get<long long>();
        // Bits outside the mask are refused: 112 (16 + 32 + 64) passes as FreezeRotation and 0 as
        // None, but 1 fails because no flag uses bit 0.
        if (x < 0 || (x & ~(long long)RigidbodyConstraints::FreezeAll) != 0) {
            ctx.Fail("constraint bits out of range (2 to 64, FreezeAll = 126)");
            return false;
        }
        out = RigidbodyConstraints(uint32_t(x));
        return true;
    }
    if (v.is_string()) {
        if (!ReadConstraintName(v, c, ctx)) return false;
        out = c;
        return true;
    }
    if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i) {
            LoadContext::Scope s(ctx, std::to_string(i));
            if (!v[i].is_string()) {
                ctx.Fail("expected a constraint name");
                return false;
            }
            if (!ReadConstraintName(v[i], c, ctx)) return false;
        }
        out = c;
        return true;
    }
    ctx.Fail("expected constraint names or bits");
    return false;
}

Rigidbody::~Rigidbody() {
    // A body whose OnCreate never ran was not added, so there is nothing to remove.
    if (registered_) PhysicsWorld::Get().RemoveBody(this);
}

void Rigidbody::OnCreate() {
    registered_ = true;
    PhysicsWorld::Get().AddBody(this);
}

glm::vec3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::MovePosition(const glm::vec3& worldPosition) {
    transform().SetPosition(worldPosition);
}

// Meant for componentwise multiplication: with only FreezePositionY set the result is (1, 0, 1).
glm::vec3 Rigidbody::PositionMask() const {
    return {HasAny(constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasAny(constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasAny(constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

glm::vec3 Rigidbody::RotationMask() const {
    return {HasAny(constraints, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasAny(constraints, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasAny(constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

void Rigidbody::Describe(Fields<Rigidbody>& f) {
    f.Add("velocity", &Rigidbody::velocity);
    f.Add("angularVelocity", &Rigidbody::angularVelocity);
    f.Add("isKinematic", &Rigidbody::isKinematic);
    f.Add("useGravity", &Rigidbody::useGravity);
    f.Add("constraints", &Rigidbody::constraints);
}

}  // namespace eng
