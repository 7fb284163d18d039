/*
 * Turns button presses into changes of eng::Pause, whose listener then shows or hides the panel.
 * The pause and resume buttons never touch the panel themselves, so it follows a pause from any
 * source in the same way. The pause button's own visibility is polled from the game state each
 * frame.
 */
#include "ui/PauseMenu.h"

#include "framework/EX_GameManager.h"
#include "platform/services/Pause.h"
#include "ui/EX_UIManager.h"
#include "ui/SettingsMenu.h"

void PauseMenu::Describe(eng::Fields<PauseMenu>& f) {
    f.Add("panel", &PauseMenu::panel)
        .Add("pauseButton", &PauseMenu::pauseButton)
        .Add("settings", &PauseMenu::settings)
        .Method("PauseButton", &PauseMenu::PauseButton)
        .Method("ResumeButton", &PauseMenu::ResumeButton)
        .Method("ReplayButton", &PauseMenu::ReplayButton)
        .Method("SettingsButton", &PauseMenu::SettingsButton);
}

// The listener holds a Ref and tests it before use. The direct Show call matches the panel to a
// pause that is already on, which the listener would not report.
void PauseMenu::OnCreate() {
    eng::Ref<PauseMenu> self = this;
    listener_ = eng::Pause::AddListener([self](bool paused) {
        if (self) self->Show(paused);
    });
    Show(eng::Pause::IsPaused());
}

void PauseMenu::OnFrame() {
    EX_GameManager* gm = EX_GameManager::Instance();
    const bool playing = gm && gm->state == STATE::Play;
    // SetActive is called only when the state differs, not on every frame.
    if (pauseButton && pauseButton->activeSelf() != playing) pauseButton->SetActive(playing);
}

void PauseMenu::OnDestroy() {
    eng::Pause::RemoveListener(listener_);
}

void PauseMenu::PauseButton() {
    eng::Pause::Set(true);
}

void PauseMenu::ResumeButton() {
    eng::Pause::Set(false);
}

// Lifts the pause first, because it is held outside this component, then hands over to the UI
// manager's virtual ReplayButton.
void PauseMenu::ReplayButton() {
    eng::Pause::Set(false);
    if (EX_UIManager* ui = EX_UIManager::Instance()) ui->ReplayButton();
}

void PauseMenu::SettingsButton() {
    if (settings) settings->OpenButton();
}

void PauseMenu::Show(bool paused) {
    if (panel) panel->SetActive(paused);
    // Settings opened from the pause close with it.
    if (!paused && settings) settings->CloseButton();
}
