#pragma once
// The interface's triangles come in runs of one kind of element (each kind has
// its own program), in the order they are laid down. Each run is a draw, and a
// panel of boxes, texts and icons makes many. Runs of one kind are merged into
// one draw where that changes no pixel: a run may move back past runs it does
// not overlap on screen, so that wherever two runs overlap they keep their order.
#include <glm/glm.hpp>
#include <vector>

namespace eng {

struct UiRun {
    int kind = 0;
    int first = 0;                   // vertex
    int count = 0;                   // vertices
    glm::vec2 min{0.0f}, max{0.0f};  // the pixels it may touch, as a box
};

struct UiBatch {
    int kind = 0;
    std::vector<int> runs;  // indices into the runs given, in their order
    glm::vec2 min{0.0f}, max{0.0f};
};

// The batches to draw, in drawing order.
std::vector<UiBatch> MergeUiRuns(const std::vector<UiRun>& runs);

}  // namespace eng
