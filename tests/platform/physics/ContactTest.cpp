/*
 * Checks which contacts are reported, to whom and in what order. A test builds a scene with the
 * fixture's helpers, runs fixed steps and compares the log that the Recorder components wrote.
 * TakeLog also empties the log, so an expectation covers only the steps since the previous call.
 * The order of lines matters, because ElementsAre and the vector comparison both check it. Two
 * parameterized suites run the same scene over tables, one for the pairing rules and one for the
 * ways to switch a collider off.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"

using namespace eng;
using physics_test::PhysicsTest;
using physics_test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ContactTest : public PhysicsTest {};

// Both boxes have side 1, so they touch when their centers are exactly 1 apart. Touching counts as
// contact at both ends, which gives one enter at z = -1 and stays at 0 and 1. Separation brings no
// report of its own.
TEST_F(ContactTest, TriggerEnterOnceThenStayEveryStepFromTheNext) {
    GameObject* player = Make("player", {0, 0, -3});
    Box(player, glm::vec3(1), true);
    Body(player)->velocity = {0, 0, 50};  // 1 unit per step
    GameObject* gate = Make("gate", {0, 0, 0});
    Box(gate, glm::vec3(1), true);
    Listen(player);
    Listen(gate);

    Step();  // z = -2: apart
    EXPECT_THAT(TakeLog(), IsEmpty());
    Step();  // z = -1: faces touch
    EXPECT_THAT(TakeLog(), ElementsAre("player enter gate", "gate enter player"));
    Step();  // z = 0: inside
    EXPECT_THAT(TakeLog(), ElementsAre("player stay gate", "gate stay player"));
    Step();  // z = 1: touching on the far side
    EXPECT_THAT(TakeLog(), ElementsAre("player stay gate", "gate stay player"));
    Step();  // z = 2: apart again
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(ContactTest, FramesWithoutAFixedStepReportNothing) {
    GameObject* player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1), true);
    Body(player);
    Box(Make("gate", {0, 0, 0}), glm::vec3(1), true);
    Listen(player);
    // Frame time adds up until it fills a fixed step of 0.02 s. The first 0.01 s runs no step and
    // reports nothing, even though the boxes overlap from the start. The second completes one
    // step.
    Engine::Get().Tick(0.01f);
    EXPECT_THAT(TakeLog(), IsEmpty());
    Engine::Get().Tick(0.01f);
    EXPECT_THAT(TakeLog(), ElementsAre("player enter gate"));
    Engine::Get().Tick(0.04f);  // two steps
    EXPECT_THAT(TakeLog(), ElementsAre("player stay gate", "player stay gate"));
}

struct PairCase {
    const char* name;
    bool aTrigger;
    int aBody;  // 0 none, 1 dynamic, 2 kinematic
    bool bTrigger;
    int bBody;
    // The log of the first step. The lines for the second step are derived from it.
    std::vector<std::string> expected;
};
// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class PairRuleTest : public ContactTest, public ::testing::WithParamInterface<PairCase> {};

// The boxes have side 1 and centers 0.5 apart, so they overlap in every case, and only the trigger
// flags and bodies decide what is reported.
TEST_P(PairRuleTest, ReportedOnlyWithABodyOnOneSide) {
    const PairCase& pc = GetParam();
    GameObject* a = Make("a", {0, 0, 0});
    Box(a, glm::vec3(1), pc.aTrigger);
    if (pc.aBody) Body(a, pc.aBody == 2);
    GameObject* b = Make("b", {0.5f, 0, 0});
    Box(b, glm::vec3(1), pc.bTrigger);
    if (pc.bBody) Body(b, pc.bBody == 2);
    Listen(a);
    Listen(b);
    // Keep the bodies in place so the push-out of solid pairs does not matter here.
    for (auto* body : Engine::Get().FindAllActive<Rigidbody>())
        body->constraints = RigidbodyConstraints::FreezePosition;
    Step();
    EXPECT_EQ(TakeLog(), pc.expected);
    Step();
    std::vector<std::string> second;
    // Turns "a enter b" into "a stay b": the first 2 characters are "a ", and from index 7 on
    // comes " b". This works only while both names are one letter long. Lines with "hit" are
    // dropped, since a lasting collision is not reported again.
    for (auto& e : pc.expected)
        if (e.find(" enter ") != std::string::npos)
            second.push_back(e.substr(0, 2) + "stay" + e.substr(7));
    EXPECT_EQ(TakeLog(), second) << "trigger pairs stay, collisions enter once";
}

// A pair needs a body on at least one side, and a kinematic body is enough. One trigger in the
// pair makes it an enter, two solids make it a hit, even when both are kinematic. The case name
// becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairRuleTest,
    ::testing::Values(
        PairCase{"StaticTriggerStaticSolid", true, 0, false, 0, {}},
        PairCase{"StaticTriggers", true, 0, true, 0, {}},
        PairCase{"BodyTriggerStaticSolid", true, 1, false, 0, {"a enter b", "b enter a"}},
        PairCase{"KinematicSolidStaticTrigger", false, 2, true, 0, {"a enter b", "b enter a"}},
        PairCase{"BodyTriggers", true, 1, true, 2, {"a enter b", "b enter a"}},
        PairCase{"BodySolidStaticSolid", false, 1, false, 0, {"a hit b", "b hit a"}},
        PairCase{"KinematicSolids", false, 2, false, 2, {"a hit b", "b hit a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hand spans z 0.75 to 1.25 and the coin 0.95 to 1.45, so only these two meet. The hand has no
// body of its own, so the report goes to the hand and then to the player that holds the body. The
// coin hears of it once, with the hand as the other side, not the player.
TEST_F(ContactTest, ChildCollidersBelongToTheParentsBodyAndTellIt) {
    GameObject* player = Make("player", {0, 0, 0});
    Body(player);
    GameObject* hand = Make("hand", {0, 0, 1}, &player->transform());
    Box(hand, glm::vec3(0.5f), true);
    GameObject* sibling = Make("feet", {0, 0, -1}, &player->transform());
    Box(sibling, glm::vec3(0.5f), false);
    GameObject* coin = Make("coin", {0, 0, 1.2f});
    Box(coin, glm::vec3(0.5f), true);
    Listen(player);
    Listen(hand);
    Listen(coin);
    Step();
    // The two children of one body never pair with each other.
    EXPECT_THAT(TakeLog(), ElementsAre("hand enter coin", "player enter coin", "coin enter hand"));
}

// Both functions get all three objects, so that one signature serves every case. A case uses the
// one it switches and ignores the rest.
struct OffCase {
    const char* name;
    std::function<void(GameObject* gate, Collider* gateCollider, GameObject* holder)> turnOff;
    std::function<void(GameObject* gate, Collider* gateCollider, GameObject* holder)> turnOn;
};
void PrintTo(const OffCase& c, std::ostream* os) {
    *os << c.name;
}

class OffTest : public ContactTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(OffTest, TakesPartInNothingUntilBackOn) {
    GameObject* player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1), true);
    Body(player);
    GameObject* holder = Make("holder", {0, 0, 0});
    GameObject* gate = Make("gate", {0, 0, 0}, &holder->transform());
    Collider* gc = Box(gate, glm::vec3(1), true);
    Listen(player);
    GetParam().turnOff(gate, gc, holder);
    Step();
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
    RaycastHit hit;
    // The player's box is in the same place and may be hit instead, so a hit is allowed as long as
    // it is not the gate. The collider is compared only after Raycast returned true.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::AllLayers, hit) &&
                 hit.collider == gc);
    // The overlap never ended in space, yet the next report must be an enter, not a stay: being
    // off ends the contact.
    GetParam().turnOn(gate, gc, holder);
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("player enter gate"))
        << "a collider coming back enters anew";
}

INSTANTIATE_TEST_SUITE_P(
    Off, OffTest,
    ::testing::Values(OffCase{"DisabledCollider",
                              [](GameObject*, Collider* c, GameObject*) { c->SetEnabled(false); },
                              [](GameObject*, Collider* c, GameObject*) { c->SetEnabled(true); }},
                      OffCase{"InactiveObject",
                              [](GameObject* g, Collider*, GameObject*) { g->SetActive(false); },
                              [](GameObject* g, Collider*, GameObject*) { g->SetActive(true); }},
                      OffCase{"InactiveParent",
                              [](GameObject*, Collider*, GameObject* h) { h->SetActive(false); },
                              [](GameObject*, Collider*, GameObject* h) { h->SetActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ObjectCreatedInactiveJoinsWhenActivated) {
    GameObject* player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1), true);
    Body(player);
    Listen(player);
    GameObject* gate = Make("gate", {0, 0, 0});
    gate->SetActive(false);
    // The collider is added while its object is already inactive, so it has to join the simulation
    // at activation and not when it is added.
    Box(gate, glm::vec3(1), true);
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
    gate->SetActive(true);
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("player enter gate"));
}

// The bumper spans y 1.75 to 2.25 and the wall 2.0 to 3.0, so they collide, and the hit is told to
// the player because the bumper belongs to its body. Freezing the position keeps the push-out from
// moving the player off the triggers.
TEST_F(ContactTest, StepOrderIsEntersThenStaysThenCollisions) {
    GameObject* player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1), true);
    Body(player)->constraints = RigidbodyConstraints::FreezePosition;
    Box(Make("bumper", {0, 2, 0}, &player->transform()), glm::vec3(0.5f), false);
    Listen(player);
    Box(Make("old", {0, 0, 0}), glm::vec3(1), true);
    Step();
    // Throws away the enter of "old", so that only the second step is compared.
    TakeLog();
    // Created after "old", so later in id order: their reports still come before old's stay.
    Box(Make("wall", {0, 2.5f, 0}), glm::vec3(1), false);
    Box(Make("new", {0, 0, 0.5f}), glm::vec3(1), true);
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("player enter new", "player stay old", "player hit wall"));
}

// All three triggers overlap the player but have no bodies, so they never pair with each other.
// With two listeners on the player, a contact normally gives two player lines and one from the
// other side.
TEST_F(ContactTest, CallbacksThatDestroyOrDeactivateDoNotBreakTheDispatch) {
    GameObject* player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1), true);
    Body(player);
    Recorder* rec = Listen(player);
    Listen(player);  // a second listener on the same object
    GameObject* bomb = Make("bomb", {0, 0, 0});
    Box(bomb, glm::vec3(1), true);
    Listen(bomb);
    GameObject* fading = Make("fading", {0, 0, 0.2f});
    Box(fading, glm::vec3(1), true);
    Listen(fading);
    GameObject* coin = Make("coin", {0, 0, 0.4f});
    Box(coin, glm::vec3(1), true);
    Listen(coin);
    rec->onEnter = [&](Collider& other) {
        // The name is copied first, because destroying the object makes other unusable before the
        // second comparison.
        const std::string name = other.gameObject().name;
        if (name == "bomb") Engine::Get().DestroyImmediate(&other.gameObject());
        if (name == "fading") other.gameObject().SetActive(false);
    };
    Ref<GameObject> bombRef(bomb);
    Step();
    EXPECT_FALSE(bombRef);
    // The first listener removed the bomb: nobody hears of it again. It hid
    // "fading": the player's listeners still hear that contact, the hidden side
    // does not. The coin is reported in full.
    EXPECT_THAT(TakeLog(),
                ElementsAre("player enter bomb", "player enter fading", "player enter fading",
                            "player enter coin", "player enter coin", "coin enter player"));
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("player stay coin", "player stay coin", "coin stay player"));
}

TEST_F(ContactTest, DestroyingTheListenerItselfMidCallbackIsSafe) {
    GameObject* player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1), true);
    Body(player);
    Recorder* rec = Listen(player);
    Listen(player);
    Box(Make("a", {0, 0, 0}), glm::vec3(1), true);
    Box(Make("b", {0, 0, 0.1f}), glm::vec3(1), true);
    Ref<GameObject> ref(player);
    // The callback destroys the component that is running it. The recorder has already written its
    // line by then, so "a" is logged once. The second listener and the contact with "b" must then
    // be dropped.
    rec->onEnter = [&](Collider&) { Engine::Get().DestroyImmediate(&rec->gameObject()); };
    Step();
    EXPECT_FALSE(ref);
    EXPECT_THAT(TakeLog(), ElementsAre("player enter a"));
}

TEST_F(ContactTest, DisablingTheOtherColliderInACallbackStopsItsLaterPairs) {
    // Two colliders of one player meet one pickup in the same step: the first
    // contact turns the pickup off, so it acts once.
    GameObject* player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1), true);
    Box(player, glm::vec3(0.8f), true);
    Body(player);
    Recorder* rec = Listen(player);
    GameObject* debris = Make("debris", {0, 0, 0});
    Collider* dc = Box(debris, glm::vec3(1), true);
    rec->onEnter = [&](Collider& other) { other.SetEnabled(false); };
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("player enter debris"));
    EXPECT_FALSE(dc->enabled());
}

// The coin still exists during the second step, because the destroy waits for the end of the
// frame. Its own enter is still delivered, but no stay may follow for either side.
TEST_F(ContactTest, DeferredDestroyEndsTheContactWithoutAnotherReport) {
    GameObject* player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1), true);
    Body(player);
    Recorder* rec = Listen(player);
    GameObject* coin = Make("coin", {0, 0, 0});
    Box(coin, glm::vec3(1), true);
    Listen(coin);
    rec->onEnter = [&](Collider& other) { Destroy(&other.gameObject()); };
    Engine::Get().Tick(0.04f);  // two steps in one frame; the destroy lands at its end
    EXPECT_THAT(TakeLog(), ElementsAre("player enter coin", "coin enter player"));
}

// At speed 10 the player moves 0.2 in one step, which puts its front face at 0.7 and 0.1 inside
// the wall that starts at 0.6. The push-out brings it back to z = 0.1. Each side gets its own
// normal, so the two have opposite signs.
TEST_F(ContactTest, CollisionCarriesTheOtherSideAndANormalTowardThisOne) {
    GameObject* player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1));
    Rigidbody* body = Body(player);
    body->velocity = {0, 0, 10};
    Recorder* rec = Listen(player);
    GameObject* wall = Make("wall", {0, 0, 1.1f});
    wall->tag = "Wall";
    Box(wall, glm::vec3(1));
    Recorder* wrec = Listen(wall);
    Step();
    ASSERT_THAT(TakeLog(), ElementsAre("player hit wall", "wall hit player"));
    const Collision& c = rec->lastCollision;
    EXPECT_EQ(c.gameObject, wall);
    EXPECT_TRUE(c.gameObject->CompareTag("Wall"));
    EXPECT_EQ(c.transform, &wall->transform());
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_EQ(c.contactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).normal.z, -1.0f, 1e-5f);
    EXPECT_NEAR(wrec->lastCollision.GetContact(0).normal.z, 1.0f, 1e-5f);
    EXPECT_EQ(wrec->lastCollision.rigidbody, body);
    // Pushed back out to the wall's face, and no longer moving into it.
    EXPECT_NEAR(player->transform().position().z, 0.1f, 1e-4f);
    EXPECT_NEAR(body->velocity.z, 0.0f, 1e-6f);
    // The relative velocity is the one after the response: the approach speed of 10 is already
    // gone.
    EXPECT_NEAR(c.relativeVelocity.z, 0.0f, 1e-6f);
}

TEST_F(ContactTest, PressingAgainstAWallEntersOnce) {
    GameObject* player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1));
    Rigidbody* body = Body(player);
    Listen(player);
    Box(Make("wall", {0, 0, 1.5f}), glm::vec3(1));
    for (int i = 0; i < 10; ++i) {
        // The wall takes away the velocity, so it is set again before each step to keep pressing.
        // At 0.1 per step the player reaches the wall's face after five steps, at z = 0.5, and the
        // remaining steps must add no second hit.
        body->velocity = {0, 0, 5};
        Step();
    }
    EXPECT_THAT(TakeLog(), ElementsAre("player hit wall"));
    EXPECT_NEAR(player->transform().position().z, 0.5f, 1e-3f);
}

TEST_F(ContactTest, ResetDropsContactState) {
    GameObject* player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1), true);
    Body(player);
    Listen(player);
    Box(Make("gate", {0, 0, 0}), glm::vec3(1), true);
    Step();
    EXPECT_EQ(TakeLog().size(), 1u);
    Engine::Get().Clear();
    // Clear removed the old objects, so the pointer has to be replaced. The rebuilt scene has the
    // same names and places, and a stay here would mean that the old pair was remembered.
    player = Make("player", {0, 0, 0});
    Box(player, glm::vec3(1), true);
    Body(player);
    Listen(player);
    Box(Make("gate", {0, 0, 0}), glm::vec3(1), true);
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("player enter gate"));
}

}  // namespace
