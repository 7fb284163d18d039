/*
 * Runs the panels around a level: stars and the next button after a win, the revive countdown and
 * game over after a loss, and the buttons that leave or replay the level. Buttons that change
 * level do not swap anything in place: they update the stored level or end the daily or shared
 * run, then reload the scene. The revive countdown is a tween with a fixed id, through which the
 * skip and revive buttons stop it. The template's bodies live here, so the instantiation at the
 * end is what gives them to the rest of the program.
 */
#include "ui/UIManager.h"

#include <string>

#include "effects/CalmMotion.h"
#include "framework/DailyRun.h"
#include "framework/EX_GameManager.h"
#include "framework/EX_LevelManager.h"
#include "framework/EX_TimeManager.h"
#include "framework/SharedRun.h"
#include "framework/StoreKeys.h"
#include "framework/StoredNumbers.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/Haptics.h"
#include "platform/services/Input.h"
#include "platform/services/StorePrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"
#include "ui/EX_UIManager.h"
#include "ui/GameSettings.h"
#include "ui/TextKeys.h"

namespace {

void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Counts from 0. Without a level manager it is 0 too, which the previous-level shortcut takes as
// the first level and ignores.
int CurrentLevelNumber() {
    EX_LevelManager* levels = EX_LevelManager::Instance();
    return levels ? levels->currentLevelNumber : 0;
}

void StoreLevelAndReload(int level) {
    // The level-design shortcuts leave the daily or shared level for the level they store.
    DailyRun::End();
    SharedRun::End();
    // Stored before the reload, so that the rebuilt scene finds the new level.
    eng::Prefs::SetInt(StoreKeys::kLevel, level);
    eng::Engine::Get().ReloadScene();
}

}  // namespace

template <class T>
void UIManager<T>::OnFrame() {
    // In a player's own game the arrow keys steer: they step levels only once
    // the cheat panel has been unlocked.
    if (eng::Input::PlayerKeys() && eng::Prefs::GetInt("CheatPanelOn", 0) != 1) return;
    if (eng::Input::KeyDown("right")) NextLevelButtonForLevelDesign();
    if (eng::Input::KeyDown("left")) PreviousLevelButtonForLevelDesign();
}

template <class T>
void UIManager<T>::ShowLevelCompletePanel(int value) {
    // Set before the routine starts, because SetStarSize takes its count from this member and not
    // from an argument.
    starValue = value;
    this->StartRoutine(SetStarSize());
    Show(playUi, false);
    Show(levelCompletePanel, true);
    eng::Ref<eng::GameObject> button = nextLevelButton;
    // After a shared level the button goes back to the player's own game.
    if (SharedRun::Active() && button)
        if (eng::Transform* label = button->transform().Find("Label"))
            if (auto* text = label->gameObject().GetComponent<eng::Text>())
                text->SetKeyed(TextKeys::kSharedBack);
    // The delayed call captures the button's reference rather than this component, and Show checks
    // it when the second has passed.
    if (EX_TimeManager* time = EX_TimeManager::Instance())
        time->Delay(1.0f, [button] { Show(button, true); });
}

template <class T>
eng::Routine UIManager<T>::SetStarSize() {
    co_await eng::WaitSeconds(0.3);
    // The count may exceed the stars in the scene: missing or unset ones are skipped, though each
    // still takes its 0.2 s.
    for (int i = 0; i < starValue; ++i) {
        if (i < int(stars.size()) && stars[i]) {
            eng::GameObject& star = *stars[i];
            star.SetActive(true);
            if (auto* image = star.GetComponent<eng::Image>()) {
                image->SetAlpha(0.0f);
                eng::UITweens::Fade(*image, 1.0f, 0.2f);
            }
            eng::Ref<eng::GameObject> particle =
                i < int(starParticles.size()) ? starParticles[i] : nullptr;
            // Under reduced motion a star grows a third of the way, in the same time, and
            // its sparks stay hidden.
            if (GameSettings::ReduceMotion())
                star.transform().localScale = glm::vec3(1.0f - GameSettings::MotionSwing());
            // A star grows for 0.4 s while the next begins after 0.2 s, so growths overlap. The
            // callback therefore holds its own copy of this star's particle reference; the loop
            // has moved on by the time it runs.
            eng::Tweens::Scale(star.transform(), 1.0f, 0.4f)
                .SetEase(eng::Ease::InQuad)
                .OnComplete([particle] {
                    Show(particle, true);
                    CalmMotion::HidePieces(particle.Get());
                    eng::Haptics::Play(eng::HapticPreset::RigidImpact);
                });
        }
        co_await eng::WaitSeconds(0.2);
    }
}

// Fills the bar from empty to full in 3 s and then gives the game up, unless SkipButton or
// ReviveButton kills the tween first. Without a fillbar there is no countdown, and the panel waits
// for a button.
template <class T>
void UIManager<T>::ShowRevivePanel() {
    if (fillbar) fillbar->SetFillAmount(0.0f);
    Show(revivePanel, true);
    if (!fillbar) return;
    eng::Ref<UIManager> self = this;
    eng::UITweens::FillAmount(*fillbar, 1.0f, 3.0f).SetId(kReviveTweenId).OnComplete([self] {
        if (!self) return;
        self->HideRevivePanel();
        self->ShowGameOverPanel();
    });
}

template <class T>
void UIManager<T>::HideRevivePanel() {
    Show(revivePanel, false);
}

template <class T>
void UIManager<T>::ShowGameOverPanel() {
    Show(playUi, false);
    Show(gameOverPanel, true);
}

template <class T>
void UIManager<T>::SkipButton() {
    // Stops the countdown before game over is shown here, or its completion would show it a second
    // time.
    eng::Tweens::Kill(eng::TweenId(kReviveTweenId));
    HideRevivePanel();
    ShowGameOverPanel();
}

template <class T>
void UIManager<T>::HomeButton() {
    DailyRun::End();
    SharedRun::End();
    eng::Engine::Get().LoadScene(0);
}

template <class T>
void UIManager<T>::NextLevelButton() {
    // After the daily or a shared level, the stored level comes back.
    DailyRun::End();
    SharedRun::End();
    eng::Engine::Get().ReloadScene();
}

template <class T>
void UIManager<T>::ReviveButton() {
    // Without this the countdown would run on behind the hidden panel and bring up game over in
    // the revived run.
    eng::Tweens::Kill(eng::TweenId(kReviveTweenId));
    HideRevivePanel();
}

// A win has already moved the stored level on, so replaying steps it back: after winning level 4
// the store holds 5, and adding -1 gives 4 again. In any other state the store still names the
// level being played, and a reload is enough.
template <class T>
void UIManager<T>::ReplayButton() {
    EX_GameManager* gm = EX_GameManager::Instance();
    // The daily and shared levels never moved the stored level: they are played again as they are.
    if (gm && gm->state == STATE::Win && !DailyRun::Active() && !SharedRun::Active())
        eng::Prefs::SetInt(StoreKeys::kLevel,
                           StoredNumbers::Add(eng::Prefs::GetInt(StoreKeys::kLevel, 0), -1));
    eng::Engine::Get().ReloadScene();
}

template <class T>
void UIManager<T>::PlayButton() {
    // Returns time to normal speed, so the play button also ends a stop made through the time
    // scale.
    eng::Time::SetTimeScale(1.0f);
    Show(playButton, false);
}

template <class T>
void UIManager<T>::PreviousLevelButtonForLevelDesign() {
    const int n = CurrentLevelNumber();
    if (n <= 0) return;
    StoreLevelAndReload(n - 1);
}

template <class T>
void UIManager<T>::NextLevelButtonForLevelDesign() {
    const int n = CurrentLevelNumber();
    EX_LevelManager* levels = EX_LevelManager::Instance();
    // The last level's index is one less than the count: of 10 levels, 8 can step to 9, and 9
    // stays.
    if (!levels || n >= levels->LevelCount() - 1) return;
    StoreLevelAndReload(n + 1);
}

template <class T>
void UIManager<T>::SetLevelNumber() {
    // Levels count from 0 inside and from 1 on screen: index 0 shows as "1".
    const std::string number = std::to_string(StoredNumbers::Add(CurrentLevelNumber(), 1));
    for (auto& text : levelTxts) {
        if (!text) continue;
        // The daily and shared levels have no number of their own.
        if (DailyRun::Active())
            text->SetKeyed(TextKeys::kDailyTitle);
        else if (SharedRun::Active())
            text->SetKeyed(TextKeys::kSharedLabel);
        else
            text->SetKeyed(TextKeys::kLevelLabel, number);
    }
}

template <class T>
void UIManager<T>::ConfettiEnable() {
    Show(confetti, true);
    // Under reduced motion no pieces fall: the confetti is there, its pieces hidden.
    CalmMotion::HidePieces(confetti.Get());
}

template <class T>
void UIManager<T>::UpdateProgressBar(float player, float finish) {
    // Passes on a fraction, 30 of 120 giving 0.25; both distances have to be measured from the
    // same starting point.
    if (progressionSlider) progressionSlider->SetValue(player / finish);
}

template <class T>
void UIManager<T>::Describe(eng::Fields<UIManager>& f) {
    f.Add("revivePanel", &UIManager::revivePanel)
        .Add("fillbar", &UIManager::fillbar)
        .Add("gameOverPanel", &UIManager::gameOverPanel)
        .Add("levelCompletePanel", &UIManager::levelCompletePanel)
        .Add("playButton", &UIManager::playButton)
        .Add("stars", &UIManager::stars)
        .Add("starParticles", &UIManager::starParticles)
        .Add("levelTxts", &UIManager::levelTxts)
        .Add("confetti", &UIManager::confetti)
        .Add("progressionSlider", &UIManager::progressionSlider)
        .Add("nextLevelButton", &UIManager::nextLevelButton)
        .Add("playUi", &UIManager::playUi)
        .Method("SkipButton", &UIManager::SkipButton)
        .Method("HomeButton", &UIManager::HomeButton)
        .Method("NextLevelButton", &UIManager::NextLevelButton)
        .Method("ReviveButton", &UIManager::ReviveButton)
        .Method("ReplayButton", &UIManager::ReplayButton)
        .Method("PlayButton", &UIManager::PlayButton)
        .Method("PreviousLevelButtonForLevelDesign", &UIManager::PreviousLevelButtonForLevelDesign)
        .Method("NextLevelButtonForLevelDesign", &UIManager::NextLevelButtonForLevelDesign);
}

// Compiles the members for EX_UIManager. Any other class deriving through this template needs its
// own line here, or its calls will not link.
template class UIManager<EX_UIManager>;
