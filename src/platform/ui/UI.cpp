/*
 * Turns the frame's pointer events and named presses into button presses. A pointer press is
 * hit-tested against the screen-space canvases and the button it reaches is remembered; the
 * release presses that button if it reaches the same one. What the frame found stays in shared
 * state for the game to query until the next ProcessInput. Named presses look a button up
 * directly, so nothing lying over it can stop them.
 */
#include "platform/ui/UI.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace eng {

namespace {

struct UIState {
    bool overControl = false;
    bool pressBegan = false;
    bool buttonPressed = false;  // by this frame's pointer
    Ref<Button> pressed;         // the button the current press began on
};

UIState& S() {
    static UIState state;
    return state;
}

bool TakesPresses(const GameObject& go) {
    // ElementAt uses the UIRect of everything collected without checking for null, so objects
    // lacking one must be turned away here.
    if (!go.GetComponent<UIRect>()) return false;
    if (const Image* im = go.GetComponent<Image>(); im && im->enabled() && im->raycastTarget)
        return true;
    if (const Text* tx = go.GetComponent<Text>(); tx && tx->enabled() && tx->raycastTarget)
        return true;
    if (const Button* b = go.GetComponent<Button>(); b && b->enabled()) return true;
    return false;
}

// Draw order: parents before children, siblings in order; what comes later is on top.
void Collect(const Transform& t, std::vector<const GameObject*>& out) {
    const GameObject& go = t.gameObject();
    // Returning here leaves out the whole subtree, so children of an inactive parent take no
    // presses even if active themselves.
    if (!go.activeSelf() || go.IsDestroyRequested()) return;
    if (TakesPresses(go)) out.push_back(&go);
    for (const Transform* child : t.children()) Collect(*child, out);
}

std::vector<Canvas*> ScreenCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::ActiveRoots())
        if (c->IsScreenSpace()) roots.push_back(c);
    // Stable, so canvases with the same sortOrder keep the order ActiveRoots gave them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

// The button a press on `hit` reaches: its own, or its nearest parent's.
Button* ButtonOf(const GameObject* hit) {
    // The nearest button decides even when it cannot be pressed: it gives null and does not let
    // the press through to a button further up. The canvas test comes second so that a button on
    // the canvas object itself still counts.
    for (const Transform* t = &hit->transform(); t; t = t->parent()) {
        if (Button* b = t->gameObject().GetComponent<Button>())
            return b->IsPressable() ? b : nullptr;
        if (t->gameObject().GetComponent<Canvas>()) break;  // a press does not leave its canvas
    }
    return nullptr;
}

}  // namespace

bool UI::PointerOverControl() {
    return S().overControl;
}
bool UI::PressBeganOnControl() {
    return S().pressBegan;
}
bool UI::ButtonPressedThisFrame() {
    return S().buttonPressed;
}

GameObject* UI::ElementAt(glm::vec2 p) {
    const GameObject* top = nullptr;
    for (Canvas* canvas : ScreenCanvases()) {
        std::vector<const GameObject*> elements;
        Collect(canvas->transform(), elements);
        // Both loops run from bottom to top, so the last match is the topmost element.
        for (const GameObject* go : elements)
            if (go->GetComponent<UIRect>()->ScreenRect().Contains(p)) top = go;
    }
    return const_cast<GameObject*>(top);
}

Button* UI::ButtonAt(glm::vec2 p) {
    const GameObject* hit = ElementAt(p);
    return hit ? ButtonOf(hit) : nullptr;
}

bool UI::PressByName(const std::string& name) {
    for (Button* b : Engine::Get().FindAllActive<Button>()) {
        // The first active button of this name settles the result; if it is not interactable,
        // others of the same name are not tried.
        if (b->gameObject().name != name) continue;
        if (!b->interactable) {
            Log::Warning("UI: the button \"" + name + "\" is not interactable; press ignored");
            return false;
        }
        return b->Press();
    }
    Log::Warning("UI: no active button named \"" + name + "\"; press ignored");
    return false;
}

void UI::ProcessInput() {
    UIState& s = S();
    s.overControl = false;
    s.buttonPressed = false;
    // Kept while the pointer is held and through the frame of its release, so the game can still
    // ask at that moment where the press began.
    if (!Input::PointerHeld() && !Input::PointerUp()) s.pressBegan = false;
    for (const PointerEvent& e : Input::PointerEventsThisFrame()) {
        if (e.kind == PointerEvent::Kind::Down) {
            const GameObject* hit = ElementAt(e.position);
            // Stays true once any press of the frame has hit something, while pressBegan follows
            // the latest press.
            s.overControl = s.overControl || hit != nullptr;
            s.pressBegan = hit != nullptr;
            s.pressed = hit ? ButtonOf(hit) : nullptr;
        } else if (e.kind == PointerEvent::Kind::Up) {
            Button* b = s.pressed.Get();
            // Cleared before Press runs, so one press gives at most one button press, whatever the
            // button's action does.
            s.pressed = nullptr;
            // A press counts when it is released over the same button it began on.
            if (b && ButtonAt(e.position) == b) s.buttonPressed = b->Press() || s.buttonPressed;
        }
    }
    // These leave buttonPressed alone, since it speaks for the pointer only. The key focus comes
    // last and so sees what the presses above have changed.
    for (const std::string& name : Input::PressesThisFrame()) PressByName(name);
    KeyFocus::Process();
}

void UI::Reset() {
    KeyFocus::Reset();
    S().overControl = false;
    S().pressBegan = false;
    S().buttonPressed = false;
    S().pressed = nullptr;
}

}  // namespace eng
