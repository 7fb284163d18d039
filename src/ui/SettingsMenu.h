#pragma once
// The settings panel, opened by the gear on the start screen or from the pause
// panel: sound, vibration and music switches, the language (each press the next
// table's language, stored under "Language"), the comfort settings (reduce
// motion, steering sensitivity stepping from 0.5x to 2x, larger texts) and a
// close button. Reads the stored switches when the scene is built.
#include <string>

#include "platform/assets/Registry.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class SettingsMenu : public eng::Component {
  public:
    eng::Ref<eng::GameObject> panel;
    eng::Ref<eng::GameObject> gearButton;  // shown with the start screen
    // Each switch's button: its image colour and label show on or off.
    eng::Ref<eng::Image> soundImage, hapticsImage, musicImage;
    eng::Ref<eng::Text> soundText, hapticsText, musicText;
    eng::Ref<eng::Text> languageText;  // the current language's own name
    eng::Ref<eng::Image> reduceMotionImage, largeTextImage;
    eng::Ref<eng::Text> reduceMotionText, largeTextText;
    eng::Ref<eng::Text> sensitivityText;  // the factor, "1.5x"

    void OnCreate() override;
    // The start control exists by now: found once.
    void OnStart() override;
    void OnFrame() override;

    void OpenButton();
    void CloseButton();
    void SoundButton();
    void VibrationButton();
    void MusicButton();
    void LanguageButton();
    void ReduceMotionButton();
    void SensitivityButton();
    void LargeTextButton();
    bool IsOpen() const;

    // A sensitivity as the panel writes it: "0.5", "0.75", "1", "2".
    static std::string FactorText(float factor);

    static void Describe(eng::Fields<SettingsMenu>& f);

  private:
    void Refresh();
    eng::Ref<eng::Component> start_;
};
