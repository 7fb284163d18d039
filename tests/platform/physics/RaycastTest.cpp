/*
 * Builds box, sphere, capsule and mesh colliders in a fixture world and checks what
 * Physics::Raycast and Physics::RaycastAll report about them. The first half is table driven: a
 * RayCase names a shape builder, a ray and the expected answer, and one parameterised test body
 * builds the target at the world origin, casts and compares. The second half uses plain fixture
 * tests for what depends on the world around a shape: layers, triggers, hit order, moved or
 * destroyed colliders and unusual meshes. Some tests cast straight after a change and others call
 * Step or SyncTransforms first, and that difference is part of what they check.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/media/Primitives.h"

using namespace eng;
using physics_test::PhysicsTest;

namespace {

// Has to be tested with std::isnan, because NaN compares unequal to everything, itself included.
// Zero could not serve as the marker: it is a real expected distance for rays that start inside a
// shape.
constexpr float kNoCheck = NAN;  // distance or normal not checked

// The target stands at the origin, so the ray's coordinates can be read as relative to the shape.
// In rows with hits set to false, distance and normal are not looked at.
struct RayCase {
    const char* name;
    // Adds the collider to the given object and returns it, so that the test can compare it with
    // hit.collider.
    std::function<Collider*(PhysicsTest&, GameObject*)> shape;
    // dir need not have unit length. Distances are in world units along it: from y = 5 with dir
    // (0, -7, 0) the top of a box at y = 1 is 4 away.
    glm::vec3 origin, dir;
    float maxDistance;
    bool hits;
    float distance;
    glm::vec3 normal;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

// Edges of length 2 put the faces at -1 and +1 on each axis, which is where the distances in the
// table come from.
Collider* Box2(PhysicsTest&, GameObject* go) {
    auto* c = go->AddComponent<BoxCollider>();
    c->SetSize(glm::vec3(2));
    return c;
}
// After the 45 degree turn about y the corners reach sqrt(2), about 1.414, along x and z, while
// the side faces stay 1 away from the centre along the diagonals.
Collider* Box2Turned(PhysicsTest& t, GameObject* go) {
    go->transform().SetLocalEulerAngles({0, 45, 0});
    return Box2(t, go);
}
Collider* Sphere1(PhysicsTest&, GameObject* go) {
    auto* c = go->AddComponent<SphereCollider>();
    c->SetRadius(1);
    return c;
}
// The height includes the round ends: 3 in total puts the tips at y = 1.5 and -1.5, and with
// radius 0.5 the straight part runs from y = -1 to 1.
Collider* Capsule(PhysicsTest&, GameObject* go) {
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetRadius(0.5f);
    c->SetHeight(3);
    return c;
}
// A flat 10 x 10 mesh at y = 0 facing up, so its outer edges lie at 5 and -5 on x and z.
Collider* Plane(PhysicsTest&, GameObject* go) {
    auto* c = go->AddComponent<MeshCollider>();
    c->SetMesh(MakePrimitive("plane"));
    return c;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one PhysicsTest already has.
class RayShapeTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayShapeTest, HitsExactlyAndNeverNaN) {
    const RayCase& rc = GetParam();
    GameObject* go = Make("target", {0, 0, 0});
    Collider* c = rc.shape(*this, go);
    RaycastHit hit;
    const bool got = Physics::Raycast(rc.origin, rc.dir, rc.maxDistance, Physics::AllLayers, hit);
    // Stops here on a mismatch, so past the next line a hit was both expected and reported, and
    // the fields of hit may be read.
    ASSERT_EQ(got, rc.hits);
    if (!got) return;
    EXPECT_EQ(hit.collider, c);
    EXPECT_EQ(hit.gameObject, go);
    EXPECT_TRUE(std::isfinite(hit.distance));
    EXPECT_TRUE(std::isfinite(hit.normal.x) && std::isfinite(hit.normal.y) &&
                std::isfinite(hit.normal.z));
    // Runs for hits with an unchecked direction too: CapsuleEndCapSlanted gives no normal but
    // still has to return a finite one of unit length.
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
    if (!std::isnan(rc.distance)) {
        EXPECT_NEAR(hit.distance, rc.distance, 1e-4f);
    }
    // Looking at x is enough, since kAny sets the three components to NaN together.
    if (!std::isnan(rc.normal.x)) {
        EXPECT_NEAR(hit.normal.x, rc.normal.x, 1e-4f);
        EXPECT_NEAR(hit.normal.y, rc.normal.y, 1e-4f);
        EXPECT_NEAR(hit.normal.z, rc.normal.z, 1e-4f);
    }
    // Ties point to distance, whatever the length of dir. Normalising a zero direction would give
    // NaN, but BoxZeroDirection expects a miss and has returned by now.
    const glm::vec3 expectPoint = rc.origin + glm::normalize(rc.dir) * hit.distance;
    EXPECT_NEAR(glm::distance(hit.point, expectPoint), 0.0f, 1e-4f);
}

const glm::vec3 kDown{0, -1, 0};
const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kAny{kNoCheck, kNoCheck, kNoCheck};
const float kInf = Physics::Infinity;

// Borders count as hits: x = 1 grazes the box, 1.001 misses, and a length of exactly 4 reaches a
// face 4 away. A ray starting inside a solid gives distance 0 and a normal against its direction.
// A zero, infinite or NaN input ray component, or a negative length, is a miss. TurnedBoxFace
// starts sqrt(50) from the centre and meets a face 1 before it, about 6.071. CapsuleEndCapSlanted
// meets the cap at 1 + sqrt(0.25 - 0.09) = 1.4, so 3.6 below y = 5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayShapeTest,
    ::testing::Values(
        RayCase{"BoxTop", Box2, {0.3f, 5, 0.2f}, kDown, 10, true, 4, kUp},
        RayCase{"BoxUnnormalisedDirection", Box2, {0.3f, 5, 0.2f}, {0, -7, 0}, 10, true, 4, kUp},
        RayCase{"BoxSide", Box2, {-6, 0.5f, 0}, {1, 0, 0}, 10, true, 5, {-1, 0, 0}},
        RayCase{"BoxGrazingFace", Box2, {1, 5, 0}, kDown, 10, true, 4, kUp},
        RayCase{"BoxGrazingEdge", Box2, {1, 5, 1}, kDown, 10, true, 4, kUp},
        RayCase{"BoxJustPastEdge", Box2, {1.001f, 5, 0}, kDown, 10, false, 0, kAny},
        RayCase{"BoxAlongFacePlane", Box2, {-5, 1, 0}, {1, 0, 0}, 10, true, 4, {-1, 0, 0}},
        RayCase{"BoxStartInside", Box2, {0.2f, 0.1f, 0}, {0, 0, 1}, 10, true, 0, {0, 0, -1}},
        RayCase{"BoxStartOnSurface", Box2, {0, 1, 0}, kDown, 10, true, 0, kUp},
        RayCase{"BoxZeroLengthInside", Box2, {0, 0, 0}, kDown, 0, true, 0, kUp},
        RayCase{"BoxZeroLengthOutside", Box2, {0, 3, 0}, kDown, 0, false, 0, kAny},
        RayCase{"BoxExactlyAtLength", Box2, {0, 5, 0}, kDown, 4, true, 4, kUp},
        RayCase{"BoxJustShort", Box2, {0, 5, 0}, kDown, 3.999f, false, 0, kAny},
        RayCase{"BoxPointingAway", Box2, {0, 5, 0}, kUp, 10, false, 0, kAny},
        RayCase{"BoxUnlimited", Box2, {0, 500, 0}, kDown, kInf, true, 499, kUp},
        RayCase{"BoxZeroDirection", Box2, {0, 5, 0}, {0, 0, 0}, 10, false, 0, kAny},
        RayCase{"BoxNegativeLength", Box2, {0, 0, 0}, kDown, -1, false, 0, kAny},
        RayCase{"BoxNaNOrigin", Box2, {NAN, 5, 0}, kDown, 10, false, 0, kAny},
        RayCase{"BoxNaNLength", Box2, {0, 5, 0}, kDown, NAN, false, 0, kAny},
        RayCase{"BoxInfiniteDirection", Box2, {0, 5, 0}, {0, -INFINITY, 0}, 10, false, 0, kAny},
        RayCase{"TurnedBoxCornerReach", Box2Turned, {1.3f, 5, 0}, kDown, 10, true, 4, kUp},
        RayCase{"TurnedBoxPastCorner", Box2Turned, {1.45f, 5, 0}, kDown, 10, false, 0, kAny},
        RayCase{"TurnedBoxFace",
                Box2Turned,
                {-5, 0, -5},
                {1, 0, 1},
                20,
                true,
                std::sqrt(50.0f) - 1.0f,
                {-std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
        RayCase{"SphereTop", Sphere1, {0, 5, 0}, kDown, 10, true, 4, kUp},
        RayCase{"SphereTangent", Sphere1, {1, 5, 0}, kDown, 10, true, 5, {1, 0, 0}},
        RayCase{"SpherePastTangent", Sphere1, {1.001f, 5, 0}, kDown, 10, false, 0, kAny},
        RayCase{"SphereStartInside", Sphere1, {0.5f, 0, 0}, kDown, 10, true, 0, kUp},
        RayCase{"CapsuleTop", Capsule, {0, 5, 0}, kDown, 10, true, 3.5f, kUp},
        RayCase{"CapsuleSide", Capsule, {5, 0.7f, 0}, {-1, 0, 0}, 10, true, 4.5f, {1, 0, 0}},
        RayCase{"CapsuleEndCapSlanted",
                Capsule,
                {0.3f, 5, 0},
                kDown,
                10,
                true,
                5 - (1 + std::sqrt(0.25f - 0.09f)),
                kAny},
        RayCase{"CapsuleGrazingSide", Capsule, {0.5f, 5, 0}, kDown, 10, true, 4, {1, 0, 0}},
        RayCase{"CapsuleStartInside", Capsule, {0, 1.2f, 0}, {1, 0, 0}, 10, true, 0, {-1, 0, 0}},
        RayCase{"PlaneFromAbove", Plane, {0.3f, 2, 0.7f}, kDown, 10, true, 2, kUp},
        RayCase{"PlaneFromBelowHitsTheBackFace", Plane, {0.3f, -2, 0.7f}, kUp, 10, true, 2, kDown},
        RayCase{"PlaneThroughSharedVertex", Plane, {0, 2, 0}, kDown, 10, true, 2, kUp},
        RayCase{"PlaneThroughDiagonalSeam", Plane, {0.25f, 2, 0.25f}, kDown, 10, true, 2, kUp},
        RayCase{"PlaneOuterEdge", Plane, {5, 2, 1.5f}, kDown, 10, true, 2, kUp},
        RayCase{"PlanePastOuterEdge", Plane, {5.001f, 2, 1.5f}, kDown, 10, false, 0, kAny},
        RayCase{"PlaneRayInItsPlane", Plane, {-8, 0, 0.5f}, {1, 0, 0}, 20, false, 0, kAny},
        RayCase{"PlaneStartOnSurface", Plane, {1, 0, 1}, kDown, 10, true, 0, kUp},
        RayCase{"PlaneZeroLengthAbove", Plane, {1, 0.5f, 1}, kDown, 0, false, 0, kAny}),
    [](const auto& info) { return std::string(info.param.name); });

class RaycastTest : public PhysicsTest {};

// Checks a tilted, stretched mesh against the plane equation at several points along the slope.
TEST_F(RaycastTest, SlopedGroundGivesItsHeightAndNormal) {
    GameObject* ground = Make("slope", {0, 0, 10});
    ground->transform().SetLocalEulerAngles({-20, 0, 0});
    // Stretching along z lies within the flat mesh and leaves its normal alone, which is why n
    // below can come from the rotation by itself. The length becomes 30, enough to lie under each
    // z tried.
    ground->transform().localScale = {1, 1, 3};
    Plane(*this, ground);
    const glm::vec3 n = glm::normalize(ground->transform().rotation() * glm::vec3(0, 1, 0));
    for (float z : {2.0f, 8.0f, 10.0f, 17.5f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0.4f, 10, z}, kDown, 20, Physics::AllLayers, hit)) << z;
        // Solves n.y * y + n.z * (z - 10) = 0 for y, the plane through the object's position. At
        // 20 degrees the ground climbs about 0.364 per unit of z, so z = 2 gives roughly -2.91 and
        // a distance of 12.91.
        const float groundY = -(n.z * (z - 10)) / n.y;
        EXPECT_NEAR(hit.point.y, groundY, 1e-4f) << z;
        EXPECT_NEAR(hit.distance, 10 - groundY, 1e-4f) << z;
        EXPECT_NEAR(glm::dot(hit.normal, n), 1.0f, 1e-5f) << z;
        // A mesh hit has to name the triangle it struck, counted from 0.
        EXPECT_GE(hit.triangleIndex, 0);
    }
}

// Stacks two boxes under one ray, tops at y = 1 and y = 5, so that from y = 10 both are in reach
// and the mask decides which one is reported.
TEST_F(RaycastTest, LayerMaskPicksLayersAndNearestWins) {
    GameObject* low = Make("low", {0, 0, 0});
    low->layer = 3;
    Box2(*this, low);
    GameObject* high = Make("high", {0, 4, 0});
    high->layer = 5;
    Box2(*this, high);
    struct MaskCase {
        uint32_t mask;
        GameObject* expect;
    };
    // Bit n of the mask stands for layer n. With just bit 3 set the ray passes through the upper
    // box and finds the lower one; a bit without objects, or an empty mask, gives a miss.
    for (const MaskCase& mc : {MaskCase{Physics::AllLayers, high}, MaskCase{1u << 3, low},
                               MaskCase{1u << 5, high}, MaskCase{(1u << 3) | (1u << 5), high},
                               MaskCase{1u << 4, nullptr}, MaskCase{0u, nullptr}}) {
        RaycastHit hit;
        const bool got = Physics::Raycast({0, 10, 0}, kDown, 20, mc.mask, hit);
        EXPECT_EQ(got, mc.expect != nullptr) << mc.mask;
        // The check above does not stop the loop, so hit is read only when the cast reported
        // something.
        if (got) {
            EXPECT_EQ(hit.gameObject, mc.expect) << mc.mask;
        }
    }
    // The form without a RaycastHit takes a mask as well, here built by LayerMask::Layer instead
    // of by shifting.
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, kDown, 20, LayerMask::Layer(3)));
}

TEST_F(RaycastTest, TriggersAreHitButOffCollidersAreNot) {
    GameObject* trig = Make("trigger", {0, 2, 0});
    Box(trig, glm::vec3(1), true);
    GameObject* floor = Make("floor", {0, 0, 0});
    Collider* fc = Box(floor, glm::vec3(1));
    RaycastHit hit;
    // The trigger at y = 2 covers the floor box, so hitting it shows that queries do not skip
    // triggers.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject, trig);
    // Switching off the whole object and, further down, just one component must both take effect
    // at once: no Step comes before the next cast.
    trig->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject, floor);
    fc->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, kDown, 20));
}

// The boxes are created in the order c, a, b, so a list in creation order would fail. One is a
// trigger, and one stands at x = 5, out of the ray's way.
TEST_F(RaycastTest, RaycastAllListsEachColliderNearestFirst) {
    GameObject* c = Make("c", {0, 0, 0});
    Box(c);
    GameObject* a = Make("a", {0, 6, 0});
    Box(a);
    GameObject* b = Make("b", {0, 3, 0});
    Box(b, glm::vec3(1), true);
    Box(Make("aside", {5, 3, 0}));
    auto hits = Physics::RaycastAll({0, 10, 0}, kDown, 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject, a);
    EXPECT_EQ(hits[1].gameObject, b);
    EXPECT_EQ(hits[2].gameObject, c);
    // Unit boxes at y = 6, 3 and 0 have their tops 3.5, 6.5 and 9.5 below the start. A length of
    // 3, as in the next check, therefore reaches none of them.
    EXPECT_NEAR(hits[2].distance, 9.5f, 1e-5f);
    EXPECT_TRUE(Physics::RaycastAll({0, 10, 0}, kDown, 3).empty());
}

// Covers the ways a collider's place or size can change: through its parent, on a kinematic body,
// by scale, by a new parent and by its own size.
TEST_F(RaycastTest, MovedCollidersAreFoundWhereTheyAreNow) {
    GameObject* root = Make("level", {0, 0, 0});
    GameObject* box = Make("box", {0, 0, 0}, &root->transform());
    Box(box);
    Rigidbody* body = Body(Make("mover", {0, 0, 0}), true);
    Box(&body->gameObject());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, 20, Physics::AllLayers, hit));
    // Moving a parent moves the static collider under it.
    root->transform().localPosition = {20, 0, 0};
    body->gameObject().transform().localPosition = {-20, 0, 0};
    // Carries the transform writes above into the physics world without running a step. The casts
    // that follow look at both new places and at the old one, which must be empty.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, kDown, 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject, box);
    ASSERT_TRUE(Physics::Raycast({-20, 10, 0}, kDown, 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, kDown, 20));
    // Scaling, re-parenting and shape edits show up after the next frame.
    root->transform().localScale = {4, 1, 1};
    Step();
    // The parent's scale makes the unit box 4 wide around x = 20, from 18 to 22, so 21.9 hits just
    // inside the edge.
    EXPECT_TRUE(Physics::Raycast({21.9f, 10, 0}, kDown, 20));
    // With false the local values are kept, not the world ones: the box drops the parent's offset
    // and scale and is a unit box at the origin again.
    box->transform().SetParent(nullptr, false);
    Step();
    EXPECT_TRUE(Physics::Raycast({0.4f, 10, 0}, kDown, 20));
    EXPECT_FALSE(Physics::Raycast({20.4f, 10, 0}, kDown, 20));
    box->GetComponent<BoxCollider>()->SetSize({10, 1, 1});
    // Cast with no Step after SetSize, so the new width has to count at once. Ten wide reaches
    // from -5 to 5, which takes in 4.9.
    EXPECT_TRUE(Physics::Raycast({4.9f, 10, 0}, kDown, 20));
    EXPECT_NEAR(box->GetComponent<BoxCollider>()->bounds().extents.x, 5.0f, 1e-5f);
}

// Box a hides b from the ray, so reporting b shows that a has gone.
TEST_F(RaycastTest, DestroyedCollidersLeaveTheWorld) {
    GameObject* a = Make("a", {0, 0, 0});
    Box(a);
    GameObject* b = Make("b", {0, -3, 0});
    Box(b);
    Destroy(a);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject, b);
    // Removes just the component and is followed by a cast without a Step, unlike Destroy above,
    // which gets one.
    Engine::Get().DestroyImmediate(b->GetComponent<BoxCollider>());
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, kDown, 20));
}

TEST_F(RaycastTest, BadMeshesAreSkippedWithAWarning) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "ragged";
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 0, 2}};
    // A good triangle, a repeated index, three points on a line, an index out of range.
    mesh->triangles = {0, 2, 1, 0, 0, 1, 0, 1, 1, 0, 1, 9};
    GameObject* go = Make("ground", {0, 0, 0});
    auto* mc = go->AddComponent<MeshCollider>();
    mc->SetMesh(mesh);
    // The warning counts the three rejected triangles and is expected right after SetMesh, before
    // any step.
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "3 triangles"));
    RaycastHit hit;
    // The point (0.2, 0.2) lies inside the remaining triangle, whose legs are 1 long on x and z.
    ASSERT_TRUE(Physics::Raycast({0.2f, 1, 0.2f}, kDown, 2, Physics::AllLayers, hit));
    EXPECT_EQ(hit.triangleIndex, 0);

    // Drops the earlier warning, so the next check can be met only by the empty mesh.
    Log::Clear();
    GameObject* empty = Make("empty", {0, 0, 0});
    auto* ec = empty->AddComponent<MeshCollider>();
    ec->SetMesh(std::make_shared<Mesh>());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no vertices"));
    mc->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0.2f}, kDown, 2));
    // A body touching the empty mesh collider is fine too.
    GameObject* player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1), true);
    Body(player);
    // No check follows: the step has to get through a body overlapping a mesh collider without
    // triangles.
    Step();
}

// Gives one mesh to three colliders 10 apart and checks that it is hit at a tile's own place, even
// after the mesh has been changed.
TEST_F(RaycastTest, SharedMeshesShareOneShape) {
    MeshPtr plane = MakePrimitive("plane");
    for (int i = 0; i < 3; ++i) {
        GameObject* go = Make("tile", {float(i) * 10, 0, 0});
        go->AddComponent<MeshCollider>()->SetMesh(plane);
    }
    RaycastHit hit;
    // The tile at x = 20 covers 15 to 25, so x = 21 falls on the third one.
    ASSERT_TRUE(Physics::Raycast({21, 3, 1}, kDown, 5, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.point.x, 21.0f, 1e-5f);
    // The collision shape stays what it was when set, whatever the mesh does later.
    plane->vertices.assign(plane->vertices.size(), glm::vec3(100));
    // By now each vertex sits on the same point. A collider still reading the mesh would have
    // nothing left to hit, yet the next cast must succeed.
    plane->RecalculateBounds();
    EXPECT_TRUE(Physics::Raycast({21, 3, 1}, kDown, 5));
}

}  // namespace
