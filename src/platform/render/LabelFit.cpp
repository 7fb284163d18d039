#include "platform/render/LabelFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace eng {

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

Rect Grown(const Rect& r, float by) {
    return {r.min - glm::vec2(by), r.max + glm::vec2(by)};
}

Rect Moved(const Rect& r, glm::vec2 by) {
    return {r.min + by, r.max + by};
}

// The box moved the least way that brings it inside `inner` (centred where it cannot fit).
Rect Inside(const Rect& r, const Rect& inner) {
    glm::vec2 by(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (r.max[axis] - r.min[axis] > inner.max[axis] - inner.min[axis])
            by[axis] = (inner.min[axis] + inner.max[axis] - r.min[axis] - r.max[axis]) * 0.5f;
        else if (r.min[axis] < inner.min[axis])
            by[axis] = inner.min[axis] - r.min[axis];
        else if (r.max[axis] > inner.max[axis])
            by[axis] = inner.max[axis] - r.max[axis];
    }
    return Moved(r, by);
}

bool Free(const Rect& r, const std::vector<Rect>& taken) {
    return std::none_of(taken.begin(), taken.end(), [&](const Rect& t) { return Overlap(r, t); });
}

// The nearest place for `box` inside `inner` that overlaps nothing taken: the box itself, or
// the box moved just past one edge of a taken one (and back inside), no farther than `limit`
// pixels. False when there is none.
bool Clear(Rect& box, const std::vector<Rect>& all, const Rect& inner, float limit) {
    if (Free(box, all)) return true;
    // Only what lies within reach can be in the way, however many labels the screen holds.
    std::vector<Rect> taken;
    const Rect reach = Grown(box, std::min(limit, glm::length(inner.size())));
    for (const Rect& t : all)
        if (Overlap(t, reach)) taken.push_back(t);
    std::vector<Rect> tries;
    for (const Rect& t : taken) {
        tries.push_back(Moved(box, {0.0f, t.max.y - box.min.y}));  // above it
        tries.push_back(Moved(box, {0.0f, t.min.y - box.max.y}));  // below it
        tries.push_back(Moved(box, {t.min.x - box.max.x, 0.0f}));  // left of it
        tries.push_back(Moved(box, {t.max.x - box.min.x, 0.0f}));  // right of it
    }
    // Clearing one box may land on another: a second step from each first one.
    const size_t first = tries.size();
    for (size_t i = 0; i < first; ++i)
        for (const Rect& t : taken)
            if (Overlap(tries[i], t)) {
                tries.push_back(Moved(tries[i], {0.0f, t.max.y - tries[i].min.y}));
                tries.push_back(Moved(tries[i], {0.0f, t.min.y - tries[i].max.y}));
            }
    float best = std::numeric_limits<float>::infinity();
    Rect chosen = box;
    for (const Rect& t : tries) {
        const Rect r = Inside(t, inner);
        const float d = glm::length(r.center() - box.center());
        if (d < best && d <= limit && Free(r, taken)) {
            best = d;
            chosen = r;
        }
    }
    if (!std::isfinite(best)) return false;
    box = chosen;
    return true;
}

// Hints first, then labels nearest first, then pops, which others do not move round, and
// signs, which move round nothing (a label keeps off them, or they fade under it).
int Rank(CanvasFit fit) {
    switch (fit) {
        case CanvasFit::Hint:
            return 0;
        case CanvasFit::Label:
            return 1;
        case CanvasFit::Float:
            return 2;
        case CanvasFit::Sign:
            return 3;
    }
    return 3;
}

}  // namespace

LabelFitRules LabelFitRules::ForScreen(glm::vec2 screen) {
    // Pixels per reference unit, as a screen canvas that keeps the whole reference in view.
    const float unit = std::max(std::min(screen.x / 1080.0f, screen.y / 1920.0f), 1e-4f);
    LabelFitRules r;
    // About twice the interface's level title: big enough to read, small beside the road.
    r.maxSize = glm::vec2(560.0f, 170.0f) * unit;
    r.margin = 16.0f * unit;
    // A sign taller than a tenth of the screen is a board sweeping past the camera.
    r.signFadeStart = 0.1f * screen.y;
    r.signFadeEnd = 0.16f * screen.y;
    return r;
}

int ShownHint(const std::vector<int>& priorities) {
    int shown = -1;
    for (size_t i = 0; i < priorities.size(); ++i)
        if (shown < 0 || priorities[i] > priorities[size_t(shown)]) shown = int(i);
    return shown;
}

std::vector<LabelPlacement> FitLabels(const std::vector<LabelOnScreen>& labels, glm::vec2 screen,
                                      const Rect* player, const LabelFitRules& rules,
                                      const std::vector<Rect>& hazards) {
    std::vector<LabelPlacement> out(labels.size());
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const LabelOnScreen& la = labels[a];
        const LabelOnScreen& lb = labels[b];
        if (Rank(la.fit) != Rank(lb.fit)) return Rank(la.fit) < Rank(lb.fit);
        if (la.fit == CanvasFit::Hint) return la.priority > lb.priority;
        return la.fit == CanvasFit::Label && la.depth < lb.depth;
    });

    const Rect whole{{0.0f, 0.0f}, screen};
    const Rect inner = Grown(whole, -rules.margin);
    const float gap = rules.margin * 0.5f;
    std::optional<Rect> playerZone;
    if (player) playerZone = Grown(*player, gap);
    std::vector<Rect> taken;  // placed labels and hints (each grown by the gap), then the player
    bool hintShown = false;

    // Signs stay printed on their boards, fading as a board grows past the camera: the
    // shown ones are in place before anything else is placed.
    std::vector<size_t> signs;  // of the signs shown
    for (size_t i = 0; i < labels.size(); ++i) {
        const LabelOnScreen& label = labels[i];
        if (label.fit != CanvasFit::Sign) continue;
        LabelPlacement& place = out[i];
        place.box = label.box;
        const float h = label.box.height();
        const float span = std::max(rules.signFadeEnd - rules.signFadeStart, 1e-4f);
        place.alpha = std::clamp((rules.signFadeEnd - h) / span, 0.0f, 1.0f);
        if (!whole.Contains(label.box.center()) || label.box.width() <= 0.0f || h <= 0.0f ||
            (playerZone && Overlap(label.box, *playerZone)))
            place.alpha = 0.0f;
        if (place.alpha > 0.0f) signs.push_back(i);
    }

    for (size_t i : order) {
        const LabelOnScreen& label = labels[i];
        LabelPlacement& place = out[i];
        place.box = label.box;
        const glm::vec2 centre = label.box.center();
        // A label whose thing is off the screen is not pulled in after it.
        if (!whole.Contains(centre) || label.box.width() <= 0.0f || label.box.height() <= 0.0f) {
            place.alpha = 0.0f;
            continue;
        }
        if (label.fit == CanvasFit::Hint) {
            if (hintShown) {
                place.alpha = 0.0f;
                continue;
            }
            hintShown = true;
        }
        if (label.fit == CanvasFit::Sign) continue;  // placed above
        const glm::vec2 size = label.box.size();
        place.scale = std::min({1.0f, rules.maxSize.x / size.x, rules.maxSize.y / size.y});
        const glm::vec2 half = size * place.scale * 0.5f;
        Rect box = Inside({centre - half, centre + half}, inner);

        // Everything keeps off the player and the labels placed before it; pops, which rise
        // and fade in a moment, may cross each other.
        std::vector<Rect> avoid = taken;
        if (playerZone) avoid.push_back(*playerZone);
        if (label.fit == CanvasFit::Hint)
            for (const Rect& h : hazards) avoid.push_back(Grown(h, gap));
        const float limit = label.fit == CanvasFit::Label ? rules.maxShift * box.height()
                                                          : std::numeric_limits<float>::infinity();
        // Boxes are kept a gap apart: clear the box grown by it, then take the gap off again.
        // A label keeps off the signs shown too where it can; where it cannot, the signs
        // it lands on fade under it.
        Rect grown = Grown(box, gap);
        bool placed = false;
        if (label.fit == CanvasFit::Label && !signs.empty()) {
            std::vector<Rect> withSigns = avoid;
            for (size_t s : signs)
                if (out[s].alpha > 0.0f) withSigns.push_back(Grown(out[s].box, gap));
            placed = Clear(grown, withSigns, Grown(inner, gap), limit);
        }
        if (!placed && !Clear(grown, avoid, Grown(inner, gap), limit)) {
            place.alpha = 0.0f;
            continue;
        }
        box = Grown(grown, -gap);
        if (label.fit == CanvasFit::Label)
            for (size_t s : signs)
                if (Overlap(box, out[s].box)) out[s].alpha = 0.0f;
        if (label.fit != CanvasFit::Float) taken.push_back(Grown(box, gap));
        place.box = box;
        place.offset = box.center() - centre;
    }
    return out;
}

}  // namespace eng
