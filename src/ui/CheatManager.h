#pragma once
// The hidden testing and level-design panel: opened by a secret order of taps on
// two invisible screen areas; offers reset, money, level steps and a speed
// button for triple-speed runs. Reached as CheatManager::Instance().
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CheatManager : public Singleton<CheatManager> {
  public:
    std::vector<std::string> CurrentCheatText;  // the last taps, "L" or "R", oldest first
    std::string PanelCode;                      // the taps that open the panel, e.g. "LRLRRL"
    eng::Ref<eng::GameObject> CheatPanel;
    eng::Ref<eng::GameObject> Buttons;           // the invisible tap areas
    eng::Ref<eng::GameObject> SpeedONOFFButton;  // a label among its children tells the state
    eng::Ref<eng::GameObject> SpeedButton;
    bool speedMode = false;  // triple speed while running

    // Taps kept: a code of this many letters matches whenever the last taps spell it.
    static constexpr size_t kTapsKept = 6;

    void OnStart() override;
    // Z toggles the speed mode.
    void OnFrame() override;

    void AddLeft();
    void AddRight();
    // Shows the panel, remembers it is open and stops game time.
    void OpenCheatPanel();
    void CloseCheatPanel();
    void CloseCheatButtons();
    // Deletes every stored key and reloads the scene.
    void ResetGame();
    void AddMoney();
    void NextLevel();
    void PrevLevel();
    void ShowSpeedButton();
    void SetSpeedMode();

    static void Describe(eng::Fields<CheatManager>& f);

  private:
    void AddTap(const char* side);
    void CheckCheat();
    void SetSpeedLabel(bool on);
};
