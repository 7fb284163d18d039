/*
 * The setting buttons follow one path: flip or step a value through GameSettings or TextTable,
 * then call Refresh, which redraws the whole panel from those two. The component keeps no copy of
 * a setting, so a label shows what was last read, not what a button assumed. OnCreate loads the
 * settings before the first Refresh reads them. OnStart looks up the start control, whose state
 * then decides each frame whether the gear shows.
 */
#include "ui/SettingsMenu.h"

#include <cstdio>

#include "effects/SoundCues.h"
#include "platform/core/Engine.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "ui/GameSettings.h"
#include "ui/StartControl.h"
#include "ui/TextKeys.h"

namespace {

const glm::vec4 kOnColor{0.22f, 0.74f, 0.42f, 1.0f};
const glm::vec4 kOffColor{0.55f, 0.58f, 0.64f, 1.0f};

// Either reference may be unset: a switch with only an image or only a text still shows its state
// through the other.
void ShowSwitch(const eng::Ref<eng::Image>& image, const eng::Ref<eng::Text>& text, bool on) {
    if (image) image->color = on ? kOnColor : kOffColor;
    if (text) text->SetKeyed(on ? TextKeys::kSwitchOn : TextKeys::kSwitchOff);
}

}  // namespace

void SettingsMenu::Describe(eng::Fields<SettingsMenu>& f) {
    f.Add("panel", &SettingsMenu::panel)
        .Add("gearButton", &SettingsMenu::gearButton)
        .Add("soundImage", &SettingsMenu::soundImage)
        .Add("hapticsImage", &SettingsMenu::hapticsImage)
        .Add("musicImage", &SettingsMenu::musicImage)
        .Add("soundText", &SettingsMenu::soundText)
        .Add("hapticsText", &SettingsMenu::hapticsText)
        .Add("musicText", &SettingsMenu::musicText)
        .Add("languageText", &SettingsMenu::languageText)
        .Add("reduceMotionImage", &SettingsMenu::reduceMotionImage)
        .Add("reduceMotionText", &SettingsMenu::reduceMotionText)
        .Add("sensitivityText", &SettingsMenu::sensitivityText)
        .Add("largeTextImage", &SettingsMenu::largeTextImage)
        .Add("largeTextText", &SettingsMenu::largeTextText)
        .Method("OpenButton", &SettingsMenu::OpenButton)
        .Method("CloseButton", &SettingsMenu::CloseButton)
        .Method("SoundButton", &SettingsMenu::SoundButton)
        .Method("VibrationButton", &SettingsMenu::VibrationButton)
        .Method("MusicButton", &SettingsMenu::MusicButton)
        .Method("LanguageButton", &SettingsMenu::LanguageButton)
        .Method("ReduceMotionButton", &SettingsMenu::ReduceMotionButton)
        .Method("SensitivityButton", &SettingsMenu::SensitivityButton)
        .Method("LargeTextButton", &SettingsMenu::LargeTextButton);
}

void SettingsMenu::OnCreate() {
    GameSettings::Load();
    Refresh();
}

// Looked up once, while the start control is still active: it deactivates itself when pressed, and
// a search for active objects would then miss it. If none is found, start_ stays null and OnFrame
// keeps the gear hidden.
void SettingsMenu::OnStart() {
    start_ = eng::Engine::Get().FindFirstActive<StartControl>();
}

void SettingsMenu::OnFrame() {
    const bool startScreen = start_ && start_->isActiveAndEnabled();
    // SetActive is called only when the state has to change, not on every frame.
    if (gearButton && gearButton->activeSelf() != startScreen) gearButton->SetActive(startScreen);
}

void SettingsMenu::OpenButton() {
    // Redrawn before it shows, so that a setting changed while the panel was closed is not shown
    // with its old value.
    Refresh();
    if (panel) panel->SetActive(true);
}

void SettingsMenu::CloseButton() {
    if (panel) panel->SetActive(false);
}

bool SettingsMenu::IsOpen() const {
    return panel && panel->activeSelf();
}

void SettingsMenu::SoundButton() {
    GameSettings::SetSoundOn(!GameSettings::SoundOn());
    Refresh();
}

void SettingsMenu::VibrationButton() {
    GameSettings::SetHapticsOn(!GameSettings::HapticsOn());
    Refresh();
}

void SettingsMenu::MusicButton() {
    GameSettings::SetMusicOn(!GameSettings::MusicOn());
    Refresh();
}

void SettingsMenu::LanguageButton() {
    const std::vector<std::string> codes = eng::TextTable::Languages();
    // front() below needs at least one language.
    if (codes.empty()) return;
    // Steps to the next code and wraps at the end: with three tables the second leads to the third
    // and the third to the first. A current language missing from the list also leads to the
    // first.
    auto at = std::find(codes.begin(), codes.end(), eng::TextTable::Language());
    const std::string& next =
        at == codes.end() || at + 1 == codes.end() ? codes.front() : *(at + 1);
    // A language that cannot be set is not stored either, so the stored choice remains one that
    // was accepted.
    if (!eng::TextTable::SetLanguage(next)) return;
    eng::Prefs::SetString("Language", next);
    eng::TextTable::Refresh();
    Refresh();
}

void SettingsMenu::ReduceMotionButton() {
    GameSettings::SetReduceMotion(!GameSettings::ReduceMotion());
    Refresh();
}

void SettingsMenu::SensitivityButton() {
    GameSettings::SetSteerSensitivity(
        GameSettings::NextSensitivity(GameSettings::SteerSensitivity()));
    Refresh();
}

void SettingsMenu::LargeTextButton() {
    GameSettings::SetLargeText(!GameSettings::LargeText());
    Refresh();
}

std::string SettingsMenu::FactorText(float factor) {
    // 0.5, 0.75, 1, 1.25: no more digits than the step has.
    char text[16];
    // Two decimals are always printed, so the zero-stripping loop stops at the point at the latest
    // and cannot eat zeros of the whole part: "0.50" becomes "0.5", "0.75" stays, "1.00" becomes
    // "1." and loses its point below.
    std::snprintf(text, sizeof text, "%.2f", double(factor));
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

void SettingsMenu::Refresh() {
    if (languageText)
        languageText->SetText(eng::TextTable::LanguageName(eng::TextTable::Language()));
    ShowSwitch(soundImage, soundText, GameSettings::SoundOn());
    ShowSwitch(hapticsImage, hapticsText, GameSettings::HapticsOn());
    ShowSwitch(musicImage, musicText, GameSettings::MusicOn());
    ShowSwitch(reduceMotionImage, reduceMotionText, GameSettings::ReduceMotion());
    ShowSwitch(largeTextImage, largeTextText, GameSettings::LargeText());
    if (sensitivityText)
        sensitivityText->SetKeyed(TextKeys::kSensitivityValue,
                                  FactorText(GameSettings::SteerSensitivity()));
    // Runs after any setting changes, not just the music switch; with no active SoundCues there is
    // nothing to update.
    if (SoundCues* cues = eng::Engine::Get().FindFirstActive<SoundCues>()) cues->UpdateMusic();
}
