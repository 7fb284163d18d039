/*
 * Checks that a trigger relay passes an enter event on to another component's method. Build puts
 * the relay and an ObstacleMovement on one trigger object, then moves a tagged body into it; the
 * relay's call to Hit shows up as isHit on the mover. The parameter table varies the tag and
 * whether the relay is enabled.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "platform/physics/BoxCollider.h"
#include "track/ObstacleMovement.h"
#include "track/TriggerEvents.h"

namespace {

class TriggerEventsTest : public TrackFixture {
  protected:
    // A trigger whose relay marks a mover hit, and a kinematic body tagged `tag` beside it.
    void Build(const std::string& tag, bool relayOn) {
        eng::GameObject* gate = eng::Engine::Get().CreateObject("Gate");
        gate->AddComponent<eng::BoxCollider>()->isTrigger = true;
        mover = gate->AddComponent<ObstacleMovement>();
        auto* relay = gate->AddComponent<TriggerEvents>();
        relay->SetEnabled(relayOn);
        relay->onTriggerEnter.calls.push_back({gate, "Gate", "ObstacleMovement", "Hit", ""});
        visitor = eng::Engine::Get().CreateObject("Visitor");
        visitor->tag = tag;
        visitor->transform().SetPosition({0, 0, 5});
        visitor->AddComponent<eng::BoxCollider>();
        visitor->AddComponent<eng::Rigidbody>()->isKinematic = true;
        // The visitor first spends two frames 5 units away, so that the later move to the origin
        // counts as entering the trigger rather than starting inside it.
        Frame(2);
        visitor->transform().SetPosition({0, 0, 0});
        Frame(2);
    }
    ObstacleMovement* mover = nullptr;
    eng::GameObject* visitor = nullptr;
};

struct RelayCase {
    const char* tag;
    bool relayOn;
    bool fired;
};
class Relay : public TriggerEventsTest, public ::testing::WithParamInterface<RelayCase> {};

TEST_P(Relay, FiresOnlyForItsTagWhileEnabled) {
    Build(GetParam().tag, GetParam().relayOn);
    EXPECT_EQ(mover->isHit, GetParam().fired);
}

// The second row differs from the first in its tag alone and the third in the enabled flag alone,
// so a failing row points to one condition.
INSTANTIATE_TEST_SUITE_P(Table, Relay,
                         ::testing::Values(RelayCase{"Player", true, true},
                                           RelayCase{"SoapPiece", true, false},
                                           RelayCase{"Player", false, false}));

}  // namespace
