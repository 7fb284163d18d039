#pragma once
// The pause button of the play interface and the pause panel (resume, replay,
// settings). The panel shows whenever the game is paused, whoever paused it
// (this button, Escape, the window losing focus) and hides on resume.
#include "platform/assets/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SettingsMenu;

class PauseMenu : public eng::Component {
  public:
    eng::Ref<eng::GameObject> panel;
    eng::Ref<eng::GameObject> pauseButton;  // shown while a level is played
    eng::Ref<SettingsMenu> settings;

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    void PauseButton();
    void ResumeButton();
    // Resumes and replays the level as the level panels' replay does.
    void ReplayButton();
    void SettingsButton();

    static void Describe(eng::Fields<PauseMenu>& f);

  private:
    void Show(bool paused);
    int listener_ = 0;
};
