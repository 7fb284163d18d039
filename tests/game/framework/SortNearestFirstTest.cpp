/*
 * Checks that a list of component references is sorted by distance from a point, with references
 * to destroyed objects moved to the end. Markers are placed in a mixed order, one is destroyed,
 * and the sorted list is compared by object name.
 */
#include "SpineFixture.h"
#include "framework/SortNearestFirst.h"

using eng::Engine;

namespace {

class Marker : public eng::Component {};

class SortNearestFirstTest : public SpineTest {
  protected:
    eng::Ref<Marker> At(const std::string& name, glm::vec3 p) {
        eng::GameObject* go = Engine::Get().CreateObject(name);
        go->transform().SetPosition(p);
        return go->AddComponent<Marker>();
    }
    static std::vector<std::string> Names(const std::vector<eng::Ref<Marker>>& list) {
        std::vector<std::string> out;
        // A destroyed marker has no object to name, so it shows as a dash.
        for (auto& r : list) out.push_back(r ? r->gameObject().name : "-");
        return out;
    }
};

TEST_F(SortNearestFirstTest, OrdersByStraightLineDistanceWithTheDestroyedLast) {
    std::vector<eng::Ref<Marker>> walls = {At("far", {0, 0, 90}), At("gone", {0, 0, 1}),
                                           At("side", {30, 40, 10}), At("near", {0, 0, 20}),
                                           At("behind", {0, 0, -25})};
    // At z = 1 this marker would be 9 away and come first if it still counted, so its place at the
    // end is due to its destruction alone.
    Engine::Get().DestroyImmediate(&walls[1]->gameObject());
    // From z = 10: near 10, behind 35, side 50 (3-4-5 in x and y), far 80.
    SortNearestFirst(walls, {0, 0, 10});
    EXPECT_EQ(Names(walls), (std::vector<std::string>{"near", "behind", "side", "far", "-"}));
}

}  // namespace
