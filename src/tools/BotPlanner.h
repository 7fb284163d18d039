#pragma once
// The bot's choice of line: the track ahead of the player cut into slices along
// z and lanes along x; every object scores the cells it would touch (soap and
// money, the better gate, a bucket while carrying soap are worth going for;
// obstacles and walls cost dearly), and a dynamic programme over the slices finds
// the best line the player can actually steer, given how fast it moves sideways.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "tools/BotTrackView.h"

namespace sudsrun {

// What the planner needs to know of the player this frame.
struct BotPlayerState {
    float x = 0.0f;             // root world x
    float z = 0.0f;             // root world z
    float groundRayDz = 0.0f;   // where the ground ray looks, ahead of the root
    float forwardSpeed = 0.0f;  // units per second along z
    float sideSpeed = 0.0f;     // fastest sideways speed the bot will steer at
    float xClamp = 4.0f;        // the root stays within +-xClamp
    glm::vec3 halfSize{0.5f};   // half extents of the player's trigger
    float triggerDz = 0.0f;     // how far ahead of the root the trigger's centre is
    float strength = 1.0f;      // carving strength (soap collection rate)
    float soapAmounts[2] = {0.0f, 0.0f};
    SoapGroundType soapTypes[2] = {SoapGroundType::Null, SoapGroundType::Null};
};

class BotPlanner {
  public:
    static constexpr int kLanes = 33;
    static constexpr int kSlices = 40;
    static_assert(kSlices <= 64, "a bit per slice in scored_");

    // Plans from the player's state; returns the world x to steer towards now.
    float Plan(const BotPlayerState& player, const std::vector<BotThing>& things, double gameTime);

    // The planned line (x per slice) and slice depth of the last Plan, for tests.
    std::vector<float> Line() const;
    float SliceDepth() const { return sliceDepth_; }

  private:
    float LaneX(int lane) const { return -xClamp_ + lane * laneWidth_; }
    // Adds `value` to every lane whose x lies in [x0, x1] on slice k.
    void Score(int k, float x0, float x1, float value);
    // Whether Score wrote to slice k (else every lane of it costs 0).
    bool Scored(int k) const { return (scored_ >> k & 1u) != 0; }
    // The lane the best line from `lane` on slice k goes on to, on slice k + 1.
    int NextLane(int k, int lane) const;

    float xClamp_ = 4.0f;
    float laneWidth_ = 0.25f;
    float sliceDepth_ = 0.5f;
    std::vector<float> cost_ = std::vector<float>(size_t(kLanes * kSlices));
    std::vector<float> best_ = std::vector<float>(size_t(kLanes * kSlices));
    uint64_t scored_ = 0;  // the slices Score wrote to, a bit each
    int start_ = 0;        // the player's lane
    int reach_ = 1;        // the most lanes the line moves between slices
};

}  // namespace sudsrun
