#pragma once
// One step of the bot's line search, from a slice to the next: from each lane the
// line may move to any lane within `reach` of it, paying kLaneChange per lane
// moved, onto the next slice's best cost there. The candidates are weighed from
// the leftmost to the rightmost: one replaces the best so far only when it is
// cheaper by more than kTie, except that staying in the lane also wins a tie with
// a move to its left (steering early leaves room for the lag of a real drag).
// Lanes off the road (before 0, from `lanes` on) are never taken.
namespace sudsrun {

inline constexpr float kLaneChange = 0.3f;
inline constexpr float kTie = 1e-4f;
// The most lanes a slice has (the planner's), and the farthest move weighed.
inline constexpr int kMostLanes = 33;

// The cost of the best move from every lane: out[j] for j in [0, lanes), from the
// next slice's costs next[0..lanes). Needs lanes <= kMostLanes, reach >= 1.
void BestNextCosts(const float* next, int lanes, int reach, float* out);
// The lane the best move from `lane` goes to, by the same rule.
int BestNextLane(const float* next, int lanes, int reach, int lane);
// Whether, when the next slice costs `level` in every lane, the best move from
// every lane (of several, reach >= 1) is to stay, at level + Step(0): true
// unless a lane change adds too little to `level` to tell it from staying.
bool StayingWinsOnAnEvenSlice(float level);
// The cost of a move of d lanes.
inline float Step(int d) {
    return kLaneChange * float(d < 0 ? -d : d);
}

}  // namespace sudsrun
