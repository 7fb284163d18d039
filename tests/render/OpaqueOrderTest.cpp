#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/render/OpaqueOrder.h"

using namespace eng;

namespace {

// The unit box the primitives share (a plane's is flat: no height).
const Bounds kUnitBox{glm::vec3(0.0f), glm::vec3(0.5f)};
const Bounds kPlane{glm::vec3(0.0f), glm::vec3(5.0f, 0.0f, 5.0f)};

glm::mat4 At(glm::vec3 position, glm::vec3 scale, float pitchDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
    return glm::scale(m, scale);
}

TEST(OpaqueOrderTest, GroundPiecesAreLevelThinAndWideAndKnowTheirTop) {
    struct Case {
        std::string what;
        Bounds bounds;
        glm::mat4 model;
        bool ground;
        float top;
    };
    const Case cases[] = {
        {"a road strip", kUnitBox, At({0, -0.1f, 100}, {10, 0.2f, 220}), true, 0.0f},
        {"the land", kPlane, At({0, -1.5f, 150}, {60, 1, 60}), true, -1.5f},
        {"a patch on the road", kPlane, At({2.5f, 0.01f, 22}, {0.45f, 1, 2.2f}), true, 0.01f},
        {"a crate", kUnitBox, At({0, 0.5f, 30}, {1, 1, 1}), false, 0.0f},
        {"a hoop, too small to hide much", kUnitBox, At({0, 1.4f, 29}, {0.9f, 0.03f, 0.9f}), false,
         0.0f},
        {"a sign stood upright", kPlane, At({6, 2, 20}, {0.5f, 1, 0.5f}, 90.0f), false, 0.0f},
    };
    for (const Case& c : cases) {
        const GroundLevel g = GroundLevelOf(c.bounds, c.model);
        EXPECT_EQ(g.ground, c.ground) << c.what;
        if (c.ground) {
            EXPECT_NEAR(g.top, c.top, 1e-4f) << c.what;
        }
    }
    // The road and a patch a centimetre over it share a layer; the land does not.
    const GroundLevel road = GroundLevelOf(kUnitBox, At({0, -0.1f, 100}, {10, 0.2f, 220}));
    const GroundLevel patch = GroundLevelOf(kPlane, At({2.5f, 0.01f, 22}, {0.45f, 1, 2.2f}));
    const GroundLevel land = GroundLevelOf(kPlane, At({0, -1.5f, 150}, {60, 1, 60}));
    EXPECT_EQ(road.layer, patch.layer);
    EXPECT_NE(road.layer, land.layer);
}

TEST(OpaqueOrderTest, WhatStandsOnTheGroundGoesFirstThenTheGroundFromTheTopDown) {
    // begin names each run; nearest is a squared distance.
    std::vector<OpaqueRun> runs = {
        {0, 1, 4000.0f, false, false, 0.0f},  // a far tree
        {1, 2, 100.0f, false, true, -1.5f},   // the land, its nearest part close
        {2, 3, 9000.0f, false, true, 0.0f},   // the road, its origin far ahead
        {3, 4, 50.0f, true, false, 0.0f},     // the ground to the horizon
        {4, 5, 25.0f, false, false, 0.0f},    // the player
        {5, 6, 60.0f, false, true, 0.01f},    // a patch on the road
    };
    OrderOpaqueRuns(runs);
    std::vector<size_t> order;
    for (const OpaqueRun& r : runs) order.push_back(r.begin);
    EXPECT_EQ(order, (std::vector<size_t>{4, 0, 5, 2, 1, 3}));
}

}  // namespace
