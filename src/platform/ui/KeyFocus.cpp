/*
 * Moves a keyboard focus among the buttons that can be pressed now and presses the focused one.
 * Process rebuilds the list of reachable buttons on each call, repairs the focus if its button has
 * dropped out, then handles movement and finally the press. The focused button is shown enlarged,
 * and its own scale is kept in the shared state until the focus leaves.
 */
#include "platform/ui/KeyFocus.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"

namespace eng {

namespace KeyFocus {

namespace {

constexpr float kFocusScale = 1.08f;

struct State {
    Ref<Button> focused;
    glm::vec3 restScale{1.0f};  // the focused button's own scale
};

State& S() {
    static State s;
    return s;
}

// The buttons a press could reach now: pressable, not covered, and seen (an
// invisible button only when it is a default, such as the start of the run).
std::vector<Button*> Reachable() {
    std::vector<std::pair<glm::vec2, Button*>> found;
    for (Button* b : Engine::Get().FindAllActive<Button>()) {
        if (!b->IsPressable()) continue;
        const auto* rect = b->GetComponent<UIRect>();
        if (!rect) continue;
        const glm::vec2 c = rect->ScreenRect().center();
        // A button whose centre is covered by something else is left out, even if its edges show.
        if (UI::ButtonAt(c) != b) continue;
        const auto* image = b->GetComponent<Image>();
        if (!b->keyDefault && (!image || image->color.a <= 0.0f)) continue;
        found.push_back({c, b});
    }
    // Top to bottom, then left to right.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Screen y grows upwards here, so the larger y comes first.
        if (a.first.y != b.first.y) return a.first.y > b.first.y;
        return a.first.x < b.first.x;
    });
    std::vector<Button*> out;
    out.reserve(found.size());
    for (const auto& [c, b] : found) out.push_back(b);
    return out;
}

void FocusOn(Button* next) {
    State& s = S();
    if (s.focused.Get() == next) return;
    // The old button gets its scale back before restScale is overwritten with the next one's; a
    // destroyed button reads as null and is skipped.
    if (Button* old = s.focused.Get()) old->transform().localScale = s.restScale;
    s.focused = next;
    if (next) {
        s.restScale = next->transform().localScale;
        next->transform().localScale = s.restScale * glm::vec3(kFocusScale, kFocusScale, 1.0f);
    }
}

}  // namespace

void Process() {
    if (!Input::PlayerKeys()) return;
    const std::vector<Button*> reachable = Reachable();
    auto at = std::find(reachable.begin(), reachable.end(), S().focused.Get());
    if (at == reachable.end()) {
        auto def = std::find_if(reachable.begin(), reachable.end(),
                                [](const Button* b) { return b->keyDefault; });
        FocusOn(def == reachable.end() ? nullptr : *def);
        // Movement below starts from the default just focused, so Tab in the same frame goes on to
        // the button after it.
        at = def;
    }
    const bool forward = Input::KeyDown("tab") || Input::KeyDown("down");
    const bool back = Input::KeyDown("up");
    if ((forward || back) && !reachable.empty()) {
        long i = at == reachable.end() ? -1 : long(at - reachable.begin());
        const long n = long(reachable.size());
        // Wraps at both ends: with three buttons, forward from 2 gives 0 and back from 0 gives 2.
        // Without a focus (-1), forward takes the first and back the last.
        i = back ? (i <= 0 ? n - 1 : i - 1) : (i + 1) % n;
        FocusOn(reachable[size_t(i)]);
    }
    // Comes after the move, so a press in the same frame goes to the newly focused button.
    if (Input::KeyDown("space") || Input::KeyDown("enter"))
        if (Button* b = S().focused.Get()) b->Press();
}

Button* Focused() {
    return S().focused.Get();
}

void Reset() {
    S().focused = nullptr;
}

}  // namespace KeyFocus

}  // namespace eng
