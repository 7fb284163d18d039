#include "phases/SecondPhaseHint.h"

#include "framework/EX_GameManager.h"
#include "platform/assets/Registry.h"
#include "platform/services/Input.h"
#include "player/PlayerController.h"
#include "ui/EX_UIManager.h"

void SecondPhaseHint::Describe(eng::Fields<SecondPhaseHint>& f) {
    f.Add("_hint", &SecondPhaseHint::_hint)
        .Method("Show", &SecondPhaseHint::Show)
        .Method("StartSecondPhaseButton", &SecondPhaseHint::StartSecondPhaseButton);
}

void SecondPhaseHint::Show() {
    if (_hint) _hint->SetActive(true);
}

namespace {

eng::GameObject* SwipeHint() {
    EX_UIManager* ui = EX_UIManager::Instance();
    return ui ? ui->SecondPhaseTutorial.Get() : nullptr;
}

}  // namespace

void SecondPhaseHint::OnFrame() {
    if (!_hint || !_hint->activeSelf()) return;
    if (eng::GameObject* swipe = SwipeHint(); swipe && swipe->activeSelf()) {
        swipe->SetActive(false);
        swipeHintWaits_ = true;
    }
}

void SecondPhaseHint::StartSecondPhaseButton() {
    if (_hint) _hint->SetActive(false);
    if (swipeHintWaits_)
        if (eng::GameObject* swipe = SwipeHint()) swipe->SetActive(true);
    swipeHintWaits_ = false;
    if (PlayerController* player = EX_GameManager::Instance()->PlayerController.Get())
        player->StartSecondPhase();
}

void SecondPhaseHint::Armed() {
    if (_hint && _hint->activeSelf() && eng::Input::PointerHeld()) StartSecondPhaseButton();
}
