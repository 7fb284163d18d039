/*
 * Tests the collision geometry below the level of game objects. The helpers fill in WorldShape
 * values by hand, a table feeds pairs of them to CollideShapes in both orders, and the results are
 * compared with separations worked out on paper. The remaining tests drive AabbTree directly: a
 * long random run compares its overlap queries with a plain scan, and a row of boxes shows how far
 * a ray query is cut short. No world, step or fixture is involved.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <random>

#include "platform/media/Primitives.h"
#include "platform/physics/AabbTree.h"
#include "platform/physics/Shape.h"

using namespace eng;

namespace {

// Round shapes are a segment with a radius, and a sphere is the case where both ends coincide.
WorldShape Sphere(glm::vec3 c, float r) {
    WorldShape s;
    s.kind = ShapeKind::Round;
    s.p0 = s.p1 = c;
    s.radius = r;
    // Bounds are derived from the fields above, so this has to come after they are set.
    s.ComputeBounds();
    return s;
}
// Starts as a sphere at one end and then moves p1 away, which makes the bounds computed by Sphere
// too small. Hence the second ComputeBounds.
WorldShape Capsule(glm::vec3 a, glm::vec3 b, float r) {
    WorldShape s = Sphere(a, r);
    s.p1 = b;
    s.ComputeBounds();
    return s;
}
// half holds half the edge lengths: glm::vec3(1) makes a box 2 wide.
WorldShape Box(glm::vec3 c, glm::vec3 half, float yawDegrees = 0) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = c;
    s.half = half;
    // The columns of the rotation matrix are the box's own axes in world space.
    s.axes = glm::mat3_cast(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    s.ComputeBounds();
    return s;
}
// The built-in 10 x 10 plane, tilted about x and lifted.
WorldShape Ground(float tiltDegrees = 0, float y = 0) {
    WorldShape s;
    s.kind = ShapeKind::Mesh;
    s.mesh = MeshShape::Build(*MakePrimitive("plane"));
    // Read from right to left: the plane is tilted about its own centre first and lifted
    // afterwards, so y is the height of the centre whatever the tilt.
    s.toWorld = glm::translate(glm::mat4(1), glm::vec3(0, y, 0)) *
                glm::mat4_cast(glm::angleAxis(glm::radians(tiltDegrees), glm::vec3(1, 0, 0)));
    // Must match toWorld, so it is derived from the finished matrix instead of being built
    // separately.
    s.toLocal = glm::inverse(s.toWorld);
    s.ComputeBounds();
    return s;
}

// A separation below zero is the depth of overlap. A small positive one is a gap that still counts
// as touching, up to the 0.01 the test passes in.
struct PairCase {
    const char* name;
    WorldShape a, b;
    bool touch;
    float separation;  // checked when touching (NaN: not checked)
    glm::vec3 normal;  // from b toward a (x NaN: not checked)
};
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class CollideTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(CollideTest, SeparationAndNormalBothWays) {
    const PairCase& pc = GetParam();
    ShapeContact c;
    // 0.01 is the gap within which shapes already touch. SpheresWithinOffset is 0.005 apart and
    // must be reported, while BoxesApart has a gap of 0.1 and must not.
    ASSERT_EQ(CollideShapes(pc.a, pc.b, 0.01f, c), pc.touch);
    ShapeContact r;
    ASSERT_EQ(CollideShapes(pc.b, pc.a, 0.01f, r), pc.touch) << "the test is symmetric";
    // For a miss neither contact is read, so the zeros and empty normals in those rows mean
    // nothing.
    if (!pc.touch) return;
    if (!std::isnan(pc.separation)) {
        EXPECT_NEAR(c.separation, pc.separation, 2e-3f);
        EXPECT_NEAR(r.separation, pc.separation, 2e-3f);
    }
    // Checked before the return below, so concentric spheres must also give a unit vector and not
    // the NaN that normalising a zero offset would produce.
    EXPECT_NEAR(glm::length(c.normal), 1.0f, 1e-4f);
    // Shapes whose cores coincide have no preferred direction: any unit normal will do.
    if (std::isnan(pc.normal.x)) return;
    // Two opposite unit vectors have a dot product of -1. Comparing this way bounds the angle
    // between them instead of the single components.
    EXPECT_NEAR(glm::dot(c.normal, r.normal), -1.0f, 1e-3f) << "swapping sides flips the normal";
    EXPECT_NEAR(glm::dot(c.normal, pc.normal), 1.0f, 1e-3f);
}

const glm::vec3 kAnyNormal{NAN, NAN, NAN};

INSTANTIATE_TEST_SUITE_P(
    Pairs, CollideTest,
    ::testing::Values(
        PairCase{"SpheresApart", Sphere({0, 0, 0}, 1), Sphere({2.5f, 0, 0}, 1), false, 0, {}},
        PairCase{"SpheresWithinOffset",
                 Sphere({0, 0, 0}, 1),
                 Sphere({2.005f, 0, 0}, 1),
                 true,
                 0.005f,
                 {-1, 0, 0}},
        PairCase{"SpheresOverlap",
                 Sphere({0, 0, 0}, 1),
                 Sphere({1.5f, 0, 0}, 1),
                 true,
                 -0.5f,
                 {-1, 0, 0}},
        PairCase{"ConcentricSpheres", Sphere({0, 0, 0}, 1), Sphere({0, 0, 0}, 0.5f), true, -1.5f,
                 kAnyNormal},
        PairCase{"CapsuleSphereSide",
                 Capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
                 Sphere({0.8f, 0.3f, 0}, 0.5f),
                 true,
                 -0.2f,
                 {-1, 0, 0}},
        PairCase{"CrossedCapsules",
                 Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
                 Capsule({0, 0.8f, -1}, {0, 0.8f, 1}, 0.5f),
                 true,
                 -0.2f,
                 {0, -1, 0}},
        PairCase{"SphereOnBoxFace",
                 Sphere({0, 1.4f, 0}, 0.5f),
                 Box({0, 0, 0}, glm::vec3(1)),
                 true,
                 -0.1f,
                 {0, 1, 0}},
        PairCase{"SphereNearBoxCorner",
                 Sphere({1.5f, 1.5f, 1.5f}, 0.5f),
                 Box({0, 0, 0}, glm::vec3(1)),
                 false,
                 0,
                 {}},
        PairCase{"SphereCentreInBox",
                 Sphere({0, 0.8f, 0}, 0.5f),
                 Box({0, 0, 0}, glm::vec3(1)),
                 true,
                 -0.7f,
                 {0, 1, 0}},
        PairCase{"CapsuleLyingOnBox",
                 Capsule({-2, 1.45f, 0}, {2, 1.45f, 0}, 0.5f),
                 Box({0, 0, 0}, glm::vec3(1)),
                 true,
                 -0.05f,
                 {0, 1, 0}},
        PairCase{"CapsuleThroughBox",
                 Capsule({0, -3, 0.9f}, {0, 3, 0.9f}, 0.5f),
                 Box({0, 0, 0}, glm::vec3(1)),
                 true,
                 -0.6f,
                 {0, 0, 1}},
        PairCase{"BoxesStacked",
                 Box({0, 1.9f, 0}, glm::vec3(1)),
                 Box({0, 0, 0}, glm::vec3(1)),
                 true,
                 -0.1f,
                 {0, 1, 0}},
        PairCase{"BoxesApart",
                 Box({0, 2.1f, 0}, glm::vec3(1)),
                 Box({0, 0, 0}, glm::vec3(1)),
                 false,
                 0,
                 {}},
        PairCase{"TurnedBoxReachesWithItsCorner",
                 Box({2.3f, 0, 0}, glm::vec3(1), 45),
                 Box({0, 0, 0}, glm::vec3(1)),
                 true,
                 1.3f - std::sqrt(2.0f),
                 {1, 0, 0}},
        PairCase{"TurnedBoxCornerShort",
                 Box({2.5f, 0, 0}, glm::vec3(1), 45),
                 Box({0, 0, 0}, glm::vec3(1)),
                 false,
                 0,
                 {}},
        PairCase{
            "SphereOnGround", Sphere({0.3f, 0.45f, 0.2f}, 0.5f), Ground(), true, -0.05f, {0, 1, 0}},
        PairCase{"SphereUnderGround",
                 Sphere({0.3f, -0.45f, 0.2f}, 0.5f),
                 Ground(),
                 true,
                 -0.05f,
                 {0, -1, 0}},
        PairCase{"SphereAboveGround", Sphere({0.3f, 0.6f, 0.2f}, 0.5f), Ground(), false, 0, {}},
        PairCase{"SphereBesideGround", Sphere({5.6f, 0, 0}, 0.5f), Ground(), false, 0, {}},
        PairCase{"BoxOnGroundSeam",
                 Box({0, 0.45f, 0}, glm::vec3(0.5f), 30),
                 Ground(),
                 true,
                 -0.05f,
                 {0, 1, 0}},
        PairCase{"BoxOnSlope", Box({0, 0.3f, 0}, glm::vec3(0.5f)), Ground(20), true, NAN,
                 glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)) * glm::vec3(0, 1, 0)},
        PairCase{"CapsuleStandingOnGround",
                 Capsule({1, 0.4f, 1}, {1, 2, 1}, 0.5f),
                 Ground(0, 0),
                 true,
                 -0.1f,
                 {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two planes cross along the x axis, so a geometric test would find contact. The answer must
// be false all the same, because mesh against mesh is not collided.
TEST(CollideMeshes, TwoMeshesNeverTouch) {
    ShapeContact c;
    EXPECT_FALSE(CollideShapes(Ground(), Ground(10), 0.01f, c));
}

// The broadphase must agree with a brute-force scan through any mix of
// inserts, moves and removals.
TEST(AabbTreeTest, QueriesMatchBruteForce) {
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-50, 50), size(0.1f, 6);
    AabbTree tree;
    // box is the exact box last given to the tree, the truth for the plain scan. Destroyed items
    // stay in the list with live cleared, because an item's index is also the user value stored in
    // the tree and must not shift.
    struct Item {
        int proxy;
        Aabb box;
        bool live;
    };
    std::vector<Item> items;
    auto randomBox = [&] {
        // Heights are squeezed to a tenth, from -5 to 5, so that the boxes lie in a flat layer and
        // overlap often enough to matter.
        glm::vec3 c(pos(rng), pos(rng) * 0.1f, pos(rng));
        return Aabb::FromCenterExtents(c, glm::vec3(size(rng), size(rng), size(rng)));
    };
    for (int round = 0; round < 2000; ++round) {
        // Out of ten, five create, three move and two destroy, so the tree tends to grow while it
        // is being churned.
        const int op = int(rng() % 10);
        if (op < 5 || items.empty()) {
            Aabb b = randomBox();
            // The size is read before push_back runs, so the user value equals the index the new
            // item is about to get.
            items.push_back({tree.Create(b, int(items.size())), b, true});
        } else if (op < 8) {
            Item& it = items[rng() % items.size()];
            // Picking a dead item skips the rest of the round, including the query when one was
            // due.
            if (!it.live) continue;
            // Shifts by at most 50 * 0.02 = 1 unit on x and z, so some moves may stay within the
            // tree's enlarged box and others leave it.
            it.box = Aabb::FromCenterExtents(
                it.box.Center() + glm::vec3(pos(rng), 0, pos(rng)) * 0.02f, it.box.Extents());
            tree.Update(it.proxy, it.box);
        } else {
            Item& it = items[rng() % items.size()];
            if (!it.live) continue;
            tree.Destroy(it.proxy);
            it.live = false;
        }
        if (round % 50 != 0) continue;
        const Aabb q = randomBox();
        std::vector<int> got, want;
        tree.Query(q, [&](int user) { got.push_back(user); });
        for (int i = 0; i < int(items.size()); ++i)
            if (items[i].live && items[i].box.Overlaps(q)) want.push_back(i);
        // std::includes needs both ranges sorted. want already is, as its indices are added in
        // rising order.
        std::sort(got.begin(), got.end());
        // Fat boxes may add near misses, never lose a real overlap.
        EXPECT_TRUE(std::includes(got.begin(), got.end(), want.begin(), want.end())) << round;
        // Near misses are allowed, but a destroyed proxy must not come back from a query.
        for (int u : got) EXPECT_TRUE(items[u].live);
    }
    int live = 0;
    for (auto& it : items) live += it.live;
    EXPECT_EQ(tree.LeafCount(), live);
    // The bound grows with the logarithm of the leaf count: 500 leaves allow 3 * 8 + 2 = 26
    // levels, where a degenerate chain would need hundreds. The max keeps log2 away from zero.
    EXPECT_LE(tree.Height(), 3 * int(std::log2(std::max(live, 2))) + 2) << "stays balanced";
}

// The boxes stand in a row along the ray with front faces at distances 9, 12, 15 and so on up to
// 606, all within the limit of 1000, so without pruning all 200 would be visited.
TEST(AabbTreeTest, RayVisitsNearestFirstAndPrunes) {
    AabbTree tree;
    for (int i = 0; i < 200; ++i)
        tree.Create(Aabb::FromCenterExtents(glm::vec3(0, 0, float(i) * 3), glm::vec3(1)), i);
    const RayQuery ray({0, 0, -10}, {0, 0, 1}, 1000);
    float maxT = 1000;
    std::vector<int> visited;
    tree.Raycast(ray, maxT, [&](int user, float& t) {
        visited.push_back(user);
        // Lowers the limit to the front face of the visited box, 10 + 3 * user - 1. After box 0 it
        // is 9, which rules out the true box of each later one.
        t = std::min(t, 10.0f + user * 3 - 1);
    });
    ASSERT_FALSE(visited.empty());
    EXPECT_EQ(visited.front(), 0);
    // Allows a few extra visits instead of exactly one, because the tree tests enlarged boxes.
    EXPECT_LE(visited.size(), 3u);
}

}  // namespace
