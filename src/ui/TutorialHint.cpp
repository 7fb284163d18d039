/*
 * Hides the hint on any frame in which no game manager or player exists or the player is off the
 * wall.
 */
#include "ui/TutorialHint.h"

#include "framework/EX_GameManager.h"
#include "platform/assets/Registry.h"
#include "player/PlayerController.h"

void TutorialHint::OnFrame() {
    EX_GameManager* gm = EX_GameManager::Instance();
    PlayerController* player = gm ? gm->PlayerController.Get() : nullptr;
    if (!player || !player->Phase().OnWall()) gameObject().SetActive(false);
}
