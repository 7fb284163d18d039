#include "platform/render/UiBatches.h"

namespace eng {

namespace {
// Boxes that touch count as overlapping: an edge pixel may belong to both.
bool Overlap(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 bMin, glm::vec2 bMax) {
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y;
}
}  // namespace

std::vector<UiBatch> MergeUiRuns(const std::vector<UiRun>& runs) {
    std::vector<UiBatch> batches;
    for (int i = 0; i < int(runs.size()); ++i) {
        const UiRun& r = runs[size_t(i)];
        // Back from the last batch: the nearest one of this kind takes the run,
        // unless a batch on the way lies under it.
        UiBatch* into = nullptr;
        for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
            if (b->kind == r.kind) {
                into = &*b;
                break;
            }
            if (Overlap(b->min, b->max, r.min, r.max)) break;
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
