#pragma once
// Generic user-interface base over the concrete manager type: the screens around
// a level (in-play interface, level-complete panel with stars, confetti and
// next-level button, revive and game-over panels), the level labels, the progress
// slider, the buttons that leave a level and the level-design shortcuts.
// Defined in UIManager.cpp for the game's manager types.
#include <vector>

#include "framework/Singleton.h"
#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
class Image;
class Slider;
class Text;
}  // namespace eng

template <class T>
class UIManager : public Singleton<T> {
  public:
    eng::Ref<eng::GameObject> revivePanel;
    eng::Ref<eng::Image> fillbar;  // the revive countdown, filled 0 to 1
    eng::Ref<eng::GameObject> gameOverPanel;
    eng::Ref<eng::GameObject> levelCompletePanel;
    eng::Ref<eng::GameObject> playButton;
    std::vector<eng::Ref<eng::GameObject>> stars;          // each carries an image
    std::vector<eng::Ref<eng::GameObject>> starParticles;  // one per star, same order
    std::vector<eng::Ref<eng::Text>> levelTxts;
    eng::Ref<eng::GameObject> confetti;
    eng::Ref<eng::Slider> progressionSlider;

  private:
    int starValue = 0;  // stars the open level-complete panel shows

  public:
    eng::Ref<eng::GameObject> nextLevelButton;
    eng::Ref<eng::GameObject> playUi;

    // The revive countdown runs under this tween id.
    static constexpr int kReviveTweenId = 1;

    // Arrow keys: right steps to the next level, left to the previous one.
    void OnFrame() override;

    // Hides the in-play interface, opens the panel, grows `value` stars one after
    // the other and shows the next-level button 1 s of game time later.
    void ShowLevelCompletePanel(int value);
    // Fills the countdown over 3 s; at its end the game-over panel replaces it.
    void ShowRevivePanel();
    void HideRevivePanel();
    void ShowGameOverPanel();
    void SkipButton();
    // Loads build index 0.
    void HomeButton();
    // Each reloads the scene (the replay after a win first takes back the
    // level number the win stored).
    virtual void NextLevelButton();
    // Stops the countdown and closes the revive panel; nothing else.
    virtual void ReviveButton();
    virtual void ReplayButton();
    // Time scale 1; the play button hides.
    virtual void PlayButton();
    // Store the neighbouring level number (inside the catalogue only) and reload.
    void PreviousLevelButtonForLevelDesign();
    void NextLevelButtonForLevelDesign();
    // Every level label reads "关卡 " and the shown level number.
    void SetLevelNumber();
    void ConfettiEnable();
    // Slider at player / finish.
    void UpdateProgressBar(float player, float finish);

    int StarValue() const { return starValue; }

    static void Describe(eng::Fields<UIManager>& f);

  private:
    eng::Routine SetStarSize();
};
