#pragma once
// What the autoplay bot sees of the running level: the track objects it steers
// onto or around (soap grounds, dirt, gates, obstacles, buckets, money, the
// soap debris, walls), each with its world footprint, read from the level's own
// components and colliders. Found once per scene load; footprints are read fresh
// every frame, and moving obstacles keep the envelope of where they have been.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "track/GateSkills.h"
#include "track/SoapGroundType.h"

class ObstacleMovement;

namespace sudsrun {

enum class BotThingKind { Soap, Dirt, Gate, Obstacle, Bucket, Money, Debris, Wall };

struct BotThing {
    BotThingKind kind = BotThingKind::Obstacle;
    eng::Ref<eng::Collider> collider;
    SoapGroundType soapType = SoapGroundType::Null;  // Soap
    GateSkills skill = GateSkills::Strength;         // Gate
    int gateValue = 0;                               // Gate
    float moneyValue = 0.0f;                         // Money
    // Moving obstacles: the idle swing the bot can foresee, or (traps) only the
    // envelope of the footprints seen so far.
    eng::Ref<ObstacleMovement> movement;
    bool moves = false;
    glm::vec2 envelopeX{0.0f};  // min, max world x seen
    // This frame's footprint (world bounds) and whether it can still act.
    glm::vec3 min{0.0f}, max{0.0f};
    bool live = false;
};

class BotTrackView {
  public:
    // Finds the level's objects again (a new scene, or the run has begun).
    void Scan();
    // Reads this frame's footprints; drops what is gone or spent.
    void Update();
    const std::vector<BotThing>& Things() const { return things_; }
    // The x the swing of a foreseeable moving obstacle will put its footprint's
    // centre at, `ahead` game seconds from now; the current centre otherwise.
    static float PredictCentreX(const BotThing& thing, double gameTime, float ahead);

  private:
    std::vector<BotThing> things_;
};

}  // namespace sudsrun
