#pragma once
// How the world's labels share the screen, decided afresh every frame in the
// drawing only (the scene keeps its own transforms, so headless runs never see
// it): a label is kept under a size cap, inside the screen's edges, off the
// player, off the labels nearer the camera and off the signs shown (a sign it
// cannot keep off fades under it); of the hints at most one shows.
// What a label's canvas asks for is its `fit` (CanvasFit, ui/Canvas.h).
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"

namespace eng {

// One world label as it would be drawn this frame.
struct LabelOnScreen {
    Rect box;  // what it draws, in pixels of the target (y up)
    CanvasFit fit = CanvasFit::Label;
    float depth = 0.0f;  // its distance ahead of the camera: nearer labels are placed first
    int priority = 0;    // hints: the highest shows
};

// Where a label is drawn: every point p of it at c + (p - c) * scale + offset, c being the
// middle of its own box, at `alpha` times its own opacity (0: not drawn at all).
struct LabelPlacement {
    float scale = 1.0f;
    glm::vec2 offset{0.0f};
    float alpha = 1.0f;
    Rect box;  // where it lands
};

struct LabelFitRules {
    glm::vec2 maxSize{1.0f};  // the largest box of a label, a pop or a hint, pixels
    float margin = 0.0f;  // kept clear at the screen's edges, round the player and between labels
    // A sign fades out as its height grows from the first to the second, pixels.
    float signFadeStart = 0.0f, signFadeEnd = 0.0f;
    // How far a label may move to clear a nearer one, in its own heights; beyond, it waits hidden.
    float maxShift = 2.5f;

    // The rules for a target of this size: caps in the screen canvases' reference units
    // (1080 x 1920), so that a label never outgrows the interface's own texts.
    static LabelFitRules ForScreen(glm::vec2 screen);
};

// Places every label on a screen of `screen` pixels; `player` is the player's box on it
// (none when it is not in view), `hazards` the boxes of the striped blocks, which a hint
// keeps clear of so that it reads. One placement per label, in the same order.
std::vector<LabelPlacement> FitLabels(const std::vector<LabelOnScreen>& labels, glm::vec2 screen,
                                      const Rect* player, const LabelFitRules& rules,
                                      const std::vector<Rect>& hazards = {});

// Of hints showing at once (their priorities), the one to draw: the highest, the first of
// equals; -1 when there is none.
int ShownHint(const std::vector<int>& priorities);

}  // namespace eng
