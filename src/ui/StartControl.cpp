#include "ui/StartControl.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"

void StartControl::OnCreate() {
    auto* button = GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Error("StartControl \"" + gameObject().name +
                        "\" has no Button: the level cannot start");
        return;
    }
    // Every way of pressing (pointer, trace, code) hides the control.
    eng::Ref<eng::GameObject> self = &gameObject();
    button->AddListener([self] {
        if (self) self->SetActive(false);
    });
}

void StartControl::OnFrame() {
    auto* button = GetComponent<eng::Button>();
    // A tap on a panel's button (the settings' close) that went down and up
    // in this frame finds the start control under it once the panel is gone:
    // it was that button's press, not a start.
    if (!button || eng::UI::ButtonPressedThisFrame()) return;
    for (const eng::PointerEvent& e : eng::Input::PointerEventsThisFrame()) {
        if (e.kind != eng::PointerEvent::Kind::Down) continue;
        if (eng::UI::ElementAt(e.position) != &gameObject()) continue;
        button->Press();
        return;
    }
}
