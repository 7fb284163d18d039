/*
 * Shows the hint panel and, on a tap or a pointer still held when the wall is armed, hides it and
 * starts the descent through the game manager's player.
 */
#include "phases/SecondPhaseHint.h"

#include "framework/EX_GameManager.h"
#include "platform/assets/Registry.h"
#include "platform/services/Input.h"
#include "player/PlayerController.h"

void SecondPhaseHint::Describe(eng::Fields<SecondPhaseHint>& f) {
    f.Add("_hint", &SecondPhaseHint::_hint)
        .Method("Show", &SecondPhaseHint::Show)
        .Method("StartSecondPhaseButton", &SecondPhaseHint::StartSecondPhaseButton);
}

void SecondPhaseHint::Show() {
    if (_hint) _hint->SetActive(true);
}

void SecondPhaseHint::StartSecondPhaseButton() {
    if (_hint) _hint->SetActive(false);
    if (PlayerController* player = EX_GameManager::Instance()->PlayerController.Get())
        player->StartSecondPhase();
}

void SecondPhaseHint::Armed() {
    // After a tap the panel is already hidden, so this does not start the descent twice.
    if (_hint && _hint->activeSelf() && eng::Input::PointerHeld()) StartSecondPhaseButton();
}
