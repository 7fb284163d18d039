/*
 * Watches for a secret run of taps and opens a panel of test commands, remembering in the stored
 * preferences whether the panel and the speed button were left showing. Each tap goes through
 * AddTap into a short sliding list that CheckCheat compares with PanelCode. OnStart restores the
 * remembered state after a scene load. The commands act through the game manager, the UI manager
 * or the engine and do nothing when the manager they need is absent.
 */
#include "ui/CheatManager.h"

#include "framework/EX_GameManager.h"
#include "framework/SharedRun.h"
#include "framework/StoreKeys.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/Input.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "ui/EX_UIManager.h"
#include "ui/TextKeys.h"

namespace {
// Zero alpha hides an image while its object stays active.
constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

void MakeClear(eng::GameObject* go) {
    if (!go) return;
    if (auto* image = go->GetComponent<eng::Image>()) image->SetColor(kClear);
}
}  // namespace

void CheatManager::Describe(eng::Fields<CheatManager>& f) {
    f.Add("CurrentCheatText", &CheatManager::CurrentCheatText)
        .Add("PanelCode", &CheatManager::PanelCode)
        .Add("CheatPanel", &CheatManager::CheatPanel)
        .Add("Buttons", &CheatManager::Buttons)
        .Add("SpeedONOFFButton", &CheatManager::SpeedONOFFButton)
        .Add("SpeedButton", &CheatManager::SpeedButton)
        .Add("speedMode", &CheatManager::speedMode)
        .Method("AddLeft", &CheatManager::AddLeft)
        .Method("AddRight", &CheatManager::AddRight)
        .Method("OpenCheatPanel", &CheatManager::OpenCheatPanel)
        .Method("CloseCheatPanel", &CheatManager::CloseCheatPanel)
        .Method("CloseCheatButtons", &CheatManager::CloseCheatButtons)
        .Method("ResetGame", &CheatManager::ResetGame)
        .Method("AddMoney", &CheatManager::AddMoney)
        .Method("NextLevel", &CheatManager::NextLevel)
        .Method("PrevLevel", &CheatManager::PrevLevel)
        .Method("ShowSpeedButton", &CheatManager::ShowSpeedButton)
        .Method("SetSpeedMode", &CheatManager::SetSpeedMode);
}

void CheatManager::OnStart() {
    // A panel left open comes back after a reload, and game time stops again with it.
    if (eng::Prefs::GetInt(StoreKeys::kCheatPanelOn, 0) == 1) OpenCheatPanel();
    const bool speedShown = eng::Prefs::GetInt(StoreKeys::kCheatSpeedBtn, 0) != 0;
    if (SpeedButton) SpeedButton->SetActive(speedShown);
    SetSpeedLabel(speedShown);
    if (Buttons)
        for (eng::Image* image : Buttons->GetComponentsInChildren<eng::Image>())
            image->SetColor(kClear);
}

void CheatManager::OnFrame() {
    if (eng::Input::KeyDown("z")) speedMode = !speedMode;
}

void CheatManager::AddLeft() {
    AddTap("L");
}

void CheatManager::AddRight() {
    AddTap("R");
}

// The list slides: with the code LRLRRL, a stray R and then the code's first five taps fill it as
// RLRLRR; the closing L pushes out the stray R and the match succeeds.
void CheatManager::AddTap(const char* side) {
    CurrentCheatText.push_back(side);
    if (CurrentCheatText.size() > kTapsKept) CurrentCheatText.erase(CurrentCheatText.begin());
    CheckCheat();
}

// Compares the whole joined list, not a part of it. A match does not clear the list; the next tap
// simply shifts it.
void CheatManager::CheckCheat() {
    std::string taps;
    for (const std::string& t : CurrentCheatText) taps += t;
    if (taps == PanelCode) OpenCheatPanel();
}

void CheatManager::OpenCheatPanel() {
    if (CheatPanel) CheatPanel->SetActive(true);
    eng::Prefs::SetInt(StoreKeys::kCheatPanelOn, 1);
    eng::Time::SetTimeScale(0.0f);
}

// Sets the time scale to 1 outright, whatever it was before the panel opened.
void CheatManager::CloseCheatPanel() {
    if (CheatPanel) CheatPanel->SetActive(false);
    eng::Prefs::SetInt(StoreKeys::kCheatPanelOn, 0);
    eng::Time::SetTimeScale(1.0f);
}

// Switches the tap areas off, but only makes the speed button and its first child transparent, so
// that button's object stays active.
void CheatManager::CloseCheatButtons() {
    if (Buttons) Buttons->SetActive(false);
    if (!SpeedButton) return;
    MakeClear(SpeedButton.Get());
    if (SpeedButton->transform().childCount() > 0)
        MakeClear(&SpeedButton->transform().GetChild(0)->gameObject());
}

void CheatManager::ResetGame() {
    // The reset is of the player's own game, not of a shared level's copy of it.
    SharedRun::End();
    {
        // The inner braces end this batch before the language is chosen and the scene reloaded.
        eng::Prefs::Batch reset;
        eng::Prefs::DeleteAll();
    }
    // The stored language went with the rest: the fresh scene reads the default one.
    eng::TextTable::Choose();
    eng::Engine::Get().ReloadScene();
}

void CheatManager::AddMoney() {
    eng::Prefs::Batch batch;
    if (EX_GameManager* gm = EX_GameManager::Instance()) gm->Money(gm->Money() + 1000.0f);
}

void CheatManager::NextLevel() {
    if (EX_UIManager* ui = EX_UIManager::Instance()) ui->NextLevelButtonForLevelDesign();
}

void CheatManager::PrevLevel() {
    if (EX_UIManager* ui = EX_UIManager::Instance()) ui->PreviousLevelButtonForLevelDesign();
}

// Flips the stored flag: 0 becomes 1 and anything else becomes 0, matching OnStart, which takes
// any nonzero value as shown. The speed mode itself is left alone.
void CheatManager::ShowSpeedButton() {
    const int a = eng::Prefs::GetInt(StoreKeys::kCheatSpeedBtn, 0);
    eng::Prefs::SetInt(StoreKeys::kCheatSpeedBtn, a == 0 ? 1 : 0);
    if (SpeedButton) SpeedButton->SetActive(a == 0);
    SetSpeedLabel(a == 0);
}

void CheatManager::SetSpeedMode() {
    speedMode = !speedMode;
}

// Tells whether the speed button is shown, not whether speedMode is on: both callers pass the
// stored flag's state.
void CheatManager::SetSpeedLabel(bool on) {
    if (!SpeedONOFFButton) return;
    if (auto* label = SpeedONOFFButton->GetComponentInChildren<eng::Text>(true))
        label->SetKeyed(on ? TextKeys::kSpeedOn : TextKeys::kSpeedOff);
}
