#include "platform/render/UiBatches.h"

namespace eng {

namespace {
// Boxes that touch count as overlapping: an edge pixel may belong to both.
bool Overlap(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 bMin, glm::vec2 bMax) {
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y;
}

// Whether a run lies under the box: the batch's outline first, then its runs one by
// one, since a panel's batch spans the gaps between its cards.
bool Covers(const UiBatch& b, const std::vector<UiRun>& runs, glm::vec2 min, glm::vec2 max) {
    if (!Overlap(b.min, b.max, min, max)) return false;
    for (int i : b.runs)
        if (Overlap(runs[size_t(i)].min, runs[size_t(i)].max, min, max)) return true;
    return false;
}
}  // namespace

std::vector<UiBatch> MergeUiRuns(const std::vector<UiRun>& runs) {
    std::vector<UiBatch> batches;
    for (int i = 0; i < int(runs.size()); ++i) {
        const UiRun& r = runs[size_t(i)];
        // Back from the last batch as far as no batch on the way lies under it: the
        // earliest one of this kind reached takes the run, which leaves the later
        // batches small for the runs still to come.
        UiBatch* into = nullptr;
        for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
            if (b->kind == r.kind) into = &*b;
            if (Covers(*b, runs, r.min, r.max)) break;
        }
        if (!into) {
            batches.push_back({r.kind, {}, r.min, r.max});
            into = &batches.back();
        }
        into->runs.push_back(i);
        into->min = glm::min(into->min, r.min);
        into->max = glm::max(into->max, r.max);
    }
    return batches;
}

}  // namespace eng
