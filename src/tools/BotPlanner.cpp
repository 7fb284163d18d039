#include "tools/BotPlanner.h"

#include <algorithm>
#include <cmath>

#include "tools/BotNextLane.h"

namespace sudsrun {

static_assert(BotPlanner::kLanes <= kMostLanes);

namespace {

// The scores, in rough "points" where a full soap column is worth 100.
constexpr float kObstacle = 400.0f;       // per slice touching an obstacle or wall
constexpr float kSweptObstacle = 150.0f;  // per slice inside a trap's sweep
constexpr float kObstacleMargin = 0.35f;  // room kept to an obstacle's side
// Cleaning dirt pays money but drains the stack (a fifth of a column a second),
// and that soap is worth more poured into a bucket: with soap, dirt is mildly avoided.
constexpr float kDirtPerSecond = -5.0f;
constexpr float kGatePerPoint = 3.0f;     // per point of a gate's value
constexpr float kBadGate = 20.0f;         // a gate that lowers a quality
constexpr float kBucketPerSoap = 150.0f;  // pouring the stack, per unit of soap
constexpr float kMoney = 60.0f;
constexpr float kDebris = 500.0f;    // the run-out starts only here
constexpr float kAimSeconds = 0.2f;  // how far ahead the steering aims

// The player's soap amount for two column amounts (column 1 counts only with column 0).
float SoapValue(float a0, float a1) {
    if (!(a0 > 0.0f)) return 0.0f;
    if (!(a1 > 0.0f)) return a0;
    return 0.5f * (a0 + a1);
}

}  // namespace

void BotPlanner::Score(int k, float x0, float x1, float value) {
    if (k < 0 || k >= kSlices) return;
    const int j0 = std::max(0, int(std::ceil((x0 + xClamp_) / laneWidth_ - 1e-4f)));
    const int j1 = std::min(kLanes - 1, int(std::floor((x1 + xClamp_) / laneWidth_ + 1e-4f)));
    float* row = &cost_[size_t(k * kLanes)];
    for (int j = j0; j <= j1; ++j) row[j] += value;
    scored_ |= uint64_t(1) << k;
}

float BotPlanner::Plan(const BotPlayerState& p, const std::vector<BotThing>& things,
                       double gameTime) {
    xClamp_ = std::max(0.5f, p.xClamp);
    laneWidth_ = 2.0f * xClamp_ / float(kLanes - 1);
    const float v = std::max(1.0f, p.forwardSpeed);
    sliceDepth_ = std::clamp(v * 2.5f, 10.0f, 40.0f) / float(kSlices);
    const float dz = sliceDepth_;
    const float sliceSeconds = dz / v;
    // Only the slices scored last time hold anything to clear.
    for (int k = 0; k < kSlices; ++k)
        if (Scored(k)) std::fill_n(&cost_[size_t(k * kLanes)], kLanes, 0.0f);
    scored_ = 0;

    // Slices [k0, k1] in which the root's z lies in [zMin, zMax].
    auto sliceRange = [&](float zMin, float zMax, int& k0, int& k1) {
        k0 = std::max(0, int(std::floor((zMin - p.z) / dz)));
        k1 = std::min(kSlices - 1, int(std::floor((zMax - p.z) / dz)));
        return k0 <= k1;
    };
    // The slice where the root is when the trigger's centre reaches z.
    auto sliceAt = [&](float z) { return int(std::floor((z - p.triggerDz - p.z) / dz)); };

    const float have = SoapValue(p.soapAmounts[0], p.soapAmounts[1]);
    const float hx = p.halfSize.x, hz = p.halfSize.z;

    for (const BotThing& t : things) {
        if (!t.live) continue;
        if (t.max.z + hz < p.z - dz || t.min.z - hz > p.z + dz * kSlices) continue;
        int k0, k1;
        switch (t.kind) {
            case BotThingKind::Soap: {
                // What the rest of this ground adds to the soap the player carries.
                const float from = std::max(t.min.z, p.z + p.groundRayDz);
                const float length = t.max.z - from;
                if (length <= 0.0f) break;
                const float gain = length / v * p.strength / 10.0f;
                float a[2] = {p.soapAmounts[0], p.soapAmounts[1]};
                const int c =
                    (p.soapTypes[0] == SoapGroundType::Null || p.soapTypes[0] == t.soapType) ? 0
                                                                                             : 1;
                a[c] = std::min(1.0f, a[c] + gain);
                const float worth = 100.0f * (SoapValue(a[0], a[1]) - have);
                const float perSlice = worth / std::max(1.0f, length / dz);
                if (sliceRange(t.min.z - p.groundRayDz, t.max.z - p.groundRayDz, k0, k1))
                    for (int k = k0; k <= k1; ++k)
                        Score(k, t.min.x + 0.05f, t.max.x - 0.05f, -perSlice);
                break;
            }
            case BotThingKind::Dirt:
                // Without soap, dirt is just ground.
                if (have > 0.02f &&
                    sliceRange(t.min.z - p.groundRayDz, t.max.z - p.groundRayDz, k0, k1))
                    for (int k = k0; k <= k1; ++k)
                        Score(k, t.min.x + 0.05f, t.max.x - 0.05f, -kDirtPerSecond * sliceSeconds);
                break;
            case BotThingKind::Gate: {
                const float worth = t.gateValue > 0
                                        ? kGatePerPoint * float(t.gateValue)
                                        : -(kGatePerPoint * float(-t.gateValue) + kBadGate);
                Score(sliceAt(0.5f * (t.min.z + t.max.z)), t.min.x - hx, t.max.x + hx, -worth);
                break;
            }
            case BotThingKind::Bucket:
                if (have > 0.01f)
                    Score(sliceAt(0.5f * (t.min.z + t.max.z)), t.min.x - hx, t.max.x + hx,
                          -(kBucketPerSoap * have + 20.0f));
                break;
            case BotThingKind::Money:
                Score(sliceAt(0.5f * (t.min.z + t.max.z)), t.min.x - hx, t.max.x + hx,
                      -(kMoney + t.moneyValue));
                break;
            case BotThingKind::Debris:
                Score(sliceAt(0.5f * (t.min.z + t.max.z)), t.min.x - hx, t.max.x + hx, -kDebris);
                break;
            case BotThingKind::Wall:
                if (sliceRange(t.min.z - hz - p.triggerDz, t.max.z + hz - p.triggerDz, k0, k1))
                    for (int k = k0; k <= k1; ++k)
                        Score(k, t.min.x - hx - kObstacleMargin, t.max.x + hx + kObstacleMargin,
                              kObstacle);
                break;
            case BotThingKind::Obstacle: {
                if (!sliceRange(t.min.z - hz - p.triggerDz, t.max.z + hz - p.triggerDz, k0, k1))
                    break;
                const float half = 0.5f * (t.max.x - t.min.x) + hx + kObstacleMargin;
                for (int k = k0; k <= k1; ++k) {
                    const float ahead = float(k) * sliceSeconds;
                    if (t.movement) {
                        // The idle swing runs on the game clock: where will it be then?
                        const float cx = BotTrackView::PredictCentreX(t, gameTime, ahead);
                        const float slack = 0.3f * ahead;
                        Score(k, cx - half - slack, cx + half + slack, kObstacle);
                    } else if (t.moves) {
                        // A trap: only its sweep so far is known, and where it is now.
                        Score(k, t.envelopeX.x - hx, t.envelopeX.y + hx, kSweptObstacle);
                        if (ahead < 0.6f)
                            Score(k, t.min.x - hx - kObstacleMargin, t.max.x + hx + kObstacleMargin,
                                  kObstacle);
                    } else {
                        Score(k, t.min.x - hx - kObstacleMargin, t.max.x + hx + kObstacleMargin,
                              kObstacle);
                    }
                }
                break;
            }
        }
    }

    // Best line from the far end back to the player: each slice costs its own
    // plus the best move on to the next slice (tools/BotNextLane.h).
    const int reach = std::max(1, int(std::floor(p.sideSpeed * sliceSeconds / laneWidth_)));
    std::copy_n(&cost_[size_t((kSlices - 1) * kLanes)], kLanes,
                &best_[size_t((kSlices - 1) * kLanes)]);
    // Beyond the last scored slice every slice costs the same in every lane
    // (`level`), and the best move is to stay, the step says so without a search.
    bool even = !Scored(kSlices - 1);
    float level = 0.0f;
    for (int k = kSlices - 2; k >= 0; --k) {
        float* row = &best_[size_t(k * kLanes)];
        even = even && StayingWinsOnAnEvenSlice(level);
        if (even)
            std::fill_n(row, kLanes, level + Step(0));
        else
            BestNextCosts(row + kLanes, kLanes, reach, row);
        const float* cost = &cost_[size_t(k * kLanes)];
        for (int j = 0; j < kLanes; ++j) row[j] = cost[j] + row[j];
        even = even && !Scored(k);
        level = row[0];
    }

    start_ = std::clamp(int(std::lround((p.x + xClamp_) / laneWidth_)), 0, kLanes - 1);
    reach_ = reach;
    // Only the slice the steering aims at needs walking to now.
    const int aim = std::clamp(int(std::lround(kAimSeconds / sliceSeconds)), 1, kSlices - 1);
    int j = start_;
    for (int k = 0; k < aim; ++k) j = NextLane(k, j);
    return LaneX(j);
}

int BotPlanner::NextLane(int k, int lane) const {
    return BestNextLane(&best_[size_t((k + 1) * kLanes)], kLanes, reach_, lane);
}

std::vector<float> BotPlanner::Line() const {
    std::vector<float> line(size_t{kSlices});
    int j = start_;
    for (int k = 0; k < kSlices; ++k) {
        line[size_t(k)] = LaneX(j);
        if (k + 1 < kSlices) j = NextLane(k, j);
    }
    return line;
}

}  // namespace sudsrun
