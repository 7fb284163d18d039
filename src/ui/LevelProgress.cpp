/*
 * Measures progress along z only, from the player's position on the first frame where the
 * managers, player and finish all exist.
 */
#include "ui/LevelProgress.h"

#include <algorithm>

#include "framework/EX_GameManager.h"
#include "phases/Finish.h"
#include "player/PlayerController.h"
#include "ui/EX_UIManager.h"

void LevelProgress::OnFrame() {
    EX_GameManager* game = EX_GameManager::Instance();
    EX_UIManager* ui = EX_UIManager::Instance();
    if (!game || !ui || !game->PlayerController || !game->Finish) return;
    const float z = game->PlayerController->transform().position().z;
    if (!started_) {
        started_ = true;
        startZ_ = z;
    }
    const float length = game->Finish->transform().position().z - startZ_;
    // Keeps the clamp range valid and the divisor in UpdateProgressBar above zero. With start 5,
    // finish 105 and player 30, the bar gets 25 of 100.
    if (length <= 0.0f) return;
    // Past the finish (the run-out) the bar stays full.
    ui->UpdateProgressBar(std::clamp(z - startZ_, 0.0f, length), length);
}
